#ifndef BRENN_SCRIPTS_EXPOSEDATA_H
#define BRENN_SCRIPTS_EXPOSEDATA_H

#include <array>
#include <cstdint>
#include <string>

class TCustomExposePrepare;

// A level output held back by the pin walk until it knows whether it joins a
// colour light (LED edition).
struct TLightChannel {
    int Endpoint { -1 }; // 0 or below: empty
    int TypeCode { 0 };
};

// The working record of one export run, shared by the pin walks and the per-pin
// mapping.
struct TExposeData {
    uint8_t HostKind { 0 }; // 0 Zigbee2MQTT, 1 deCONZ, 2 ZHA
    std::string Description; // description lines separated by CR
    int ChannelCount { 0 }; // light channels held back
    int KeypadCount { 0 }; // pins of the pending keypad row group
    int KeypadStart { 0 }; // endpoint of the pending keypad row group
    uint32_t KeypadMask { 0 }; // bit n-1: endpoint n gets a key input
    std::array<TLightChannel, 6> Channels {}; // per light role 0..5
    TCustomExposePrepare* Generator { nullptr };
};

#endif

#ifndef BRENN_SUPPORT_TRANSLATIONTEXT_H
#define BRENN_SUPPORT_TRANSLATIONTEXT_H

#include <string>

// The two lookup keys of a text: control characters as "%XX"; accelerator "&"s kept in Escaped
// and left out of WithoutAccelerators.
struct TEscapedText {
    std::string Escaped;
    std::string WithoutAccelerators;
    bool HasControls { false };
    bool HasAccelerator { false };
};

// Escapes a text for dictionary lookup and recording. Never fails.
TEscapedText EscapeTranslationText(const std::string& text);

// Undoes the escapes of a translation for a source text with the given traits: "%XX" back to the
// character when the source had control characters; single "&"s dropped when the source had no
// accelerator ("&&" stays). A "%" without two hex digits is kept. Never fails.
std::string UnescapeTranslation(const std::string& value, bool hasControls, bool hasAccelerator);

// Characters below 33 removed at both ends. Never fails.
std::string TrimBelow33(const std::string& text);

#endif

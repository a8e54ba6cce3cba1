#ifndef BRENN_TESTS_SUPPORT_QENHASHLISTFUZZCHECK_H
#define BRENN_TESTS_SUPPORT_QENHASHLISTFUZZCHECK_H

#include "support/QenHashListError.h"
#include "support/QenStringObjectHashList.h"
#include "support/QenStringWideStringHashList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace QenHashListFuzz
{

// Narrowed hashes crowd the keys into a few slots, so chains fill, split into deeper levels and
// reach the last level, where they grow.
inline uint32_t NarrowHash(std::string_view text, uint8_t mode)
{
    const uint32_t hash = QenXxHash32(text);
    switch (mode % 4) {
    case 1:
        return hash & 0x03030303u;
    case 2:
        return hash & 0x01000001u;
    case 3:
        return 0x5A5A5A5Au;
    default:
        return hash;
    }
}

class TTextMap : public TqenStringWideStringHashList
{
public:
    uint8_t Mode { 0 };

protected:
    uint32_t KeyHash(std::string_view text) const override { return NarrowHash(text, Mode); }
};

// An owned object that counts the live ones, so that every freed entry is seen to free its value.
struct TCounted {
    explicit TCounted(int* live, intptr_t value)
        : Live(live)
        , Value(value)
    {
        ++*Live;
    }
    ~TCounted() { --*Live; }
    TCounted(const TCounted&) = delete;
    TCounted& operator=(const TCounted&) = delete;
    int* Live;
    intptr_t Value;
};

class TObjectMap : public TqenStringObjectHashList<std::unique_ptr<TCounted>>
{
public:
    uint8_t Mode { 0 };

protected:
    uint32_t KeyHash(std::string_view text) const override { return NarrowHash(text, Mode); }
};

inline std::string ModelKey(const std::string& key, bool caseSensitive)
{
    if (caseSensitive)
        return key;
    std::string upper = key;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

} // namespace QenHashListFuzz

// Drives a text map and an owning object map with the operations the input spells and holds both
// against std::map: the same results for every store, lookup, read, extraction, removal and
// clear, the same number of entries, and no value left alive that the model does not hold.
// The first byte chooses letter case, missing-key handling and how narrow the hashes are; then
// each operation is one byte, a key length byte and the key. Returns what went wrong, empty when
// all is well. Shared by the unit test and the libFuzzer entry.
inline std::string CheckHashListInput(std::string_view input)
{
    using namespace QenHashListFuzz;
    if (input.empty())
        return {};
    const uint8_t config = static_cast<uint8_t>(input[0]);
    const bool caseSensitive = (config & 1) != 0;
    const bool ignoreMissing = (config & 2) != 0;
    int live = 0;
    TTextMap texts;
    TObjectMap objects;
    texts.Mode = objects.Mode = static_cast<uint8_t>(config >> 2);
    texts.SetCaseSensitive(caseSensitive);
    objects.SetCaseSensitive(caseSensitive);
    texts.SetIgnoreMissing(ignoreMissing);
    std::map<std::string, std::string> textModel;
    std::map<std::string, intptr_t> objectModel;

    size_t pos = 1;
    for (intptr_t step = 0; pos < input.size(); ++step) {
        const uint8_t op = static_cast<uint8_t>(input[pos++]);
        const size_t length = pos < input.size() ? static_cast<uint8_t>(input[pos++]) % 8 : 0;
        const std::string key(input.substr(pos, length));
        pos += key.size();
        const std::string modelKey = ModelKey(key, caseSensitive);
        const auto text = textModel.find(modelKey);
        const auto object = objectModel.find(modelKey);
        switch (op % 10) {
        case 0:
        case 1:
            texts.SetValue(key, "v" + std::to_string(step));
            textModel[modelKey] = "v" + std::to_string(step);
            break;
        case 2:
            if (texts.Extract(key) != (text == textModel.end() ? "" : text->second))
                return "Extract gave another text";
            if (text != textModel.end())
                textModel.erase(text);
            break;
        case 3: {
            std::string value = "stale";
            const bool found = texts.TryGetValue(key, value);
            if (found != (text != textModel.end()) || value != (found ? text->second : ""))
                return "TryGetValue differs";
            break;
        }
        case 4:
            try {
                if (texts.GetValue(key) != (text == textModel.end() ? "" : text->second))
                    return "GetValue gave another text";
                if (text == textModel.end() && !ignoreMissing)
                    return "GetValue of a missing key did not throw";
            } catch (const EqenNoSuchElementError&) {
                if (text != textModel.end() || ignoreMissing)
                    return "GetValue threw";
            }
            break;
        case 5:
        case 6:
            objects.SetObject(key, std::make_unique<TCounted>(&live, step));
            objectModel[modelKey] = step;
            break;
        case 7:
            objects.Remove(key);
            if (object != objectModel.end())
                objectModel.erase(object);
            break;
        case 8: {
            const std::unique_ptr<TCounted>* found = objects.FindObject(key);
            if ((found != nullptr) != (object != objectModel.end()))
                return "FindObject differs";
            if (found && (*found)->Value != object->second)
                return "FindObject gave another object";
            break;
        }
        default:
            // Clearing is rare: most inputs should build up large maps.
            if (op % 50 == 9) {
                texts.Clear();
                objects.Clear();
                textModel.clear();
                objectModel.clear();
                if (texts.RootOccupied() != 0 || objects.RootOccupied() != 0)
                    return "Clear left entries";
            }
        }
        if (texts.Count() != textModel.size() || objects.Count() != objectModel.size())
            return "Count differs from the model";
        if (live != static_cast<int>(objectModel.size()))
            return "objects alive differ from the model";
    }
    for (const auto& [key, value] : textModel) {
        std::string got;
        if (!texts.TryGetValue(key, got) || got != value)
            return "a stored text is not found at the end";
    }
    for (const auto& [key, value] : objectModel) {
        const std::unique_ptr<TCounted>* found = objects.FindObject(key);
        if (!found || (*found)->Value != value)
            return "a stored object is not found at the end";
    }
    // Emptied entry by entry, every level is freed again.
    for (const auto& [key, value] : textModel) {
        if (texts.Extract(key) != value)
            return "Extract at the end gave another text";
    }
    for (const auto& entry : objectModel)
        objects.Remove(entry.first);
    if (texts.Count() != 0 || texts.RootOccupied() != 0 || objects.Count() != 0 || objects.RootOccupied() != 0)
        return "emptied maps still hold entries";
    if (live != 0)
        return "removed objects are still alive";
    return {};
}

#endif

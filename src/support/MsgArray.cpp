#include "support/MsgArray.h"

#include <mutex>

const std::array<std::string_view, 12> DefaultButtonCaptions{
    "&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help", "Unknown"};

namespace {

constexpr std::string_view FieldDelimiter = "||";
constexpr size_t FieldCount = 9;

std::string Trim(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) < 33)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 33)
        text.remove_suffix(1);
    return std::string(text);
}

std::string UpperAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The line cut at every "||", padded with empty fields to nine.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t pos = line.find(FieldDelimiter, start);
        if (pos == std::string::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, pos - start));
        start = pos + FieldDelimiter.size();
    }
    if (fields.size() < FieldCount)
        fields.resize(FieldCount);
    return fields;
}

std::string NormalizeState(const std::string& state)
{
    std::string trimmed = Trim(state);
    return (trimmed == "N" || trimmed == "Y") ? trimmed : "D";
}

std::string ReplaceNoCase(const std::string& text, std::string_view find, std::string_view replacement)
{
    std::string upperText = UpperAscii(text);
    std::string upperFind = UpperAscii(std::string(find));
    std::string result;
    size_t start = 0;
    while (true) {
        size_t pos = upperText.find(upperFind, start);
        if (pos == std::string::npos)
            break;
        result.append(text, start, pos - start);
        result.append(replacement);
        start = pos + find.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

// This platform has no system string resources for dialog buttons, so the cache holds
// the defaults, as it does on a system that lacks them. Filled once per process.
const std::array<std::string, 12>& SystemButtonCaptions()
{
    static std::once_flag once;
    static std::array<std::string, 12> cache;
    std::call_once(once, [] {
        for (size_t i = 0; i < cache.size(); ++i)
            cache[i] = std::string(DefaultButtonCaptions[i]);
    });
    return cache;
}

} // namespace

TMsgArray::TMsgArray()
{
    ResetButtonCaptions();
    LinesToLists();
}

void TMsgArray::SetMessagesArray(const std::vector<std::string>& lines)
{
    FMessagesArray = lines;
    LinesToLists();
}

void TMsgArray::SetMessagesText(const std::vector<std::string>& texts)
{
    FMessagesText = texts;
    ListsToLines();
}

void TMsgArray::SetMessagesCaption(const std::vector<std::string>& captions)
{
    FMessagesCaption = captions;
    ListsToLines();
}

void TMsgArray::SetDontShowAgainText(const std::vector<std::string>& states)
{
    FDontShowAgainText = states;
    ListsToLines();
}

void TMsgArray::SetLastDialogsResult(const std::vector<std::string>& results)
{
    FLastDialogsResult = results;
    ListsToLines();
}

void TMsgArray::SetButtonCaptions(const std::vector<std::string>& captions)
{
    FButtonCaptions = captions;
    FButtonCaptions.resize(DefaultButtonCaptions.size());
}

const std::string& TMsgArray::ButtonCaption(TMsgButton button) const
{
    return FButtonCaptions[static_cast<size_t>(button)];
}

std::string TMsgArray::GetMessageText(const std::string& key) const
{
    int index = IndexOfKey(key);
    if (index < 0)
        throw EMsgArrayError("Invalid message ID [" + key + "]");
    return DecodeMessageLineBreaks(Trim(FMessagesText[static_cast<size_t>(index)]));
}

std::string TMsgArray::GetMessageTextFmt(const std::string& key, const TFormatArgs& args) const
{
    return GetMessageByIndex(IndexOfKey(key), args);
}

std::string TMsgArray::GetMessageByIndex(int index, const TFormatArgs& args) const
{
    if (index < 0 || static_cast<size_t>(index) >= FMessagesText.size())
        throw EMsgArrayError("Invalid message index [" + std::to_string(index) + "]");
    std::string text = DecodeMessageLineBreaks(Trim(FMessagesText[static_cast<size_t>(index)]));
    if (args.empty())
        return text;
    return SafeFormat(text, args);
}

std::string TMsgArray::GetMessageField(int n, const std::string& key, const std::string& fallback,
                                       bool noRaise) const
{
    int index = IndexOfKey(key);
    if (index < 0) {
        if (noRaise)
            return fallback;
        throw EMsgArrayError("Invalid message ID [" + key + "]");
    }
    std::vector<std::string> fields = SplitFields(FMessagesArray[static_cast<size_t>(index)]);
    if (n < 0 || static_cast<size_t>(n) + 1 > fields.size())
        return "";
    return DecodeMessageLineBreaks(Trim(fields[static_cast<size_t>(n)]));
}

int TMsgArray::IndexOfKey(const std::string& key) const
{
    intptr_t index = -1;
    return FKeyIndex.TryGetObject(Trim(key), index) ? static_cast<int>(index) : -1;
}

std::string TMsgArray::DecodeMessageLineBreaks(const std::string& text)
{
    std::string result = ReplaceNoCase(text, "%0D%0A", "\r\n");
    result = ReplaceNoCase(result, "%0D", "\r");
    return ReplaceNoCase(result, "%0A", "\n");
}

void TMsgArray::SetUseSystemCaptions(bool value)
{
    if (value == FUseSystemCaptions)
        return;
    FUseSystemCaptions = value;
    if (value)
        ApplySystemCaptions();
    else
        ResetButtonCaptions();
}

void TMsgArray::Loaded()
{
    if (FUseSystemCaptions)
        ApplySystemCaptions();
}

void TMsgArray::LinesToLists()
{
    FMessagesText.clear();
    FMessagesCaption.clear();
    FDontShowAgainText.clear();
    FLastDialogsResult.clear();
    for (const std::string& line : FMessagesArray) {
        std::vector<std::string> fields = SplitFields(line);
        FMessagesText.push_back(Trim(fields[1]));
        FMessagesCaption.push_back(fields[2]);
        FDontShowAgainText.push_back(NormalizeState(fields[4]));
        FLastDialogsResult.push_back(fields[7]);
    }
    BuildKeyIndex();
}

void TMsgArray::ListsToLines()
{
    for (size_t i = 0; i < FMessagesArray.size(); ++i) {
        std::vector<std::string> fields = SplitFields(FMessagesArray[i]);
        if (i < FMessagesText.size())
            fields[1] = FMessagesText[i];
        if (i < FMessagesCaption.size())
            fields[2] = FMessagesCaption[i];
        fields[4] = NormalizeState(i < FDontShowAgainText.size() ? FDontShowAgainText[i] : fields[4]);
        if (i < FLastDialogsResult.size())
            fields[7] = FLastDialogsResult[i];
        std::string line;
        for (size_t f = 0; f < 8; ++f) {
            line += fields[f];
            line += FieldDelimiter;
        }
        FMessagesArray[i] = line;
    }
    BuildKeyIndex();
}

void TMsgArray::BuildKeyIndex()
{
    FKeyIndex.Clear();
    FKeyIndex.SetCaseSensitive(false);
    for (size_t i = 0; i < FMessagesArray.size(); ++i) {
        std::vector<std::string> fields = SplitFields(FMessagesArray[i]);
        // A key that occurs again replaces the earlier entry: the last line wins.
        FKeyIndex.SetObject(Trim(fields[0]), static_cast<intptr_t>(i));
    }
}

void TMsgArray::ResetButtonCaptions()
{
    FButtonCaptions.clear();
    for (std::string_view caption : DefaultButtonCaptions)
        FButtonCaptions.emplace_back(caption);
}

void TMsgArray::ApplySystemCaptions()
{
    const auto& system = SystemButtonCaptions();
    for (size_t i = 0; i < system.size(); ++i) {
        if (!system[i].empty())
            FButtonCaptions[i] = system[i];
    }
}

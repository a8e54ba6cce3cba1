#ifndef BRENN_TESTS_SUPPORT_MSGARRAYFUZZCHECK_H
#define BRENN_TESTS_SUPPORT_MSGARRAYFUZZCHECK_H

#include "support/MsgArray.h"

#include <string>
#include <string_view>
#include <vector>

// Loads the input's lines as the message table and reads every line through each lookup the
// program uses; returns what went wrong, empty when all is well. Shared by the unit test and the
// libFuzzer entry.
inline std::string CheckMsgArrayInput(std::string_view input)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start <= input.size();) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos)
            end = input.size();
        lines.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    TMsgArray messages;
    messages.SetMessagesArray(lines);
    const size_t count = messages.MessagesArray().size();
    if (messages.MessagesText().size() != count || messages.MessagesCaption().size() != count
        || messages.DontShowAgainText().size() != count || messages.LastDialogsResult().size() != count)
        return "field lists out of step with the lines";
    const TFormatArgs args { 1, 2.5, "x", -7, "%s%d" };
    for (size_t i = 0; i < count; ++i) {
        const std::string& line = messages.MessagesArray()[i];
        const std::string key = line.substr(0, line.find("||"));
        messages.GetMessageByIndex(int(i), args);
        messages.GetMessageByIndex(int(i));
        if (messages.IndexOfKey(key) < 0)
            return "a line's key is not found";
        messages.GetMessageText(key);
        messages.GetMessageTextFmt(key, args);
        for (int n = 1; n <= 8; ++n)
            messages.GetMessageField(n, key, "", true);
        TMsgArray::DecodeMessageLineBreaks(line);
    }
    // Writing a field list back and reading it again keeps the lines' fields.
    const std::vector<std::string> texts = messages.MessagesText();
    messages.SetMessagesText(texts);
    if (messages.MessagesText() != texts || messages.MessagesArray().size() != count)
        return "rewriting the texts changed them";
    return {};
}

#endif

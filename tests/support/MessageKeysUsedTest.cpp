#include "support/BuiltInMessages.h"
#include "support/MsgArray.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

// Every message key written in the program's sources must be in the built-in table: a
// missing key would fail only when that message is shown. Families looked up by a
// prefix and a number ("TxtGSwMode" + digit) pass when some key starts with the prefix.
TEST(MessageKeysUsed, EveryKeyInTheSourcesIsInTheTable)
{
    namespace fs = std::filesystem;
    TMsgArray msg;
    LoadBuiltInMessages(msg);
    std::vector<std::string> keys;
    for (const auto& line : msg.MessagesArray())
        keys.push_back(line.substr(0, line.find("||")));

    const std::regex literal("\"((?:Msg|Txt|Sens|U_)[A-Za-z0-9_]*)\"");
    fs::path sources = fs::path(BRENN_FIXTURES) / ".." / ".." / "src";
    ASSERT_TRUE(fs::is_directory(sources));
    size_t filesRead = 0;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        ++filesRead;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        for (std::sregex_iterator it(content.begin(), content.end(), literal), end; it != end; ++it) {
            std::string key = (*it)[1].str();
            bool known = msg.HasKey(key);
            for (size_t i = 0; !known && i < keys.size(); ++i)
                known = keys[i].size() > key.size() && keys[i].compare(0, key.size(), key) == 0;
            EXPECT_TRUE(known) << key << " in " << entry.path().filename().string();
        }
    }
    EXPECT_GT(filesRead, 0u);
}

} // namespace

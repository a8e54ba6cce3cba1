#include "support/QenHashListFuzzCheck.h"
#include "support/QenHashListError.h"
#include "support/QenStringObjectHashList.h"
#include "support/QenStringWideStringHashList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

namespace
{

// --- xxHash32 ---

struct THashCase {
    const char* key;
    uint32_t want;
};

// Produced with `printf '%s' KEY > k; xxhsum -H32 k` (Debian package xxhash 0.8.1).
const THashCase kHashCases[] = {
    { "", 0x02cc5d05 },
    { "a", 0x550d7456 },
    { "abc", 0x32d153ff },
    { "LANGUAGE", 0xfc790fd1 },
    { "MsgFwErr2", 0xb374367a },
    { "Hello, world", 0x74538b12 },
    { "0123456789abcdefXYZ", 0x855ed232 },
    { "The quick brown fox jumps over the lazy dog 0123456789", 0x03abdf98 },
};

TEST(QenXxHash32, KnownAnswers)
{
    for (const auto& c : kHashCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(QenXxHash32(c.key), c.want);
    }
}

// Random keys of every length class (tail bytes, 4-byte words, 16-byte stripes) against the
// command-line tool.
TEST(QenXxHash32, AgreesWithXxhsum)
{
    if (std::system("xxhsum -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xxhsum not installed";
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("brenn_xxh_" + std::to_string(::getpid()));
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        std::string key(random() % 70, '\0');
        for (char& c : key)
            c = static_cast<char>(random() % 256);
        std::ofstream(file, std::ios::binary) << key;
        std::string command = "xxhsum -H32 '" + file.string() + "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        unsigned int want = 0;
        ASSERT_EQ(std::fscanf(pipe, "%8x", &want), 1);
        ::pclose(pipe);
        EXPECT_EQ(QenXxHash32(key), want) << "key length " << key.size();
    }
    std::filesystem::remove(file);
}

// --- the trie ---

std::vector<std::string> KeysSharingLowByte(size_t count)
{
    std::map<uint32_t, std::vector<std::string>> byLowByte;
    for (int i = 0;; ++i) {
        std::string key = "Key" + std::to_string(i);
        auto& group = byLowByte[QenXxHash32(key) & 0xFF];
        group.push_back(key);
        if (group.size() == count)
            return group;
    }
}

TEST(TqenStringWideStringHashList, NineKeysSharingTheLowByteSplitTheRootSlot)
{
    const auto keys = KeysSharingLowByte(9);
    TqenStringWideStringHashList map;
    for (size_t i = 0; i < 8; ++i)
        map.SetValue(keys[i], "v" + keys[i]);
    EXPECT_EQ(map.DepthOf(keys[0]), 0) << "eight keys still fit one chain";
    map.SetValue(keys[8], "v" + keys[8]);

    EXPECT_EQ(map.Count(), 9u);
    EXPECT_EQ(map.RootOccupied(), 1);
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(map.GetValue(key), "v" + key);
        EXPECT_GE(map.DepthOf(key), 1);
    }
    for (const auto& key : keys)
        EXPECT_EQ(map.Extract(key), "v" + key);
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.RootOccupied(), 0);
    EXPECT_EQ(map.Extract(keys[0]), "");
}

struct TCaseCase {
    bool caseSensitive;
    size_t wantCount;
    const char* wantLower;
};

TEST(TqenStringWideStringHashList, CaseSensitivity)
{
    const TCaseCase cases[] = { { false, 1, "second" }, { true, 2, "first" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caseSensitive);
        TqenStringWideStringHashList map;
        map.SetCaseSensitive(c.caseSensitive);
        map.SetValue("language", "first");
        map.SetValue("LANGUAGE", "second");
        EXPECT_EQ(map.Count(), c.wantCount);
        EXPECT_EQ(map.GetValue("language"), c.wantLower);
        EXPECT_EQ(map.GetValue("LANGUAGE"), "second");
    }
}

TEST(TqenStringWideStringHashList, ValuesAndMissingKeys)
{
    TqenStringWideStringHashList map;
    EXPECT_TRUE(map.CaseSensitive());
    EXPECT_TRUE(map.IgnoreMissing());
    map.Clear();
    EXPECT_EQ(map.Count(), 0u);

    map.SetValue("", "empty key");
    map.SetValue("Open", "Öffnen");
    map.SetValue("Open", "Ouvrir");
    EXPECT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.GetValue(""), "empty key");
    EXPECT_EQ(map.DepthOf(""), 0);

    std::string value = "stale";
    EXPECT_TRUE(map.TryGetValue("Open", value));
    EXPECT_EQ(value, "Ouvrir");
    EXPECT_FALSE(map.TryGetValue("Close", value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(map.GetValue("Close"), "");

    map.SetIgnoreMissing(false);
    try {
        map.GetValue("Close");
        ADD_FAILURE() << "no exception";
    } catch (const EqenNoSuchElementError& e) {
        EXPECT_STREQ(e.what(), "Value not found");
    }

    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.RootOccupied(), 0);
    EXPECT_FALSE(map.TryGetValue("Open", value));
    map.SetValue("Open", "again");
    EXPECT_EQ(map.GetValue("Open"), "again");
}

// Every key gets the same 32-bit hash.
class TCollidingMap : public TqenStringWideStringHashList
{
protected:
    uint32_t KeyHash(std::string_view) const override { return 0xDEADBEEF; }
};

TEST(TqenStringWideStringHashList, KeysWithOneHashStopAtTheLastLevel)
{
    TCollidingMap map;
    // Without a depth bound the split of a chain of one hash would never end; a few thousand
    // keys show the last chain simply grows (each store scans it, so keep the test quick).
    const int count = 3000;
    for (int i = 0; i < count; ++i)
        map.SetValue("k" + std::to_string(i), std::to_string(i));
    EXPECT_EQ(map.Count(), static_cast<size_t>(count));
    EXPECT_EQ(map.RootOccupied(), 1);
    for (int i = 0; i < count; i += 97) {
        EXPECT_EQ(map.GetValue("k" + std::to_string(i)), std::to_string(i));
        EXPECT_EQ(map.DepthOf("k" + std::to_string(i)), TCollidingMap::MaxDepth);
    }
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(map.Extract("k" + std::to_string(i)), std::to_string(i));
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.RootOccupied(), 0);
    // Refilled and freed whole by the destructor.
    for (int i = 0; i < count; ++i)
        map.SetValue("k" + std::to_string(i), "x");
}

// A hash space of a few bits per level forces splits at every depth; the map must agree with a
// plain std::map through random stores, removals and lookups.
class TNarrowHashMap : public TqenStringWideStringHashList
{
protected:
    uint32_t KeyHash(std::string_view text) const override { return QenXxHash32(text) & 0x03030303u; }
};

TEST(TqenStringWideStringHashList, AgreesWithStdMapUnderRandomUse)
{
    TNarrowHashMap map;
    std::map<std::string, std::string> model;
    std::mt19937 random(42);
    for (int step = 0; step < 40000; ++step) {
        std::string key = "k" + std::to_string(random() % 600);
        switch (random() % 3) {
        case 0:
            map.SetValue(key, std::to_string(step));
            model[key] = std::to_string(step);
            break;
        case 1: {
            auto it = model.find(key);
            ASSERT_EQ(map.Extract(key), it == model.end() ? "" : it->second);
            if (it != model.end())
                model.erase(it);
            break;
        }
        default: {
            std::string value;
            auto it = model.find(key);
            ASSERT_EQ(map.TryGetValue(key, value), it != model.end());
            if (it != model.end()) {
                ASSERT_EQ(value, it->second);
            }
        }
        }
        ASSERT_EQ(map.Count(), model.size());
    }
    for (const auto& [key, value] : model)
        ASSERT_EQ(map.Extract(key), value);
    EXPECT_EQ(map.RootOccupied(), 0);
}

// The fuzz entry's check as a unit test: both maps against std::map under every setting, with
// inputs whose keys are short and drawn from a few letters (so they repeat, differ only in case
// and collide), and with plain random bytes.
TEST(TqenStringHashLists, AgreeWithStdMapForAnyInput)
{
    std::mt19937 random(1116);
    const char letters[] = { 'a', 'A', 'b', 'B', '\0', '\xE4', '\xC4', 'z' };
    for (int round = 0; round < 3000; ++round) {
        std::string input(1, static_cast<char>(round % 16)); // every setting, in turn
        const size_t operations = random() % 400;
        for (size_t i = 0; i < operations; ++i) {
            input += static_cast<char>(random() % 256);
            const size_t length = random() % 4;
            input += static_cast<char>(length);
            for (size_t k = 0; k < length; ++k)
                input += letters[random() % sizeof letters];
        }
        ASSERT_EQ(CheckHashListInput(input), "") << "round " << round;
        std::string noise(random() % 600, '\0');
        for (char& c : noise)
            c = static_cast<char>(random() % 256);
        ASSERT_EQ(CheckHashListInput(noise), "") << "round " << round;
    }
}

// --- object values ---

TEST(TqenStringObjectHashList, LineIndexesCaseInsensitive)
{
    TqenStringObjectHashList<> index;
    index.SetCaseSensitive(false);
    index.SetObject("MsgFwErr2", 12);
    index.SetObject("msgfwerr2", 13);
    intptr_t line = -1;
    EXPECT_TRUE(index.TryGetObject("MSGFWERR2", line));
    EXPECT_EQ(line, 13);
    EXPECT_EQ(index.Count(), 1u);
    index.Remove("MsgFwErr2");
    EXPECT_FALSE(index.TryGetObject("MsgFwErr2", line));
    EXPECT_EQ(line, 0);
    index.Remove("MsgFwErr2");
    EXPECT_EQ(index.Count(), 0u);
}

struct TTracked {
    explicit TTracked(int& alive)
        : Alive(alive)
    {
        ++Alive;
    }
    ~TTracked() { --Alive; }
    int& Alive;
};

TEST(TqenStringObjectHashList, OwnedObjectsAreFreedWithTheirEntries)
{
    int alive = 0;
    {
        TqenStringObjectHashList<std::unique_ptr<TTracked>> map;
        map.SetObject("a", std::make_unique<TTracked>(alive));
        map.SetObject("b", std::make_unique<TTracked>(alive));
        map.SetObject("c", std::make_unique<TTracked>(alive));
        EXPECT_EQ(alive, 3);
        map.SetObject("a", std::make_unique<TTracked>(alive));
        EXPECT_EQ(alive, 3) << "the replaced object is freed";
        ASSERT_NE(map.FindObject("a"), nullptr);
        EXPECT_EQ(map.FindObject("zz"), nullptr);
        map.Remove("b");
        EXPECT_EQ(alive, 2);
        map.Clear();
        EXPECT_EQ(alive, 0);
        map.SetObject("d", std::make_unique<TTracked>(alive));
    }
    EXPECT_EQ(alive, 0) << "the destructor frees the rest";
}

} // namespace

#ifndef BRENN_TESTS_SCRIPTS_GOLDENFILE_H
#define BRENN_TESTS_SCRIPTS_GOLDENFILE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Compares `actual` with the fixture file `relPath` byte for byte. With
// BRENN_UPDATE_GOLDEN=1 in the environment the file is rewritten instead (review
// the diff before committing it).
inline void ExpectGolden(const std::string& relPath, const std::string& actual)
{
    const std::string path = std::string(BRENN_FIXTURES) + "/" + relPath;
    const char* update = std::getenv("BRENN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing golden file " << path;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(actual, want.str()) << "differs from " << path;
}

#endif

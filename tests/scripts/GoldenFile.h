#ifndef BRENN_TESTS_SCRIPTS_GOLDENFILE_H
#define BRENN_TESTS_SCRIPTS_GOLDENFILE_H

#include "support/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// Compares `actual` with the fixture file `relPath` byte for byte. With
// BRENN_UPDATE_GOLDEN=1 in the environment the file is rewritten instead (review
// the diff before committing it).
inline void ExpectGolden(const std::string& relPath, const std::string& actual)
{
    const std::string path = std::string(BRENN_FIXTURES) + "/" + relPath;
    const char* update = std::getenv("BRENN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        WriteFileAtomically(path, actual);
        return;
    }
    const std::optional<std::string> want = ReadFileBytes(path);
    ASSERT_TRUE(want) << "missing golden file " << path;
    EXPECT_EQ(actual, *want) << "differs from " << path;
}

#endif

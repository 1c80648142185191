/*
 * Checks that fileNameOfPath returns the text after the last slash or backslash, also when both
 * kinds appear in one path. A path with no separator comes back whole, and a trailing separator or
 * an empty path gives an empty name.
 */
#include "base/path_file_name.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(FileNameOfPath, TakesThePartAfterTheLastSeparatorOfEitherKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/walk.png", "walk.png"},
        {"C:\\art\\hero.final.jpeg", "hero.final.jpeg"},
        {"C:\\art/mixed\\x.gif", "x.gif"},
        {"plain.bmp", "plain.bmp"},
        {"/folder/", ""},
        {"", ""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(fileNameOfPath(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
    }
}

} // namespace
} // namespace tavrel

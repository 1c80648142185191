/*
 * A table-driven test of parseCommandLine. Each case gives the arguments after the program name
 * and expects an action, an optional file, and an error text that is present exactly when the
 * action is Error.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ReadsTheFileAndTheOptions) {
    struct Case {
        QStringList arguments; // after the program name
        Action action;
        std::optional<QString> file;
    };
    // The cases show these rules. After "--", arguments that start with a dash are file names.
    // Help wins over version in either order, and over a file given before it. "-platform
    // offscreen" is passed over. An unknown option, or a second file, is an error.
    const Case cases[] = {
        {{}, Action::Run, std::nullopt},
        {{"walk.png"}, Action::Run, "walk.png"},
        {{"--", "-odd name.png"}, Action::Run, "-odd name.png"},
        {{"--help"}, Action::Help, std::nullopt},
        {{"walk.png", "-h"}, Action::Help, std::nullopt},
        {{"--version", "--help"}, Action::Help, std::nullopt},
        {{"-platform", "offscreen", "--version"}, Action::Version, std::nullopt},
        {{"walk.png", "-v"}, Action::Version, std::nullopt},
        {{"--", "--help"}, Action::Run, "--help"},
        {{"--frobnicate"}, Action::Error, std::nullopt},
        {{"a.png", "b.png"}, Action::Error, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The program name is put in front because the parser reads an argv-style list and skips
        // its first entry.
        const CommandLine parsed = parseCommandLine(QStringList{"tavrel"} + c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.file, c.file);
        EXPECT_EQ(parsed.error.isEmpty(), c.action != Action::Error);
    }
}

} // namespace
} // namespace tavrel

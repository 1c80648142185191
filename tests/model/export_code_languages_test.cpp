// Every language form of the export text is handed to that language's own compiler or
// interpreter, with a small program that prints the rectangles it holds; each must print the
// numbers the Dart form writes.
#include "model/export_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tavrel;

namespace {

/// A grid with offsets, spacing and fractional cells, and sequence names that are no
/// identifiers as they stand: two meet once made ones, one is a keyword, one starts with a
/// digit, one holds quotes and a backslash.
ExportTextInput awkwardSheet() {
    // A 4 x 2 grid gives 8 cells numbered 0 to 7. The fractional width and offset make every form
    // drop fractions: the first cell lands at 3, 1 and the second at 3 + 33.75 + 2 = 38.75,
    // written as 38.
    ExportTextInput in;
    // The path ends in a backslash, which would join the next line into a line comment. The Dart
    // check below expects the source line to end with a period after it.
    in.imagePath = QStringLiteral("sheets/hero\\");
    in.grid.frameWidth = 33.75;
    in.grid.frameHeight = 20;
    in.grid.sheetOffsetX = 3;
    in.grid.sheetOffsetY = 1.5;
    in.grid.horizontalSpacing = 2;
    in.grid.verticalSpacing = 4;
    in.grid.columns = 4;
    in.grid.rows = 2;
    in.frames = calculateFrames(in.grid);
    in.date = *parseLocalIso(QStringLiteral("2025-03-14T09:26:53.589"));
    // "Walk Left" and "walk-left" both clean to walkLeft, "for" is a keyword and "2nd run" starts
    // with a digit. The fifth name holds quotes, a backslash and a newline. {5, 5} repeats a cell,
    // {7, 0} uses the last and first cells, and "empty" has none.
    in.sequences = {
        {QStringLiteral("1"), QStringLiteral("Walk Left"), {1, 2, 3}, {}},
        {QStringLiteral("2"), QStringLiteral("walk-left"), {4}, {}},
        {QStringLiteral("3"), QStringLiteral("for"), {5, 5}, {}},
        {QStringLiteral("4"), QStringLiteral("2nd run"), {7, 0}, {}},
        {QStringLiteral("5"), QStringLiteral("say \"hi\" \\ now\nplease"), {6}, {}},
        {QStringLiteral("6"), QStringLiteral("empty"), {}, {}},
    };
    // The active sequence is "2nd run", which makes every driver call getSequence2ndRunFrames. For
    // the same reason expectedFromDart reads sequenceRects[3] for the example line.
    in.activeSequence = in.sequences[3];
    return in;
}

/// What every driver prints: each cell, each sequence's cells by name, then the example's.
QString expectedFromDart(const ExportTextInput& in) {
    // The Dart form is the reference: its rectangles and constants are read back with regular
    // expressions to build what every driver must print.
    ExportTextInput dartInput = in;
    dartInput.language = QStringLiteral("Dart");
    const QString dart = generateExportText(dartInput);
    QStringList rects;
    // Only lines indented by exactly four spaces with four integers and a trailing comma match,
    // which are the entries of the frames list. The expression is static, so it is compiled once.
    static const QRegularExpression rectLine(
        QStringLiteral(R"(^    Rect\.fromLTWH\((-?\d+), (-?\d+), (-?\d+), (-?\d+)\),$)"),
        QRegularExpression::MultilineOption);
    // Matches come in text order, so the i-th rectangle belongs to cell i.
    for (auto it = rectLine.globalMatch(dart); it.hasNext();) {
        const auto m = it.next();
        rects << QStringLiteral("%1 %2 %3 %4")
                     .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
    }
    QStringList lines;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        lines << QStringLiteral("frame %1: %2").arg(i).arg(rects[i]);
    }
    // The list part may be empty, so a sequence with no cells still yields one match and keeps the
    // count in step with the input.
    static const QRegularExpression constantLine(
        QStringLiteral(R"(^  static const List<int> (\w+) = \[([\d, ]*)\];$)"),
        QRegularExpression::MultilineOption);
    QStringList sequenceRects;
    // SkipEmptyParts turns "[]" into no indices, so the "empty" sequence maps to an empty string.
    // Each index is looked up in rects by its number.
    for (auto it = constantLine.globalMatch(dart); it.hasNext();) {
        QStringList cells;
        for (const QString& index :
             it.next().captured(2).split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            cells << rects[index.toInt()];
        }
        sequenceRects << cells.join(QStringLiteral("; "));
    }
    // If the counts differ, the loop below stops at the shorter list instead of reading past
    // sequenceRects.
    EXPECT_EQ(sequenceRects.size(), static_cast<qsizetype>(in.sequences.size()));
    for (size_t i = 0; i < in.sequences.size() && i < size_t(sequenceRects.size()); ++i) {
        // The stored name is used, not the Dart identifier, because each driver prints the name
        // field as it is. The fifth name's newline therefore splits its expected line in two.
        lines << QStringLiteral("sequence %1: %2")
                     .arg(in.sequences[i].name, sequenceRects[static_cast<qsizetype>(i)]);
    }
    lines << QStringLiteral("example: %1").arg(sequenceRects[3]);
    // Each driver ends every line, the last included, with "\n", so the expected text does too.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// One row per export language: name goes into ExportTextInput::language, and the generated text is
// saved under file next to the driver.
struct Language {
    const char* name;
    const char* file;       ///< the export text is saved under this name
    const char* driverFile; ///< the program that prints its rectangles
    // The driver source, written to driverFile unchanged.
    const char* driver;
    /// Builds (when the language is compiled) and runs the driver in the folder.
    std::vector<QStringList> commands;
};

// The generated header is included directly, and the program is built with -Werror, so any warning
// in it fails the test.
const char* const kCppDriver = R"(#include "sprite_sheet.h"

#include <cstdio>
#include <string>

static std::string text(const std::vector<sprite_sheet::Rect>& rects) {
    std::string out;
    for (const auto& r : rects) {
        out += (out.empty() ? "" : "; ") + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
               std::to_string(r.width) + " " + std::to_string(r.height);
    }
    return out;
}

int main() {
    for (std::size_t i = 0; i < sprite_sheet::frames.size(); ++i) {
        std::printf("frame %zu: %s\n", i, text({sprite_sheet::getFrame(i)}).c_str());
    }
    for (const auto& s : sprite_sheet::sequences) {
        std::printf("sequence %s: %s\n", std::string(s.name).c_str(),
                    text(sprite_sheet::getSequence(s.frames)).c_str());
    }
    std::printf("example: %s\n", text(sprite_sheet::getSequence2ndRunFrames()).c_str());
}
)";

// Console.Write with an explicit "\n" is used instead of WriteLine, whose line ending follows the
// platform, so the output matches the expected text byte for byte.
const char* const kCsharpDriver = R"(using System;
using System.Collections.Generic;
using System.Linq;

public static class Driver
{
    static string Text(IEnumerable<SpriteSheet.Rect> rects) =>
        string.Join("; ", rects.Select(r => $"{r.X} {r.Y} {r.Width} {r.Height}"));

    public static void Main()
    {
        for (int i = 0; i < SpriteSheet.Frames.Length; i++)
            Console.Write($"frame {i}: {Text(new[] { SpriteSheet.GetFrame(i) })}\n");
        foreach (var s in SpriteSheet.Sequences)
            Console.Write($"sequence {s.Name}: {Text(SpriteSheet.GetSequence(s.Frames))}\n");
        Console.Write($"example: {Text(SpriteSheet.GetSequence2ndRunFrames())}\n");
    }
}
)";

// console.log ends each line with "\n" itself; the module is loaded from the folder by relative
// path.
const char* const kJavascriptDriver = R"(const sheet = require("./sprite_sheet.js");
const text = (rects) => rects.map((r) => `${r.x} ${r.y} ${r.width} ${r.height}`).join("; ");
sheet.frames.forEach((_, i) => console.log(`frame ${i}: ${text([sheet.getFrame(i)])}`));
for (const s of sheet.sequences) console.log(`sequence ${s.name}: ${text(sheet.getSequence(s.frames))}`);
console.log(`example: ${text(sheet.getSequence2ndRunFrames())}`);
)";

// Cells are reached through getFrame with 0-based indices, so the loop runs from 0 to #frames - 1.
// In Lua 5.4, %d raises an error for a number with a fraction, so the generated rectangles must
// hold whole values.
const char* const kLuaDriver = R"(local sheet = dofile("sprite_sheet.lua")
local function text(rects)
  local parts = {}
  for _, r in ipairs(rects) do
    parts[#parts + 1] = string.format("%d %d %d %d", r.x, r.y, r.width, r.height)
  end
  return table.concat(parts, "; ")
end
for i = 0, #sheet.frames - 1 do
  io.write("frame ", i, ": ", text({ sheet.getFrame(i) }), "\n")
end
for _, s in ipairs(sheet.sequences) do
  io.write("sequence ", s.name, ": ", text(sheet.getSequence(s.frames)), "\n")
end
io.write("example: ", text(sheet.getSequence2ndRunFrames()), "\n")
)";

// SEQUENCES is unpacked as name and frames pairs. With -W error, any warning the module raises,
// such as one for an invalid escape in a string literal, becomes an error.
const char* const kPythonDriver = R"(import sys
import sprite_sheet as sheet

def text(rects):
    return "; ".join(f"{r.x} {r.y} {r.width} {r.height}" for r in rects)

out = sys.stdout
for i in range(len(sheet.FRAMES)):
    out.write(f"frame {i}: {text([sheet.get_frame(i)])}\n")
for name, frames in sheet.SEQUENCES:
    out.write(f"sequence {name}: {text(sheet.get_sequence(frames))}\n")
out.write(f"example: {text(sheet.get_sequence2nd_run_frames())}\n")
)";

// Results are written to printed.txt rather than printed, since the engine's log shares standard
// output; the last command then prints the file. Rectangles are Rect2 values, so x and y come from
// position and width and height from size, and quit() ends the engine after _init.
const char* const kGdscriptDriver = R"(extends SceneTree

func text(rects):
	var parts = []
	for r in rects:
		parts.append("%d %d %d %d" % [r.position.x, r.position.y, r.size.x, r.size.y])
	return PoolStringArray(parts).join("; ")

func _init():
	var sheet = load("res://sprite_sheet.gd")
	var out = ""
	for i in range(sheet.FRAMES.size()):
		out += "frame %d: %s\n" % [i, text([sheet.get_frame(i)])]
	for s in sheet.SEQUENCES:
		out += "sequence %s: %s\n" % [s["name"], text(sheet.get_sequence(s["frames"]))]
	out += "example: %s\n" % text(sheet.get_sequence2nd_run_frames())
	var f = File.new()
	f.open("res://printed.txt", File.WRITE)
	f.store_string(out)
	f.close()
	quit()
)";

std::vector<Language> languages() {
    // Turns a list of C strings into the program name followed by its arguments.
    const auto cmd = [](std::initializer_list<const char*> parts) {
        QStringList list;
        for (const char* p : parts) {
            list << QString::fromUtf8(p);
        }
        return list;
    };
    return {
        {"C++",
         "sprite_sheet.h",
         "main.cpp",
         kCppDriver,
         {cmd({"g++", "-std=c++17", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "main.cpp", "-o",
               "driver"}),
          cmd({"./driver"})}},
        {"C#",
         "SpriteSheet.cs",
         "Driver.cs",
         kCsharpDriver,
         {cmd({"mcs", "-warnaserror+", "-out:driver.exe", "SpriteSheet.cs", "Driver.cs"}),
          cmd({"mono", "driver.exe"})}},
        {"JavaScript",
         "sprite_sheet.js",
         "driver.js",
         kJavascriptDriver,
         {cmd({"node", "driver.js"})}},
        {"Lua", "sprite_sheet.lua", "driver.lua", kLuaDriver, {cmd({"lua5.4", "driver.lua"})}},
        {"Python",
         "sprite_sheet.py",
         "driver.py",
         kPythonDriver,
         {cmd({"/usr/bin/python3", "-W", "error", "driver.py"})}},
        // The server build checks the script as it stands, then runs the driver, which writes
        // what it found into the folder (the engine's own log goes to standard output too).
        {"GDScript",
         "sprite_sheet.gd",
         "driver.gd",
         kGdscriptDriver,
         {cmd({"godot3-server", "--path", ".", "--check-only", "-s", "sprite_sheet.gd"}),
          cmd({"godot3-server", "--path", ".", "-s", "driver.gd"}), cmd({"cat", "printed.txt"})}},
    };
}

// Fails when the file cannot be opened or fewer bytes are written than given; QFile closes the
// file when it goes out of scope.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(ExportCodeLanguages, EachFormRunsInItsLanguageAndPrintsTheDartNumbers) {
    const ExportTextInput in = awkwardSheet();
    const QString expected = expectedFromDart(in);
    // FAIL and ASSERT_* return from the whole test body, so the first fatal failure also skips
    // every language after it.
    for (const Language& language : languages()) {
        SCOPED_TRACE(language.name);
        // Each language gets its own empty folder, removed when dir leaves scope.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ExportTextInput input = in;
        input.language = QString::fromLatin1(language.name);
        ASSERT_TRUE(writeFile(dir.filePath(QString::fromLatin1(language.file)),
                              generateExportText(input).toUtf8()));
        ASSERT_TRUE(writeFile(dir.filePath(QString::fromLatin1(language.driverFile)),
                              QByteArray(language.driver)));
        // An empty project.godot is written for every language; it marks the folder as the project
        // the Godot commands open with --path ".".
        ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("project.godot")), QByteArray()));
        QString printed;
        // Commands run in order and each overwrites printed, so only the last command's output is
        // compared.
        for (const QStringList& command : language.commands) {
            // ./driver is built in the folder by the previous command, so it is not looked up on
            // PATH.
            if (command.front() != QLatin1String("./driver") &&
                QStandardPaths::findExecutable(command.front()).isEmpty()) {
                FAIL() << command.front().toStdString()
                       << " is missing: scripts/setup.sh installs it";
            }
            QProcess run;
            run.setWorkingDirectory(dir.path());
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), dir.path()); // the engine keeps its settings there
            // The engine reports a locale it does not know as an error.
            env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
            // LC_ALL would override LANG, so it is removed for the LANG setting to take effect.
            env.remove(QStringLiteral("LC_ALL"));
            run.setProcessEnvironment(env);
            run.start(command.front(), command.mid(1));
            // Waits at most two minutes for each command.
            ASSERT_TRUE(run.waitForFinished(120000)) << command.join(' ').toStdString();
            const QString out = QString::fromUtf8(run.readAllStandardOutput());
            const QString err = QString::fromUtf8(run.readAllStandardError());
            ASSERT_EQ(run.exitCode(), 0) << command.join(' ').toStdString() << "\n"
                                         << out.toStdString() << err.toStdString();
            // The engine reports script errors on standard error but still ends well.
            ASSERT_FALSE(err.contains(QStringLiteral("ERROR"))) << err.toStdString();
            // Only standard output is kept; standard error has already been checked for "ERROR".
            printed = out;
        }
        EXPECT_EQ(printed.toStdString(), expected.toStdString());
    }
}

TEST(ExportCodeLanguages, DartFormStatesTheRealGridAndNamesSequencesInCode) {
    const QString dart = generateExportText(awkwardSheet());
    // The header shows the real 4x2 grid. The first two rectangles are 3, 1 and 38, 1. The
    // clashing second name becomes walkLeft2, the keyword gets "Sequence" appended, the leading
    // digit gets "sequence" prepended, and quotes, backslash and newline vanish from
    // sayHiNowPlease.
    for (const char* line : {
             "  // All frame rectangles (4x2 grid = 8 frames)\n",
             "    Rect.fromLTWH(3, 1, 33, 20),\n    Rect.fromLTWH(38, 1, 33, 20),\n",
             "  static const List<int> walkLeft = [1, 2, 3];\n",
             "  static const List<int> walkLeft2 = [4];\n",
             "  static const List<int> forSequence = [5, 5];\n",
             "  static const List<int> sequence2ndRun = [7, 0];\n",
             "  static const List<int> sayHiNowPlease = [6];\n",
             "  List<Rect> getSequence2ndRunFrames() {\n    return getSequence(sequence2ndRun);\n",
             "  // final sequence2ndRunFrames = "
             "spriteSheet.getSequence(SpriteSheet.sequence2ndRun);\n",
             "// Source Image: sheets/hero\\.\n",
         }) {
        EXPECT_TRUE(dart.contains(QString::fromUtf8(line))) << line;
    }
}

} // namespace

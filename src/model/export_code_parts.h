#pragma once

#include "model/export_text.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

/// What every language form of the export text writes, worked out once: the numbers truncated,
/// the sequences named in code, and the comment lines without their comment marks.
struct ExportCodeParts {
    struct Rect {
        std::int64_t x = 0;
        std::int64_t y = 0;
        std::int64_t w = 0;
        std::int64_t h = 0;
    };
    struct Sequence {
        QString name;
        /// Camel case, unique among the sequences (sequenceIdentifiers).
        QString identifier;
        std::vector<std::int64_t> frames;
    };
    /// "Source Image: ...", "Date: ..." and, with an active sequence, "Active Preview Sequence:
    /// ...", each safe to stand in a line comment.
    QStringList header;
    std::vector<Rect> rects;
    std::vector<Sequence> sequences;
    /// The sequence the usage example shows: the active one, else the first; none without
    /// sequences.
    std::optional<Sequence> example;
    /// "All frame rectangles (4x2 grid = 8 frames)".
    QString framesComment;
    /// The sheet parameters, one line each, safe to stand in a line comment.
    QStringList summary;
};

ExportCodeParts exportCodeParts(const ExportTextInput& input);

/// A text that stays one line comment in every language: line breaks become spaces, and it does
/// not end in a backslash, which would carry a C-like comment on to the next line.
QString commentSafe(const QString& text);

/// The text as a double-quoted literal that C++, C#, Dart, JavaScript, Lua, Python and GDScript
/// all read back as the same text.
QString quotedLiteral(const QString& text);

/// The six forms other than Dart, each complete as it stands (a header, a module or a script).
QString cppExportText(const ExportCodeParts& parts);
QString csharpExportText(const ExportCodeParts& parts);
QString javascriptExportText(const ExportCodeParts& parts);
QString luaExportText(const ExportCodeParts& parts);
QString pythonExportText(const ExportCodeParts& parts);
QString gdscriptExportText(const ExportCodeParts& parts);

} // namespace tavrel

/*
 * Builds the export text a user copies. generateExportText dispatches on the language name to one
 * of six forms built from ExportCodeParts, or writes the Dart form itself, which also lists all
 * frames and sequences as JSON. Progress is counted as two steps per frame. The Dart form reports
 * as it writes each rectangle line and each JSON cell, while the other forms report all steps at
 * once when they finish. A missing or empty frame list gives a fixed message instead of code.
 */
#include "model/export_text.h"

#include "base/rounding.h"
#include "model/export_code_parts.h"
#include "model/sequence_identifiers.h"
#include "model/text_lines.h"

#include <QStringList>

namespace tavrel {

namespace {

// A rule line: "// " followed by 76 '=' characters, 79 characters in all.
const QString kSeparator = QStringLiteral("// ") + QString(76, QLatin1Char('='));

QString joinIndices(const std::vector<std::int64_t>& indices) {
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(indices.size()));
    for (const std::int64_t i : indices) {
        parts << QString::number(i);
    }
    return parts.join(QStringLiteral(", "));
}

QString indentedJson(const Json& value) {
    // Two-space indent with non-ASCII kept as is. The replace handler writes a replacement
    // character for invalid UTF-8 instead of throwing.
    return fromStd(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

QString num(double v) {
    return QString::number(truncToInt(v));
}

using Lines = TextLines;

} // namespace

QString toDartCode(const FrameRect& cell) {
    return QStringLiteral("Rect.fromLTWH(%1, %2, %3, %4)")
        .arg(num(cell.left), num(cell.top), num(cell.width()), num(cell.height()));
}

QString exportDateText(TimePoint t) {
    // Swaps the ISO date-time separator T for a space.
    return formatLocalIso(t).replace(QLatin1Char('T'), QLatin1Char(' '));
}

const QStringList& exportLanguages() {
    static const QStringList languages = {QStringLiteral("Dart"),    QStringLiteral("C#"),
                                          QStringLiteral("C++"),     QStringLiteral("JavaScript"),
                                          QStringLiteral("Lua"),     QStringLiteral("Python"),
                                          QStringLiteral("GDScript")};
    return languages;
}

namespace {

QString dartExportText(const ExportTextInput& in, const ExportCodeParts& parts) {
    const std::vector<FrameRect>& frames = *in.frames;
    const bool withSequences = !in.sequences.empty();

    Lines out;
    for (const QString& line : parts.header) {
        out << QStringLiteral("// ") + line;
    }
    out << QString() << QString();

    out << kSeparator << QStringLiteral("// FLUTTER/DART USAGE EXAMPLE") << kSeparator << QString();
    out << QStringLiteral("import 'package:flutter/material.dart';")
        << QStringLiteral("import 'dart:ui' as ui;") << QString();
    out << QStringLiteral("class SpriteSheet {") << QStringLiteral("  final ui.Image image;")
        << QStringLiteral("  ") << QStringLiteral("  SpriteSheet(this.image);")
        << QStringLiteral("  ");
    out << QStringLiteral("  // ") + parts.framesComment;
    out << QStringLiteral("  static const List<Rect> frames = [");
    // Two steps per frame, one for its Rect line and one for its JSON cell, so done reaches steps
    // exactly after the JSON loop.
    const auto steps = static_cast<std::int64_t>(frames.size()) * 2;
    std::int64_t done = 0;
    const auto step = [&] {
        // Every 4096 cells: often enough for a progress line, rare enough to cost nothing.
        if (in.progress && (++done % 4096 == 0 || done == steps)) {
            in.progress(done, steps);
        }
    };
    for (const FrameRect& cell : frames) {
        out << QStringLiteral("    ") + toDartCode(cell) + QLatin1Char(',');
        step();
    }
    out << QStringLiteral("  ];") << QStringLiteral("  ");
    if (withSequences) {
        out << QStringLiteral("  // Named animation sequences");
        for (const ExportCodeParts::Sequence& s : parts.sequences) {
            out << QStringLiteral("  static const List<int> ") + s.identifier +
                       QStringLiteral(" = [") + joinIndices(s.frames) + QStringLiteral("];");
        }
    }
    out << QStringLiteral("  ") << QStringLiteral("  // Get a specific frame by index")
        << QStringLiteral("  Rect getFrame(int index) => frames[index];") << QStringLiteral("  ")
        << QStringLiteral("  // Get frames for a named sequence")
        << QStringLiteral("  List<Rect> getSequence(List<int> indices) {")
        << QStringLiteral("    return indices.map((i) => frames[i]).toList();")
        << (withSequences ? QStringLiteral("  }  ") : QStringLiteral("  }"));
    // The example is present exactly when there are sequences, since exportCodeParts falls back to
    // the first.
    if (const auto& example = parts.example) {
        const QString& constant = example->identifier;
        out << QStringLiteral("  // Example: Animate \"") + commentSafe(example->name) +
                   QStringLiteral("\" sequence");
        out << QStringLiteral("  // This will cycle through frames: ") +
                   joinIndices(example->frames);
        out << QStringLiteral("  List<Rect> get") + pascalCase(constant) +
                   QStringLiteral("Frames() {");
        out << QStringLiteral("    return getSequence(") + constant + QStringLiteral(");");
        out << QStringLiteral("  }") << QString();
        out << QStringLiteral("  // Usage in your game:")
            << QStringLiteral("  // final spriteSheet = SpriteSheet(loadedImage);");
        out << QStringLiteral("  // final ") + constant +
                   QStringLiteral("Frames = spriteSheet.getSequence(SpriteSheet.") + constant +
                   QStringLiteral(");");
        out << QStringLiteral("  // Then loop through these frames in your animation controller");
    }
    out << QStringLiteral("}") << QString();

    out << kSeparator << QStringLiteral("// JSON FORMAT (All Frames)") << kSeparator << QString();
    Json cells = Json::array();
    // This second pass over the frames makes up the other half of the progress steps.
    for (const FrameRect& cell : frames) {
        cells.push_back(cell.toMap());
        step();
    }
    out << indentedJson(cells) << QString();

    if (withSequences) {
        out << kSeparator << QStringLiteral("// NAMED SEQUENCES (JSON)") << kSeparator << QString();
        Json sequences = Json::array();
        for (const FrameSequence& s : in.sequences) {
            // Written from in.sequences through toMap, so this JSON carries the sequences' own
            // fields rather than the code identifiers.
            sequences.push_back(s.toMap());
        }
        out << indentedJson(sequences);
    }

    out << QString() << QString();
    out << kSeparator << QStringLiteral("// SHEET PARAMETERS") << kSeparator;
    for (const QString& line : parts.summary) {
        out << QStringLiteral("// ") + line;
    }
    return out.text();
}

} // namespace

QString generateExportText(const ExportTextInput& in) {
    // The guard is needed because exportCodeParts dereferences in.frames.
    if (!in.frames || in.frames->empty()) {
        return QStringLiteral("No frames calculated");
    }
    const ExportCodeParts parts = exportCodeParts(in);
    using Form = QString (*)(const ExportCodeParts&);
    const std::pair<const char*, Form> forms[] = {{"C#", &csharpExportText},
                                                  {"C++", &cppExportText},
                                                  {"JavaScript", &javascriptExportText},
                                                  {"Lua", &luaExportText},
                                                  {"Python", &pythonExportText},
                                                  {"GDScript", &gdscriptExportText}};
    for (const auto& [language, form] : forms) {
        // An exact, case-sensitive match. Any other text, "Dart" included, falls through to the
        // Dart form.
        if (in.language == QLatin1String(language)) {
            QString text = form(parts);
            if (in.progress) {
                const auto steps = static_cast<std::int64_t>(in.frames->size()) * 2;
                // These forms give no partial progress, only one call with done equal to total.
                in.progress(steps, steps);
            }
            return text;
        }
    }
    return dartExportText(in, parts);
}

} // namespace tavrel

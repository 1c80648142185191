#include "model/export_text.h"

#include "base/rounding.h"

#include <QStringList>

namespace tavrel {

namespace {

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
    return fromStd(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

QString num(double v) {
    return QString::number(truncToInt(v));
}

/// Collects lines, each ended by a line break.
class Lines {
public:
    Lines& operator<<(const QString& line) {
        m_text += line;
        m_text += QLatin1Char('\n');
        return *this;
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace

QString toDartCode(const FrameRect& cell) {
    return QStringLiteral("Rect.fromLTWH(%1, %2, %3, %4)")
        .arg(num(cell.left), num(cell.top), num(cell.width()), num(cell.height()));
}

QString exportDateText(TimePoint t) {
    return formatLocalIso(t).replace(QLatin1Char('T'), QLatin1Char(' '));
}

QString sequenceConstantName(const QString& name) {
    QString s = name;
    return s.replace(QLatin1Char(' '), QLatin1Char('_')).toLower();
}

QString sequenceMethodStem(const QString& name) {
    QString stem;
    for (const QString& part : name.split(QLatin1Char('_'))) {
        if (!part.isEmpty()) {
            stem += part.left(1).toUpper() + part.mid(1);
        }
    }
    return stem;
}

QString generateExportText(const ExportTextInput& in) {
    if (!in.frames || in.frames->empty()) {
        return QStringLiteral("No frames calculated");
    }
    const std::vector<FrameRect>& frames = *in.frames;
    const bool withSequences = !in.sequences.empty();
    const FrameSequence* example = nullptr;
    if (withSequences) {
        example = in.activeSequence ? &*in.activeSequence : &in.sequences.front();
    }

    Lines out;
    out << QStringLiteral("// Source Image: ") + in.imagePath;
    out << QStringLiteral("// Date: ") + exportDateText(in.date);
    if (in.activeSequence) {
        out << QStringLiteral("// Active Preview Sequence: ") + in.activeSequence->name;
    }
    out << QString() << QString();

    out << kSeparator << QStringLiteral("// FLUTTER/DART USAGE EXAMPLE") << kSeparator << QString();
    out << QStringLiteral("import 'package:flutter/material.dart';")
        << QStringLiteral("import 'dart:ui' as ui;") << QString();
    out << QStringLiteral("class SpriteSheet {") << QStringLiteral("  final ui.Image image;")
        << QStringLiteral("  ") << QStringLiteral("  SpriteSheet(this.image);")
        << QStringLiteral("  ");
    // The comment reads the same whatever the grid: the text has always been written so.
    out << QStringLiteral("  // All frame rectangles (3x4 grid = 12 frames)");
    out << QStringLiteral("  static const List<Rect> frames = [");
    const auto steps = static_cast<std::int64_t>(frames.size()) * 2;
    std::int64_t done = 0;
    const auto step = [&] {
        // Every 4096 cells: often enough for a progress line, rare enough to cost nothing.
        if (in.progress && (++done % 4096 == 0 || done == steps)) {
            in.progress(done, steps);
        }
    };
    bool first = true;
    for (const FrameRect& cell : frames) {
        out << (first ? QStringLiteral("    ") : QStringLiteral("  ")) + toDartCode(cell) +
                   QLatin1Char(',');
        first = false;
        step();
    }
    out << QStringLiteral("  ];") << QStringLiteral("  ");
    if (withSequences) {
        out << QStringLiteral("  // Named animation sequences");
        for (const FrameSequence& s : in.sequences) {
            out << QStringLiteral("  static const List<int> ") + sequenceConstantName(s.name) +
                       QStringLiteral(" = [") + joinIndices(s.frames) + QStringLiteral("];");
        }
    }
    out << QStringLiteral("  ") << QStringLiteral("  // Get a specific frame by index")
        << QStringLiteral("  Rect getFrame(int index) => frames[index];") << QStringLiteral("  ")
        << QStringLiteral("  // Get frames for a named sequence")
        << QStringLiteral("  List<Rect> getSequence(List<int> indices) {")
        << QStringLiteral("    return indices.map((i) => frames[i]).toList();")
        << (withSequences ? QStringLiteral("  }  ") : QStringLiteral("  }"));
    if (example) {
        const QString constant = sequenceConstantName(example->name);
        out << QStringLiteral("  // Example: Animate \"") + example->name +
                   QStringLiteral("\" sequence");
        out << QStringLiteral("  // This will cycle through frames: ") +
                   joinIndices(example->frames);
        out << QStringLiteral("  List<Rect> get") + sequenceMethodStem(example->name) +
                   QStringLiteral("Frames() {");
        out << QStringLiteral("    return getSequence(") + constant + QStringLiteral(");");
        out << QStringLiteral("  }") << QString();
        out << QStringLiteral("  // Usage in your game:")
            << QStringLiteral("  // final spriteSheet = SpriteSheet(loadedImage);");
        out << QStringLiteral("  // final ") + example->name +
                   QStringLiteral("Frames = spriteSheet.getSequence(SpriteSheet.") + constant +
                   QStringLiteral(");");
        out << QStringLiteral("  // Then loop through these frames in your animation controller");
    }
    out << QStringLiteral("}") << QString();

    out << kSeparator << QStringLiteral("// JSON FORMAT (All Frames)") << kSeparator << QString();
    Json cells = Json::array();
    for (const FrameRect& cell : frames) {
        cells.push_back(cell.toMap());
        step();
    }
    out << indentedJson(cells) << QString();

    if (withSequences) {
        out << kSeparator << QStringLiteral("// NAMED SEQUENCES (JSON)") << kSeparator << QString();
        Json sequences = Json::array();
        for (const FrameSequence& s : in.sequences) {
            sequences.push_back(s.toMap());
        }
        out << indentedJson(sequences);
    }

    const GridParams& g = in.grid;
    out << QString() << QString();
    out << kSeparator << QStringLiteral("// SHEET PARAMETERS") << kSeparator;
    out << QStringLiteral("// Frame Size: %1 x %2 pixels")
               .arg(num(g.frameWidth), num(g.frameHeight));
    out << QStringLiteral("// Sheet Offset: X=%1, Y=%2")
               .arg(num(g.sheetOffsetX), num(g.sheetOffsetY));
    out << QStringLiteral("// Frame Spacing: Horizontal=%1, Vertical=%2")
               .arg(num(g.horizontalSpacing), num(g.verticalSpacing));
    out << QStringLiteral("// Grid Layout: %1 columns \u00d7 %2 rows = %3 total frames")
               .arg(QString::number(g.columns), QString::number(g.rows),
                    QString::number(frames.size()));
    if (withSequences) {
        out << QStringLiteral("// Named Sequences: %1").arg(in.sequences.size());
    }
    if (in.activeSequence) {
        out << QStringLiteral("// Currently Previewing: %1 (%2 frames)")
                   .arg(in.activeSequence->name, QString::number(in.activeSequence->frames.size()));
    }
    return out.text();
}

} // namespace tavrel

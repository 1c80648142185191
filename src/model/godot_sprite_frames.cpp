/*
 * Builds a text SpriteFrames resource from an atlas export. animationsOf turns each sequence into
 * a named animation of the cells it finds, pairing each cell with its duration. godotSpriteFrames
 * then gives every distinct cell one atlas region and writes the header, the sheet texture, the
 * regions and the animations in that order. Region ids follow first appearance across all
 * animations, so a cell shared by animations is written once.
 */
#include "model/godot_sprite_frames.h"

#include "base/rounding.h"
#include "model/frame_durations.h"

#include <QSet>
#include <QStringList>

#include <map>

namespace tavrel {

namespace {

/// A text between double quotes, as the resource format reads it back.
QString quoted(const QString& text) {
    // A quote or backslash gets a backslash, and newline and tab become their escapes. Any other
    // control character below 0x20, such as a carriage return, becomes a space.
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\t");
        } else if (c.unicode() < 0x20) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

// One animation as written: cells and durationsMs run in parallel, one duration per cell.
struct Animation {
    QString name;
    std::vector<FrameRect> cells;
    std::vector<double> durationsMs;
};

/// The animations to write, their names told apart: the engine keys animations by name.
std::vector<Animation> animationsOf(const AtlasExportInput& input) {
    std::vector<Animation> out;
    // On a repeated index the first cell is kept, since emplace leaves an existing key alone.
    std::map<std::int64_t, FrameRect> byIndex;
    for (const FrameRect& cell : input.cells) {
        byIndex.emplace(cell.index, cell);
    }
    QSet<QString> used;
    // An empty name becomes "animation", and a taken name gets the first free number: three
    // sequences named "walk" give "walk", "walk 2" and "walk 3".
    const auto uniqueName = [&used](QString name) {
        if (name.isEmpty()) {
            name = QStringLiteral("animation");
        }
        QString candidate = name;
        for (int n = 2; used.contains(candidate); ++n) {
            candidate = name + QLatin1Char(' ') + QString::number(n);
        }
        used.insert(candidate);
        return candidate;
    };
    for (const FrameSequence& sequence : input.sequences) {
        Animation a;
        const std::vector<double> ms = sequenceFrameDurationsMs(sequence, input.timings, input.fps);
        for (size_t i = 0; i < sequence.frames.size(); ++i) {
            const auto cell = byIndex.find(sequence.frames[i]);
            // A frame whose index matches no cell is dropped together with its duration, which
            // keeps the two vectors aligned.
            if (cell != byIndex.end()) {
                a.cells.push_back(cell->second);
                a.durationsMs.push_back(ms[i]);
            }
        }
        // A sequence with no matching cells writes nothing and takes no name.
        if (!a.cells.empty()) {
            a.name = uniqueName(sequence.name);
            out.push_back(std::move(a));
        }
    }
    // With no animation left, every cell plays for one frame-rate period under "default".
    if (out.empty()) {
        Animation a;
        a.name = QStringLiteral("default");
        a.cells = input.cells;
        a.durationsMs.assign(input.cells.size(), frameRatePeriodMs(input.fps));
        out.push_back(std::move(a));
    }
    return out;
}

} // namespace

QString godotReal(double value) {
    // Six significant digits: "1" becomes "1.0" so it reads as a real, while "0.5" and exponent
    // forms such as "1e+06" are left as they are.
    QString text = QString::number(value, 'g', 6);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

QByteArray godotSpriteFrames(const AtlasExportInput& input, bool looped) {
    const std::vector<Animation> animations = animationsOf(input);
    // One region per cell, in the order the cells first appear.
    std::map<std::int64_t, int> regionOf;
    std::vector<const FrameRect*> regions;
    for (const Animation& a : animations) {
        for (const FrameRect& cell : a.cells) {
            // emplace succeeds only for an index not yet seen, so the region number is the count
            // of regions before it.
            if (regionOf.emplace(cell.index, static_cast<int>(regions.size())).second) {
                regions.push_back(&cell);
            }
        }
    }
    const double period = frameRatePeriodMs(input.fps);
    QStringList out;
    // load_steps counts the sheet texture, each region and the resource itself.
    out << QStringLiteral("[gd_resource type=\"SpriteFrames\" load_steps=%1 format=3]")
               .arg(regions.size() + 2)
        << QString();
    out << QStringLiteral("[ext_resource type=\"Texture2D\" path=%1 id=\"1_sheet\"]")
               .arg(quoted(input.imageFileName))
        << QString();
    for (size_t r = 0; r < regions.size(); ++r) {
        const FrameRect& cell = *regions[r];
        out << QStringLiteral("[sub_resource type=\"AtlasTexture\" id=\"AtlasTexture_%1\"]").arg(r)
            << QStringLiteral("atlas = ExtResource(\"1_sheet\")")
            << QStringLiteral("region = Rect2(%1, %2, %3, %4)")
                   .arg(truncToInt(cell.left))
                   .arg(truncToInt(cell.top))
                   .arg(truncToInt(cell.width()))
                   .arg(truncToInt(cell.height()))
            << QString();
    }
    QStringList animationTexts;
    for (const Animation& a : animations) {
        QStringList frames;
        for (size_t i = 0; i < a.cells.size(); ++i) {
            // Each duration is relative to the frame-rate period: a frame lasting twice the period
            // is written as 2.0.
            frames << QStringLiteral("{\n\"duration\": %1,\n\"texture\": "
                                     "SubResource(\"AtlasTexture_%2\")\n}")
                          .arg(godotReal(a.durationsMs[i] / period))
                          .arg(regionOf.at(a.cells[i].index));
        }
        animationTexts << QStringLiteral("{\n\"frames\": [%1],\n\"loop\": %2,\n\"name\": "
                                         "&%3,\n\"speed\": %4\n}")
                              .arg(frames.join(QStringLiteral(", ")),
                                   looped ? QStringLiteral("true") : QStringLiteral("false"),
                                   quoted(a.name), godotReal(input.fps > 0 ? input.fps : 1.0));
    }
    out << QStringLiteral("[resource]")
        << QStringLiteral("animations = [%1]").arg(animationTexts.join(QStringLiteral(", ")));
    return (out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace tavrel

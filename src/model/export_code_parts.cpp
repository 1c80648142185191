/*
 * Turns an ExportTextInput into the language-neutral ExportCodeParts that every language form
 * renders. Header and summary lines are made fit for a line comment, frame rectangles become
 * integers, each sequence is paired with its code identifier, and one sequence is picked for the
 * usage example. commentSafe and quotedLiteral escape text for the forms, and exportCodeParts
 * applies commentSafe to the lines that carry user text. exportCodeParts dereferences in.frames,
 * so the caller must pass a non-null frame list.
 */
#include "model/export_code_parts.h"

#include "base/rounding.h"
#include "model/sequence_identifiers.h"

namespace tavrel {

QString commentSafe(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        // Each character that can end a line in some target language becomes a space, one
        // character for one, so the length never changes.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) ||
            c == QChar(0x2029) || c == QChar(0x85) || c == QLatin1Char('\v') ||
            c == QLatin1Char('\f')) {
            c = QLatin1Char(' ');
        }
    }
    // A trailing backslash would splice the next line into a C-like line comment, so a dot is
    // appended: a path ending in a backslash ends with a backslash and a dot instead.
    if (out.endsWith(QLatin1Char('\\'))) {
        out += QLatin1Char('.');
    }
    return out;
}

QString quotedLiteral(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        // Only these four characters get an escape, so a"b comes out as the literal "a\"b".
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            // Other control characters and the line separators that some languages end a
            // literal at become spaces.
            out += (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar(0x2028) ||
                    c == QChar(0x2029) || c == QChar(0x85))
                       ? QChar(QLatin1Char(' '))
                       : c;
        }
    }
    // The closing quote is added here, so an empty text gives the literal "".
    return out + QLatin1Char('"');
}

ExportCodeParts exportCodeParts(const ExportTextInput& in) {
    ExportCodeParts parts;
    parts.header << commentSafe(QStringLiteral("Source Image: ") + in.imagePath)
                 << commentSafe(QStringLiteral("Date: ") + exportDateText(in.date));
    if (in.activeSequence) {
        parts.header << commentSafe(QStringLiteral("Active Preview Sequence: ") +
                                    in.activeSequence->name);
    }
    // Assumes a non-null frame list; generateExportText checks this before it calls.
    const std::vector<FrameRect>& frames = *in.frames;
    parts.rects.reserve(frames.size());
    for (const FrameRect& cell : frames) {
        // All four values go through truncToInt separately, so w and h come from the width and
        // height, not from a difference of converted edges.
        parts.rects.push_back({truncToInt(cell.left), truncToInt(cell.top),
                               truncToInt(cell.width()), truncToInt(cell.height())});
    }
    // The identifiers are indexed in step with in.sequences, so ids[i] names in.sequences[i].
    const std::vector<QString> ids = sequenceIdentifiers(in.sequences);
    for (size_t i = 0; i < in.sequences.size(); ++i) {
        const FrameSequence& s = in.sequences[i];
        parts.sequences.push_back({s.name, ids[i], s.frames});
        // A sequence matches only when both id and name agree. The !parts.example test keeps the
        // first match when several sequences match.
        if (in.activeSequence && !parts.example && in.activeSequence->id == s.id &&
            in.activeSequence->name == s.name) {
            parts.example = parts.sequences.back();
        }
    }
    // Falls back to the first sequence. The example stays empty only when there are no sequences.
    if (!parts.example && !parts.sequences.empty()) {
        parts.example = parts.sequences.front();
    }
    // The frame count comes from the frame list, not from columns times rows.
    parts.framesComment = QStringLiteral("All frame rectangles (%1x%2 grid = %3 frames)")
                              .arg(QString::number(in.grid.columns), QString::number(in.grid.rows),
                                   QString::number(frames.size()));
    const GridParams& g = in.grid;
    const auto num = [](double v) { return QString::number(truncToInt(v)); };
    parts.summary
        << QStringLiteral("Frame Size: %1 x %2 pixels").arg(num(g.frameWidth), num(g.frameHeight))
        << QStringLiteral("Sheet Offset: X=%1, Y=%2").arg(num(g.sheetOffsetX), num(g.sheetOffsetY))
        << QStringLiteral("Frame Spacing: Horizontal=%1, Vertical=%2")
               .arg(num(g.horizontalSpacing), num(g.verticalSpacing))
        << QStringLiteral("Grid Layout: %1 columns \u00d7 %2 rows = %3 total frames")
               .arg(QString::number(g.columns), QString::number(g.rows),
                    QString::number(frames.size()));
    if (!in.sequences.empty()) {
        // Added only when there are sequences, so a sheet without any has no "Named Sequences"
        // line.
        parts.summary << QStringLiteral("Named Sequences: %1").arg(in.sequences.size());
    }
    if (in.activeSequence) {
        // Only this summary line passes through commentSafe, because it is the only one that
        // embeds user text, the sequence name.
        parts.summary << commentSafe(
            QStringLiteral("Currently Previewing: %1 (%2 frames)")
                .arg(in.activeSequence->name, QString::number(in.activeSequence->frames.size())));
    }
    return parts;
}

} // namespace tavrel

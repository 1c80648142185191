/*
 * Turns sequence names, times and positions into the file names the exports suggest and write.
 * sanitizeFileName makes a name stem, and exportBaseName and metricsFileName build on it.
 * buildExportList picks from the active sequence the cells an export writes. The time stamps come
 * from fileNameTimestamp, so names made with the same TimePoint share one stamp.
 */
#include "model/file_naming.h"

#include <QRegularExpression>

namespace tavrel {

QString sanitizeFileName(const QString& text) {
    static const QRegularExpression forbidden(QStringLiteral(R"([<>:"/\\|?*])"));
    // \s covers tabs, line breaks and the Unicode space separators.
    static const QRegularExpression whiteSpace(QStringLiteral(R"(\s+)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression underscores(QStringLiteral("_{2,}"));
    QString s = text;
    s.replace(forbidden, QStringLiteral("_"));
    s.replace(whiteSpace, QStringLiteral("_"));
    s.replace(underscores, QStringLiteral("_"));
    if (s.startsWith(QLatin1Char('_'))) {
        s.remove(0, 1);
    }
    if (s.endsWith(QLatin1Char('_'))) {
        s.chop(1);
    }
    // An empty stem would name files "_0.png" or a hidden ".txt".
    return s.isEmpty() ? kEmptyFileNameStem : s;
}

std::vector<FrameRect> buildExportList(const std::vector<FrameRect>& frames,
                                       const std::optional<FrameSequence>& activeSequence) {
    if (!activeSequence) {
        return frames;
    }
    std::vector<FrameRect> list;
    list.reserve(activeSequence->frames.size());
    for (const std::int64_t i : activeSequence->frames) {
        // The sign is checked before the unsigned cast, so a negative index is skipped rather than
        // wrapping to a huge one.
        if (i >= 0 && static_cast<std::uint64_t>(i) < frames.size()) {
            list.push_back(frames[static_cast<size_t>(i)]);
        }
    }
    return list;
}

QString exportBaseName(const std::optional<FrameSequence>& activeSequence) {
    return activeSequence ? sanitizeFileName(activeSequence->name) : QStringLiteral("animation");
}

QString timestampedFileName(const QString& base, const QString& extension, TimePoint t) {
    return base + QLatin1Char('_') + fileNameTimestamp(t) + QLatin1Char('.') + extension;
}

QString pngSequenceFileName(const QString& base, std::int64_t position) {
    return base + QLatin1Char('_') + QString::number(position) + QStringLiteral(".png");
}

QString spritesheetJsonPath(const QString& pngPath) {
    // The match is case-sensitive: "sheet.PNG" becomes "sheet.PNG.json".
    if (pngPath.endsWith(QStringLiteral(".png"))) {
        return pngPath.chopped(4) + QStringLiteral(".json");
    }
    return pngPath + QStringLiteral(".json");
}

QString metricsFileName(const std::optional<FrameSequence>& activeSequence, TimePoint t) {
    // Unlike exportBaseName, an empty name falls back to the time stamp here. A name made only of
    // forbidden characters still gives "sequence.txt".
    if (activeSequence && !activeSequence->name.isEmpty()) {
        return sanitizeFileName(activeSequence->name) + QStringLiteral(".txt");
    }
    return QStringLiteral("sprite_metrics_") + fileNameTimestamp(t) + QStringLiteral(".txt");
}

QString framePictureFileName(std::int64_t position, TimePoint t) {
    return QStringLiteral("frame_%1_%2.png").arg(QString::number(position), fileNameTimestamp(t));
}

QString resizedImageFileName(TimePoint t) {
    return QStringLiteral("resized_image_") + fileNameTimestamp(t) + QStringLiteral(".png");
}

QString joinPath(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

} // namespace tavrel

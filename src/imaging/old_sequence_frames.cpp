#include "imaging/old_sequence_frames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace tavrel {

namespace {
/// Whether the decimal digits name a position at or above count.
bool atOrAbove(const QString& digits, std::int64_t count) {
    if (digits.size() > 18) { // beyond any count a grid can have
        return true;
    }
    return digits.toLongLong() >= count;
}

/// Removes the regular files in the folder whose names match the pattern and pass `wanted`
/// (given the pattern's first capture); how many.
int removeMatching(const QString& folder, const QRegularExpression& pattern,
                   const std::function<bool(const QString&)>& wanted) {
    int removed = 0;
    const QDir dir(folder);
    // No name filter: its wildcards would read "[" and "]" in a base name as patterns.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch() || !wanted(m.captured(1))) {
            continue;
        }
        const QString path = dir.filePath(name);
        // An export never makes links, so a link of that name is someone else's.
        if (QFileInfo(path).isSymLink()) {
            continue;
        }
        if (QFile::remove(path)) {
            ++removed;
        }
    }
    return removed;
}

QString framePattern(const QString& baseName, const char* suffix) {
    return QStringLiteral("^%1_(0|[1-9][0-9]*)\\.png%2$")
        .arg(QRegularExpression::escape(baseName), QString::fromLatin1(suffix));
}

} // namespace

int removeOldSequenceFrames(const QString& folder, const QString& baseName, std::int64_t count) {
    return removeMatching(folder, QRegularExpression(framePattern(baseName, "")),
                          [count](const QString& digits) { return atOrAbove(digits, count); });
}

int removeLeftStagingFiles(const QString& folder, const QString& baseName) {
    return removeMatching(folder, QRegularExpression(framePattern(baseName, "(?:\\.old)?\\.part")),
                          [](const QString&) { return true; });
}

QString oldFramesRemovedNote(int removed) {
    if (removed <= 0) {
        return {};
    }
    return removed == 1
               ? QStringLiteral(" (removed 1 old frame left by an earlier export)")
               : QStringLiteral(" (removed %1 old frames left by an earlier export)").arg(removed);
}

} // namespace tavrel

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrel {

/// What a drop onto the window does: open one sheet file, show a message, or both.
struct SheetDrop {
    /// The file to open, as if picked with "Pick File"; none when nothing dropped is a sheet.
    std::optional<QString> path;
    /// A message for the user; empty when the drop needs no comment.
    QString message;
};

/// Whether the file name has one of the sheet extensions (PNG, JPEG, GIF, BMP) or is an atlas
/// description (JSON), in any case.
bool isSheetFileName(const QString& path);

/// Decides a drop of `paths` (local files, in the order dropped) and `otherItems` dropped
/// things that are not local files: the first sheet file is opened; when more was dropped
/// the message says which one was opened; without any sheet file nothing is opened and the
/// message says what can be dropped.
SheetDrop decideSheetDrop(const QStringList& paths, int otherItems = 0);

} // namespace tavrel

#pragma once

#include <QString>

#include <cstdint>

namespace tavrel {

/// After a PNG sequence of `count` frames was written into `folder` as BASE_0.png ...
/// BASE_<count-1>.png, removes the files an earlier, longer export of the same base name left
/// behind: exactly the regular files named BASE_i.png with i in plain decimal (no leading
/// zeros) and i >= count. Nothing else is touched. Gives how many were removed.
int removeOldSequenceFrames(const QString& folder, const QString& baseName, std::int64_t count);

/// Removes the staging files an earlier export of the same base name left in `folder` when it
/// was ended by force before it could clean up: exactly the regular files named
/// BASE_i.png.part and BASE_i.png.old.part (see StagedFiles). Those of other base names may
/// belong to an export running now and are left alone. Gives how many were removed.
int removeLeftStagingFiles(const QString& folder, const QString& baseName);

/// "" for none, else " (removed N old frame(s) left by an earlier export)", to follow the
/// "PNG sequence saved to: " message.
QString oldFramesRemovedNote(int removed);

} // namespace tavrel

#pragma once

#include <QString>

#include <cstdint>

namespace tavrel {

/// After a PNG sequence of `count` frames was written into `folder` as BASE_0.png ...
/// BASE_<count-1>.png, removes the files an earlier, longer export of the same base name left
/// behind: exactly the regular files named BASE_i.png with i in plain decimal (no leading
/// zeros) and i >= count. Nothing else is touched. Gives how many were removed.
int removeOldSequenceFrames(const QString& folder, const QString& baseName, std::int64_t count);

/// "" for none, else " (removed N old frame(s) left by an earlier export)", to follow the
/// "PNG sequence saved to: " message.
QString oldFramesRemovedNote(int removed);

} // namespace tavrel

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrel {

/// What the program's own look at a picture's data finds before Qt's reader sees it.
struct PictureHeaderProblem {
    /// The data stops before what its header or its chunks claim (PNG, BMP): unreadable, as the
    /// reader would find after setting aside what they claim. Otherwise its structure is broken.
    bool endsEarly = false;
    /// "the PNG data ends early", or what is wrong with the structure.
    QString text;
};

/// Checks data of the given format ("png", "bmp", "gif"; other formats pass) before it is
/// handed to Qt's reader, whose size() and read() trust the header: a PNG chunk before the
/// pixels that claims 1 GiB makes size() set that much aside and fill it. Every path that reads
/// a picture from outside input calls this first. Nothing when the data may be read.
std::optional<PictureHeaderProblem> checkPictureHeader(const QByteArray& bytes,
                                                       const QByteArray& format);

} // namespace tavrel

#pragma once

#include "model/batch_options.h"

#include <QByteArray>
#include <QString>

namespace tavrel {

/// What became of one picture of a batch run.
struct BatchPictureResult {
    enum class Kind {
        Converted, ///< png holds the resized picture
        Skipped,   ///< not a picture: left out without a word
        Failed,    ///< left out; error says why
    };
    Kind kind = Kind::Skipped;
    QByteArray png;
    QString error;
};

/// Decodes a file's bytes by content, sizes the picture by the options, resizes every frame
/// by nearest neighbour and encodes the result as PNG, or as an animated PNG with all frames,
/// their delays and the loop count. Results too large for memory fail with "too large".
BatchPictureResult convertBatchPicture(const QByteArray& bytes, const BatchOptions& options);

} // namespace tavrel

#pragma once

#include "imaging/zip_writer.h"
#include "model/batch_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavrel {

/// Outcome of converting a list of pictures into one ZIP archive.
struct BatchConversionResult {
    bool ok = false;        ///< every file was handled and the archive holds the pictures made
    int processedCount = 0; ///< pictures in the archive
    QString error;          ///< why the run failed, when not ok
};

/// How a run reports. Both are called on the thread that runs convertBatch, in list order.
struct BatchCallbacks {
    /// "Processing {N} images..." at the start, then "Processed {k}/{N} images..." after each
    /// picture that was added.
    std::function<void(const QString& text)> progress;
    /// The outcome, once, at the end.
    std::function<void(const BatchConversionResult& result)> finished;
    /// Asked before each picture, from any of the run's threads; once it says true the run
    /// converts nothing more and fails with "Cancelled".
    std::function<bool()> cancelled;
    /// Each file left out, in list order, with why ("not a picture", or what failed). When set,
    /// it takes the place of the log lines.
    std::function<void(const QString& path, const QString& reason)> skipped;
};

/// Why a file that no decoder can read a picture from is left out.
inline const QString kNotAPicture = QStringLiteral("no picture could be read from it");

/// Converts every file of the list into a resized PNG and adds the results, in list order, to
/// the opened archive `zip` with entries named "<base>_resized<extension>", each dated at the
/// local time it was added; the caller puts the archive in place (finish) when the run is ok,
/// or lets it go. Files that are no picture are left out silently; files that cannot be read,
/// sized, resized, encoded or named are left out with the diagnostic-log line
/// "Error processing {path}: {error}" (both are told to `callbacks.skipped` instead when it is
/// set). An archive that cannot be written fails the run with the reason. An empty list fails
/// at once without any text.
///
/// Pictures are decoded and encoded by up to `workers` threads at once (0: one per core), at
/// most `workers` pictures ahead of the one being added, and each entry goes to the file as
/// soon as it is its turn: memory holds a few pictures, not the archive. Entries, texts and
/// log lines keep the list's order all the same. Safe to run on a worker thread
/// (QtConcurrent::run); the callbacks then run on that thread too.
BatchConversionResult convertBatch(const QStringList& files, const BatchOptions& options,
                                   ZipFileWriter& zip, const BatchCallbacks& callbacks = {},
                                   int workers = 0);

} // namespace tavrel

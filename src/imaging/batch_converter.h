#pragma once

#include "model/batch_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavrel {

/// Outcome of converting a list of pictures into one ZIP archive.
struct BatchConversionResult {
    bool ok = false;
    QByteArray zip;         ///< the archive, when ok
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
    /// converts nothing more and fails with "Cancelled", without an archive.
    std::function<bool()> cancelled;
};

/// Converts every file of the list into a resized PNG and packs the results, in list order,
/// into a ZIP archive with entries named "<base>_resized<extension>", each dated at the local
/// time it was added. Files that are no picture are left out silently; files that cannot be
/// read, sized, resized, encoded or named are left out with the diagnostic-log line
/// "Error processing {path}: {error}". Only a ZIP that cannot be built fails the run, with
/// "Failed to create ZIP file". An empty list fails at once without any text.
///
/// Pictures are decoded and encoded by up to `workers` threads at once (0: one per core);
/// no more decoded pictures than workers are held at a time. Entries, texts and log lines
/// keep the list's order all the same. Safe to run on a worker thread (QtConcurrent::run);
/// the callbacks then run on that thread too.
BatchConversionResult convertBatch(const QStringList& files, const BatchOptions& options,
                                   const BatchCallbacks& callbacks = {}, int workers = 0);

} // namespace tavrel

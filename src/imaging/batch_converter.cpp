/*
 * Converts a list of picture files into zip archive entries using a pool of worker threads. The
 * calling thread adds the results to the archive strictly in list order. Workers claim indices
 * from a shared atomic counter, convert each file with processFile and hand the result to
 * OrderedResults. The caller takes the results one by one, reports skips and progress through
 * optional callbacks, and stops adding once the archive fails or the run is cancelled. How far
 * workers may run ahead is bounded by the thread count.
 */
#include "imaging/batch_converter.h"

#include "base/log.h"
#include "imaging/batch_picture.h"
#include "imaging/picture_file_reader.h"
#include "imaging/zip_writer.h"
#include "model/batch_entry_name.h"
#include "model/batch_texts.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tavrel {

namespace {

using Kind = BatchPictureResult::Kind;

BatchPictureResult processFile(const QString& path, const BatchOptions& options) {
    try {
        // A file that is no picture is left out silently even when it cannot be named; only a
        // picture without a usable name is an error.
        const Result<QString> name = batchEntryName(path);
        const Result<QByteArray> bytes = readPictureFile(path);
        if (!bytes) {
            return {Kind::Failed, {}, bytes.error()};
        }
        BatchPictureResult result = convertBatchPicture(*bytes, options);
        if (result.kind == Kind::Converted && !name) {
            return {Kind::Failed, {}, name.error()};
        }
        return result;
    } catch (const std::bad_alloc&) {
        return {Kind::Failed, {}, QStringLiteral("Not enough memory to convert the image")};
    }
}

/// Results handed from the workers to the thread that adds them in list order. A worker
/// starts a picture only while it is at most `ahead` places past the one being added, so that
/// finished pictures do not pile up while the archive is written.
class OrderedResults {
public:
    OrderedResults(size_t count, size_t ahead) : m_slots(count), m_ahead(ahead) {}
    void waitForTurn(size_t index) {
        std::unique_lock lock(m_mutex);
        // A worker waits until its index is below m_taken + m_ahead. With ahead 4 and nothing
        // taken yet, indices 0 to 3 may start, and index 4 waits until picture 0 is taken.
        m_changed.wait(lock, [&] { return index < m_taken + m_ahead; });
    }
    void put(size_t index, BatchPictureResult result) {
        {
            const std::lock_guard lock(m_mutex);
            m_slots[index] = std::move(result);
        }
        m_changed.notify_all();
    }
    BatchPictureResult take(size_t index) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_slots[index].has_value(); });
        BatchPictureResult result = std::move(*m_slots[index]);
        m_slots[index].reset();
        // Slots are taken in order 0, 1, 2, so m_taken only grows. Each take widens the window and
        // wakes the waiting workers, and resetting the slot frees the stored picture at once.
        m_taken = index + 1;
        lock.unlock();
        m_changed.notify_all();
        return result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::optional<BatchPictureResult>> m_slots;
    size_t m_ahead;
    size_t m_taken = 0;
};

} // namespace

BatchConversionResult convertBatch(const QStringList& files, const BatchOptions& options,
                                   ZipFileWriter& zip, const BatchCallbacks& callbacks,
                                   int workers) {
    BatchConversionResult result;
    auto report = [&](const QString& text) {
        if (callbacks.progress) {
            callbacks.progress(text);
        }
    };
    auto finish = [&]() -> BatchConversionResult {
        if (callbacks.finished) {
            callbacks.finished(result);
        }
        return result;
    };
    // Set when the archive cannot be written: the workers then stop as for a cancel.
    std::atomic<bool> failed{false};
    const auto isCancelled = [&] { return callbacks.cancelled && callbacks.cancelled(); };
    // stopping joins an archive failure with a cancel request; the cancelled callback is optional
    // and counts as not cancelled when absent.
    const auto stopping = [&] { return failed.load() || isCancelled(); };
    if (files.isEmpty()) {
        result.error = QStringLiteral("No images selected");
        return finish();
    }
    const auto total = static_cast<size_t>(files.size());
    report(batchProcessingText(files.size()));
    QStringList names;
    for (const QString& path : files) {
        // Only files that can be named are reserved in the archive; the others are still converted
        // and then fail in processFile if they turn out to be pictures.
        if (const Result<QString> name = batchEntryName(path)) {
            names << *name;
        }
    }
    zip.reserveNames(names);

    // The thread count is the requested number of workers, or the ideal thread count (at least 1)
    // when workers is 0 or negative, capped by the file count: 3 files with 8 workers give 3
    // threads. The same number is the look-ahead window.
    const size_t threads = std::min(
        total,
        static_cast<size_t>(workers > 0 ? workers : std::max(1, QThread::idealThreadCount())));
    OrderedResults results(total, threads);
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (size_t t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // next++ is atomic, so each index is claimed by exactly one worker, and a worker ends
            // once its claimed index reaches total.
            for (size_t i = next++; i < total; i = next++) {
                results.waitForTurn(i);
                // A stopped run still fills every slot, so the assembly below ends.
                results.put(i, stopping() ? BatchPictureResult{}
                                          : processFile(files[static_cast<qsizetype>(i)], options));
            }
        });
    }

    for (size_t i = 0; i < total; ++i) {
        BatchPictureResult picture = results.take(i);
        // Once the run is stopping, the remaining results are still taken, so the workers waiting
        // for their turn can move on, but nothing more is added or reported.
        if (stopping()) {
            continue;
        }
        const QString& path = files[static_cast<qsizetype>(i)];
        if (picture.kind != Kind::Converted) {
            // A result that did not convert and did not fail is reported as not a picture. Without
            // a skipped callback, only failures are logged and non-pictures are dropped silently.
            const QString reason = picture.kind == Kind::Failed ? picture.error : kNotAPicture;
            if (callbacks.skipped) {
                callbacks.skipped(path, reason);
            } else if (picture.kind == Kind::Failed) {
                qCWarning(lcTavrel).noquote() << batchPictureErrorLogLine(path, picture.error);
            }
            continue;
        }
        // batchEntryName is dereferenced without a check because processFile turns a converted
        // picture that has no name into a failure.
        const Status added = zip.add(*batchEntryName(path), picture.png, std::time(nullptr));
        if (!added) {
            result.error = added.error();
            failed = true;
            continue;
        }
        ++result.processedCount;
        report(batchProcessedText(result.processedCount, files.size()));
    }
    // Every worker is joined before returning, since the workers refer to locals such as results,
    // next and files.
    for (std::thread& t : pool) {
        t.join();
    }
    // An archive failure keeps its error and resets the count to zero. It is checked before the
    // cancel, so a write error is not reported as "Cancelled".
    if (failed) {
        result.processedCount = 0;
        return finish();
    }
    if (isCancelled()) {
        result.processedCount = 0;
        result.error = QStringLiteral("Cancelled");
        return finish();
    }
    result.ok = true;
    return finish();
}

} // namespace tavrel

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

/// Results handed from the workers to the thread that assembles them in list order.
class OrderedResults {
public:
    explicit OrderedResults(size_t count) : m_slots(count) {}
    void put(size_t index, BatchPictureResult result) {
        {
            const std::lock_guard lock(m_mutex);
            m_slots[index] = std::move(result);
        }
        m_ready.notify_all();
    }
    BatchPictureResult take(size_t index) {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return m_slots[index].has_value(); });
        BatchPictureResult result = std::move(*m_slots[index]);
        m_slots[index].reset();
        return result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::optional<BatchPictureResult>> m_slots;
};

} // namespace

BatchConversionResult convertBatch(const QStringList& files, const BatchOptions& options,
                                   const BatchCallbacks& callbacks, int workers) {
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
    const auto isCancelled = [&] { return callbacks.cancelled && callbacks.cancelled(); };
    if (files.isEmpty()) {
        result.error = QStringLiteral("No images selected");
        return finish();
    }
    const auto total = static_cast<size_t>(files.size());
    report(batchProcessingText(files.size()));

    const size_t threads = std::min(
        total,
        static_cast<size_t>(workers > 0 ? workers : std::max(1, QThread::idealThreadCount())));
    OrderedResults results(total);
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (size_t t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < total; i = next++) {
                // A cancelled run still fills every slot, so the assembly below ends.
                results.put(i, isCancelled()
                                   ? BatchPictureResult{}
                                   : processFile(files[static_cast<qsizetype>(i)], options));
            }
        });
    }

    std::vector<ZipEntry> entries;
    entries.reserve(total);
    for (size_t i = 0; i < total; ++i) {
        BatchPictureResult picture = results.take(i);
        const QString& path = files[static_cast<qsizetype>(i)];
        if (picture.kind == Kind::Failed) {
            qCWarning(lcTavrel).noquote() << batchPictureErrorLogLine(path, picture.error);
            continue;
        }
        if (picture.kind == Kind::Skipped) {
            continue;
        }
        entries.push_back({*batchEntryName(path), std::move(picture.png), std::time(nullptr)});
        ++result.processedCount;
        report(batchProcessedText(result.processedCount, files.size()));
    }
    for (std::thread& t : pool) {
        t.join();
    }
    if (isCancelled()) {
        result.processedCount = 0;
        result.error = QStringLiteral("Cancelled");
        return finish();
    }

    Result<QByteArray> zip = buildZip(std::move(entries));
    if (!zip || zip->isEmpty()) {
        if (!zip) {
            qCWarning(lcTavrel).noquote() << zip.error();
        }
        result.error = batchZipFailedText();
        return finish();
    }
    result.ok = true;
    result.zip = std::move(zip).value();
    return finish();
}

} // namespace tavrel

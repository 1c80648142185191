/*
 * Builds a one-row sprite strip and its JSON description, and writes both together.
 * buildSpriteStrip sizes the strip from the first cell, fills it black and blends each cell in
 * list order at x = w × i through blendOnto. writeSpriteStrip then encodes the strip as RGB PNG
 * and checks for a late cancel. It stages the PNG and the JSON in one StagedFiles and makes a
 * single commit.
 */
#include "imaging/sprite_strip.h"

#include "base/rounding.h"
#include "base/staged_files.h"
#include "imaging/frame_extractor.h"
#include "imaging/image_decoder.h"
#include "imaging/png_encoder.h"
#include "model/export_errors.h"
#include "model/file_naming.h"

#include <algorithm>

namespace tavrel {

namespace {

/// Blends a non-premultiplied cell onto the opaque strip with its top-left corner at x0.
void blendOnto(QImage& strip, const QImage& cell, int x0) {
    // Only the strip's right and bottom edges clip a cell. A cell wider than the first spills into
    // the following blocks, where later cells are blended over it.
    const int w = std::min(cell.width(), strip.width() - x0);
    const int h = std::min(cell.height(), strip.height());
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const quint32*>(cell.constScanLine(y));
        auto* out = reinterpret_cast<quint32*>(strip.scanLine(y)) + x0;
        for (int x = 0; x < w; ++x) {
            const quint32 s = in[x];
            const int a = qAlpha(s);
            // Opaque pixels are copied as they are. Alpha 0 falls through to mix, which then gives
            // back the strip's colour.
            if (a == 255) {
                out[x] = s;
                continue;
            }
            const quint32 d = out[x];
            const auto mix = [a](int src, int dst) {
                // A rounded integer blend: with src 200, dst 0 and a 128, the result is (25600 + 0
                // + 127) / 255 = 100.
                return (src * a + dst * (255 - a) + 127) / 255;
            };
            out[x] =
                qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)));
        }
    }
}

} // namespace

Result<QImage> buildSpriteStrip(const QImage& sheet, const std::vector<FrameRect>& cells,
                                ExportProgress* progress) {
    if (cells.empty()) {
        return Result<QImage>::failure(QStringLiteral("No frames to export"));
    }
    // The truncated size of the first cell sets every block; for example, a 31.7 × 20.2 cell gives
    // 31 × 20 blocks.
    const std::int64_t w = truncToInt(cells.front().width());
    const std::int64_t h = truncToInt(cells.front().height());
    const std::int64_t total = w * static_cast<std::int64_t>(cells.size());
    if (w < 1 || h < 1) {
        return Result<QImage>::failure(
            QStringLiteral("Cannot encode a sprite sheet of %1 x %2 cells").arg(w).arg(h));
    }
    // All checks run in 64 bits. The width must fit an int for QImage, and the division check
    // catches a wrapped product. total × h × 4 bytes of RGB32 must also stay within
    // kMaxDecodedBytes; for example, 100 cells of 64 × 64 need 6400 × 64 × 4 = 1,638,400 bytes.
    if (total > 0x7fffffff || h > 0x7fffffff ||
        total / static_cast<std::int64_t>(cells.size()) != w || total * h * 4 > kMaxDecodedBytes) {
        return Result<QImage>::failure(
            QStringLiteral("Sprite sheet too large to encode: %1 x %2 pixels").arg(total).arg(h));
    }
    QImage strip(static_cast<int>(total), static_cast<int>(h), QImage::Format_RGB32);
    if (strip.isNull()) {
        return Result<QImage>::failure(
            QStringLiteral("Not enough memory to encode the sprite sheet"));
    }
    // Black lies under every cell, so transparent parts blend to black and blocks of empty cells
    // stay black.
    strip.fill(qRgb(0, 0, 0));
    for (size_t i = 0; i < cells.size(); ++i) {
        if (exportCancelled(progress)) {
            return Result<QImage>::failure(kExportCancelled);
        }
        const QImage cell = extractFrameImage(sheet, cells[i]);
        // A cell that gives no pixels leaves its block black but still advances progress.
        if (!cell.isNull()) {
            blendOnto(strip, cell, static_cast<int>(w * static_cast<std::int64_t>(i)));
        }
        if (progress != nullptr) {
            progress->advance();
        }
    }
    return strip;
}

Json spriteStripJson(const QString& baseName, const std::vector<FrameRect>& cells) {
    Json doc = Json::object();
    doc["name"] = toStd(baseName);
    // With no cells, both sizes are 0 and "frames" is an empty array.
    doc["frameWidth"] = cells.empty() ? 0 : truncToInt(cells.front().width());
    doc["frameHeight"] = cells.empty() ? 0 : truncToInt(cells.front().height());
    doc["frameCount"] = cells.size();
    Json entries = Json::array();
    for (const FrameRect& cell : cells) {
        Json e = Json::object();
        e["index"] = cell.index;
        e["x"] = truncToInt(cell.left);
        e["y"] = truncToInt(cell.top);
        e["width"] = truncToInt(cell.width());
        e["height"] = truncToInt(cell.height());
        entries.push_back(std::move(e));
    }
    doc["frames"] = std::move(entries);
    return doc;
}

Status writeSpriteStrip(const QImage& sheet, const std::vector<FrameRect>& cells,
                        const QString& baseName, const QString& pngPath, ExportProgress* progress) {
    const Result<QImage> strip = buildSpriteStrip(sheet, cells, progress);
    if (!strip) {
        return Status::failure(strip.error());
    }
    // Rgb drops the alpha byte, which the black fill has already made opaque.
    const QByteArray png = encodePng(*strip, PngColor::Rgb);
    if (png.isEmpty()) {
        return Status::failure(QStringLiteral("Could not encode the sprite sheet"));
    }
    // Cancel is checked once more after the slow encode, before anything is staged.
    if (progress != nullptr && !progress->beginCommit()) {
        return Status::failure(kExportCancelled);
    }
    const std::string json =
        spriteStripJson(baseName, cells).dump(2, ' ', false, Json::error_handler_t::replace);
    const QString jsonPath = spritesheetJsonPath(pngPath);
    // The picture and its description are put in place together or not at all: a strip beside
    // the description of another would mislead whatever reads them.
    StagedFiles files;
    if (Status s = files.stage(pngPath, png); !s) {
        return Status::failure(explainWriteFailure(s.error(), pngPath));
    }
    if (Status s =
            files.stage(jsonPath, QByteArray(json.data(), static_cast<qsizetype>(json.size())));
        !s) {
        return Status::failure(explainWriteFailure(s.error(), jsonPath));
    }
    // Nothing reaches pngPath or jsonPath before this commit.
    return files.commit();
}

} // namespace tavrel

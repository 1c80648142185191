#include "imaging/png_sequence.h"

#include "base/file_writer.h"
#include "imaging/frame_extractor.h"
#include "imaging/png_encoder.h"
#include "model/export_errors.h"
#include "model/file_naming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tavrel {

namespace {

/// The files of one run, written under a staging name until they are all complete.
class StagedFiles {
public:
    explicit StagedFiles(QString folder, bool folderIsNew)
        : m_folder(std::move(folder)), m_folderIsNew(folderIsNew) {}
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    /// Anything not committed is removed, and the folder too when this run made it.
    ~StagedFiles() {
        for (const Entry& e : m_entries) {
            QFile::remove(e.staged);
        }
        if (m_folderIsNew) {
            QDir().rmdir(m_folder);
        }
    }

    Status write(const QString& path, const QByteArray& bytes) {
        const QString staged = path + QStringLiteral(".part");
        if (Status s = writeFileAtomically(staged, bytes); !s) {
            return s;
        }
        m_entries.push_back({staged, path});
        return {};
    }

    /// Renames every staged file to its final name, replacing what is there.
    Status commit() {
        // A rename in the folder the staged files were just written to fails only where the
        // name holds something else than a file; check every name before the first rename.
        for (const Entry& e : m_entries) {
            const QFileInfo target(e.path);
            if (target.exists() && !target.isFile()) {
                return Status::failure(
                    QStringLiteral("Cannot write %1: the name is taken by a folder or device")
                        .arg(e.path));
            }
            // A file the user protected is not replaced, as with every other write.
            if (target.exists() && !target.isWritable()) {
                return Status::failure(
                    QStringLiteral("Cannot write %1: permission denied").arg(e.path));
            }
        }
        size_t renamed = 0;
        Status result;
        for (const Entry& e : m_entries) {
            std::error_code error;
            std::filesystem::rename(std::filesystem::path(e.staged.toStdU16String()),
                                    std::filesystem::path(e.path.toStdU16String()), error);
            if (error) {
                result = Status::failure(QStringLiteral("Cannot write %1: %2")
                                             .arg(e.path, QString::fromStdString(error.message())));
                break;
            }
            ++renamed;
        }
        if (renamed > 0) {
            m_folderIsNew = false;
        }
        m_entries.erase(m_entries.begin(),
                        m_entries.begin() + static_cast<std::ptrdiff_t>(renamed));
        return result;
    }

private:
    struct Entry {
        QString staged;
        QString path;
    };
    QString m_folder;
    bool m_folderIsNew;
    std::vector<Entry> m_entries;
};

} // namespace

Result<QString> writePngSequence(const QImage& sheet, const std::vector<FrameRect>& cells,
                                 const QString& baseName, const QString& chosenFolder,
                                 ExportProgress* progress) {
    const QString folder = joinPath(chosenFolder, QStringLiteral("frames"));
    const bool folderIsNew = !QDir(folder).exists();
    if (!QDir().mkpath(folder)) {
        return Result<QString>::failure(
            explainWriteFailure(QStringLiteral("Cannot create folder %1").arg(folder), folder));
    }
    StagedFiles files(folder, folderIsNew);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (exportCancelled(progress)) {
            return Result<QString>::failure(kExportCancelled);
        }
        const QImage picture = extractFrameImage(sheet, cells[i]);
        if (!picture.isNull()) {
            const QByteArray png = encodePng(picture, PngColor::Rgba);
            const QString path =
                joinPath(folder, pngSequenceFileName(baseName, static_cast<std::int64_t>(i)));
            if (Status s = files.write(path, png); !s) {
                return Result<QString>::failure(explainWriteFailure(s.error(), path));
            }
        }
        if (progress != nullptr) {
            progress->advance();
        }
    }
    if (progress != nullptr && !progress->beginCommit()) {
        return Result<QString>::failure(kExportCancelled);
    }
    if (Status s = files.commit(); !s) {
        return Result<QString>::failure(s.error());
    }
    return folder;
}

} // namespace tavrel

#pragma once

#include "base/result.h"
#include "imaging/batch_converter.h"
#include "platform/services.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace tavrel {

/// The batch converter's state: the picked files, the resize options, the run's progress and
/// the thumbnails of the picked files. Every change emits changed(); a thumbnail that arrives
/// emits only thumbnailReady(), so text typed into a field survives it.
class BatchConversionScreenState : public QObject {
    Q_OBJECT
public:
    /// The most files a selection holds.
    static constexpr int kMaxImages = 20;
    static constexpr double kMinScale = 10.0;
    static constexpr double kMaxScale = 500.0;
    static constexpr int kMinSide = 1;
    static constexpr int kMaxSide = 10000;
    /// The largest thumbnail read, twice the tile so that it stays sharp on dense screens.
    static constexpr QSize kThumbnailBound{240, 300};

    enum class ThumbnailStatus { Loading, Shown, Failed };
    /// How the last run ended, for the look of the status card.
    enum class RunOutcome { None, Running, Saved, Cancelled, Failed };

    explicit BatchConversionScreenState(Services services, QObject* parent = nullptr);
    /// A run still under way is cancelled: it writes nothing and reports nothing.
    ~BatchConversionScreenState() override;

    const QStringList& selectedImages() const { return m_selectedImages; }
    bool isProcessing() const { return m_isProcessing; }
    double scalePercentage() const { return m_scalePercentage; }
    std::optional<int> targetWidth() const { return m_targetWidth; }
    std::optional<int> targetHeight() const { return m_targetHeight; }
    bool useScalePercentage() const { return m_useScalePercentage; }
    const std::optional<QString>& statusMessage() const { return m_statusMessage; }
    RunOutcome runOutcome() const { return m_outcome; }
    /// Whether the last run that ended left pictures out (they are named in the status).
    bool runSkippedImages() const { return !m_skipped.isEmpty(); }

    /// Whether more files can be added (below the limit, no run under way).
    bool canSelectImages() const;
    /// Whether the check box "Use specific dimensions" shows ticked.
    bool specificDimensionsTicked() const;

    ThumbnailStatus thumbnailStatus(const QString& path) const;
    /// The picture read for the file; null unless its status is Shown.
    QImage thumbnail(const QString& path) const;
    /// Thumbnails still being read.
    int pendingThumbnails() const;

    /// "Select Images": asks for files and appends as many as the limit allows.
    void pickImages();
    /// "Clear All".
    void clearAll();
    /// The remove control of the thumbnail at `index`.
    void removeImage(int index);
    /// The scale slider moved to `percent`: sets the scale and clears both targets.
    void moveScaleSlider(double percent);
    /// The scale field was submitted; text that is no number from 10 to 500 is ignored.
    void submitScaleText(const QString& text);
    /// A dimension field was submitted: a whole number from 1 to 10000 sets the target, an
    /// empty text clears it, anything else is ignored.
    void submitWidthText(const QString& text);
    void submitHeightText(const QString& text);
    /// The check box: ticking shows the dimension fields; unticking clears both targets.
    void setUseSpecificDimensions(bool use);

    /// "Convert & Download ZIP": converts the selection off the UI thread into a ZIP file in
    /// the documents folder and offers the "Save ZIP File" dialog. The file ends where the user
    /// saves it and nowhere else: a cancelled save removes it, and a failed one says where it
    /// still is. Pictures left out are named in the status with why. The selection is locked
    /// until the run ends; runFinished() is emitted then.
    void processImages();

signals:
    void changed();
    void thumbnailReady(const QString& path);
    void runFinished();

private:
    struct Link;
    struct Thumbnail {
        ThumbnailStatus status = ThumbnailStatus::Loading;
        QImage image;
    };

    void requestThumbnails();
    void forgetUnusedThumbnails();
    void applyThumbnail(const QString& path, const Result<QImage>& image);
    void applyProgress(const QString& text);
    /// `copy`: the ZIP file the run wrote in the documents folder.
    void finishRun(const BatchConversionResult& result, const QString& copy);
    /// Where the run writes its ZIP file: the documents folder, under a time-stamped name.
    Result<QString> documentsCopyPath() const;
    void failRun(const QString& error, const QString& copyLeft = {});
    void endRun(RunOutcome outcome, const QString& status);
    /// The status text with the pictures left out named under it.
    QString withSkipped(const QString& status) const;
    bool submitSide(const QString& text, std::optional<int>& target);

    Services m_services;
    QStringList m_selectedImages;
    bool m_isProcessing = false;
    double m_scalePercentage = 100.0;
    std::optional<int> m_targetWidth;
    std::optional<int> m_targetHeight;
    bool m_useScalePercentage = true;
    std::optional<QString> m_statusMessage;
    RunOutcome m_outcome = RunOutcome::None;
    QStringList m_skipped;

    QHash<QString, Thumbnail> m_thumbnails;
    std::shared_ptr<Link> m_link;
    QThreadPool m_thumbnailPool;
    QFuture<void> m_run;
};

} // namespace tavrel

// Opening a texture atlas: its picture becomes the sheet, and its grid, sequences and frame
// times come back as one undo step.
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "imaging/picture_file_reader.h"
#include "model/atlas_reading.h"
#include "model/frame_durations.h"
#include "model/sequence_list.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace tavrel {

namespace {

// Every atlas failure message stays up for five seconds.
constexpr int kAtlasFailureDurationMs = 5000;

/// The timings of a sequence read back, or none when every frame shows for the frame rate's
/// period (or the atlas gave no times).
FrameTimingList timingsOf(const AtlasSequence& sequence, double fps) {
    // The period is rounded to whole milliseconds. A frame counts as its own only when its time is
    // positive and differs from that period. With a period of 83, times {83, 0} give no list,
    // while {100, 0} give a list of 100 and 83.
    const std::int64_t period = std::llround(frameRatePeriodMs(fps));
    const bool own = std::any_of(sequence.durationsMs.begin(), sequence.durationsMs.end(),
                                 [period](std::int64_t ms) { return ms > 0 && ms != period; });
    if (!own) {
        return nullptr;
    }
    auto list = std::make_shared<std::vector<FrameTimingPtr>>();
    // The loop reads durationsMs at every frame index, so durationsMs must be at least as long as
    // frames whenever it reaches here.
    for (size_t i = 0; i < sequence.frames.size(); ++i) {
        auto t = std::make_shared<FrameTiming>();
        t->frameIndex = sequence.frames[i];
        const std::int64_t ms = sequence.durationsMs[i];
        t->durationMs = static_cast<double>(ms > 0 ? ms : period);
        list->push_back(std::move(t));
    }
    return list;
}

} // namespace

// The check is on the suffix alone and ignores case, so "walk.JSON" counts and "walk.json.bak"
// does not.
bool isAtlasFileName(const QString& path) {
    return path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

// The grid is not applied here. The pending atlas waits for the image load to report back through
// takePendingAtlas, and only a load of the same path can take it.
void SpriteSheetTesterScreenState::openAtlasFile(const QString& path) {
    const auto fail = [this](const QString& error) {
        showMessage(QStringLiteral("Failed to open atlas: ") + error, kAtlasFailureDurationMs);
    };
    const Result<QByteArray> bytes = readPictureFile(path, kMaxAtlasJsonBytes);
    if (!bytes) {
        fail(bytes.error());
        return;
    }
    Result<AtlasContents> contents = readAtlasJson(*bytes);
    if (!contents) {
        fail(contents.error());
        return;
    }
    // A relative image name is resolved against the atlas's own folder and cleaned, so
    // "../img/s.png" next to /a/b/x.json becomes /a/img/s.png.
    const QString imagePath =
        QDir::cleanPath(QFileInfo(path).absoluteDir().filePath(contents->image));
    if (!QFileInfo(imagePath).isFile()) {
        fail(QStringLiteral("the image it names was not found: ") + imagePath);
        return;
    }
    // The scale in use is stored so that a failed image load can put it back.
    m_pendingAtlas = PendingAtlas{imagePath, std::move(contents).value(), m_imageScale};
    // The atlas describes the picture at its own size.
    m_imageScale = 1.0;
    openImageFile(imagePath);
}

bool SpriteSheetTesterScreenState::takePendingAtlas(const ImageSource& source, bool loaded) {
    // A report for any other file leaves the pending atlas in place. A matching report consumes
    // it, whether or not the load worked.
    if (!m_pendingAtlas || !source.filePath || *source.filePath != m_pendingAtlas->imagePath) {
        return false;
    }
    const PendingAtlas atlas = std::move(*m_pendingAtlas);
    m_pendingAtlas.reset();
    if (!loaded) {
        m_imageScale = atlas.scaleBefore;
        return false;
    }
    const GridParams& g = atlas.contents.grid;
    // The right edge is offset + columns × (width + spacing) − spacing, with no spacing after the
    // last cell. An offset of 0 and 4 columns of 32 with spacing 2 give 134.
    const double right = g.sheetOffsetX + double(g.columns) * (g.frameWidth + g.horizontalSpacing) -
                         g.horizontalSpacing;
    const double bottom =
        g.sheetOffsetY + double(g.rows) * (g.frameHeight + g.verticalSpacing) - g.verticalSpacing;
    // Whole-pixel edges of fractional cells may end up to a pixel past the picture.
    if (right > m_image.width() + 1.0 || bottom > m_image.height() + 1.0) {
        showMessage(QStringLiteral("The atlas's frames reach past its %1 x %2 image: opened the "
                                   "image alone")
                        .arg(m_image.width())
                        .arg(m_image.height()),
                    kAtlasFailureDurationMs);
        return false;
    }
    // The grid is applied and the cells recalculated before the sequences are built.
    m_grid = atlas.contents.grid;
    recalculateInPlace();
    std::vector<FrameSequence> sequences;
    SequenceTimings timings;
    for (const AtlasSequence& read : atlas.contents.sequences) {
        FrameSequence s;
        // Each ID is checked against the sequences built so far in this loop, so IDs made in the
        // same instant still differ.
        s.id = uniqueSequenceId(now(), sequences);
        s.name = read.name;
        s.frames = read.frames;
        if (FrameTimingList list = timingsOf(read, m_fps)) {
            timings[s.id] = std::move(list);
        }
        sequences.push_back(std::move(s));
    }
    // Any earlier active sequence is dropped. The atlas may mark one of its own sequences, by
    // index, as the active one.
    m_activeSequence.reset();
    if (atlas.contents.wholeListSequence) {
        m_activeSequence = sequences[*atlas.contents.wholeListSequence];
    }
    m_sequences = std::move(sequences);
    m_sequenceTimings = std::move(timings);
    // Preferences are saved and one undo step is recorded for the grid, sequences and timings
    // together, before views are told.
    savePreferences();
    recordChange();
    emit changed();
    // One sequence reads "1 sequence" and three read "3 sequences".
    const QString count = m_sequences.size() == 1
                              ? QStringLiteral("1 sequence")
                              : QStringLiteral("%1 sequences").arg(m_sequences.size());
    showMessage(QStringLiteral("Atlas opened: %1 x %2 grid, %3")
                    .arg(QString::number(m_grid.columns), QString::number(m_grid.rows), count));
    return true;
}

} // namespace tavrel

/*
 * Tests the batch conversion screen state without any widgets, through fake services. File dialog
 * answers are queued in the fakes before the state asks for them, and the documents folder is a
 * fresh folder inside a temporary directory. Messages, the clipboard and save requests are read
 * back from the fakes. Shared helpers put real picture files on disk, wait for the background
 * thumbnail and conversion work, and read written archives back. The tests cover the 20-image
 * selection limit, the rules for scale and dimension text, thumbnails, each run outcome, locking
 * during a run and destroying the state in the middle of a run.
 */
#include "ui/batch_conversion/batch_conversion_screen_state.h"

#include "base/file_writer.h"
#include "model/batch_zip_file.h"
#include "platform/fakes/fake_services.h"
#include "platform/fakes/log_capture.h"
#include "ui/batch_conversion/batch_screen_test_support.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

using testing::encodedPicture;
using testing::putFile;
using testing::runToEnd;
using testing::waitForThumbnails;
using testing::zipEntries;

// Message shown when a pick goes past the 20-image limit.
const QString kLimitText = QStringLiteral("Maximum 20 images allowed. Some images were not added.");

class BatchStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fakes.folders.documents = dir.filePath(QStringLiteral("Documents"));
        ASSERT_TRUE(QDir().mkpath(fakes.folders.documents));
        // The state is built last, once the fake documents folder exists.
        state = std::make_unique<BatchConversionScreenState>(fakes.services());
    }
    /// Paths that need not exist: "<dir>/<prefix><i>.png".
    QStringList names(int count, const QString& prefix) const {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            out << dir.filePath(prefix + QString::number(i) + QStringLiteral(".png"));
        }
        return out;
    }
    void pick(const QStringList& files) {
        // The fake dialog answers the next pickImages call with this list.
        fakes.fileDialogs.openFilesAnswers.push_back(files);
        state->pickImages();
    }
    QStringList documentsFiles() const {
        return QDir(fakes.folders.documents).entryList(QDir::Files);
    }

    QTemporaryDir dir;
    FakeServices fakes;
    std::unique_ptr<BatchConversionScreenState> state;
};

TEST_F(BatchStateTest, StartsEmptyWithTheScaleAt100) {
    EXPECT_TRUE(state->selectedImages().isEmpty());
    EXPECT_FALSE(state->isProcessing());
    EXPECT_EQ(state->scalePercentage(), 100.0);
    EXPECT_FALSE(state->targetWidth());
    EXPECT_FALSE(state->targetHeight());
    EXPECT_TRUE(state->useScalePercentage());
    EXPECT_FALSE(state->statusMessage());
    EXPECT_FALSE(state->specificDimensionsTicked());
}

TEST_F(BatchStateTest, PickingAddsUpToTheLimitOf20) {
    struct Case {
        int before;
        int returned;
        int after;
        bool limitMessage;
    };
    // 18 + 5 fills the last two places and warns; 15 + 5 lands exactly on 20 without a warning; 25
    // from empty keeps 20 and warns; an empty answer changes nothing.
    for (const Case c : {Case{18, 5, 20, true}, Case{15, 5, 20, false}, Case{0, 25, 20, true},
                         Case{3, 0, 3, false}}) {
        SCOPED_TRACE(::testing::Message() << c.before << " + " << c.returned);
        fakes.messages.messages.clear();
        // Each case starts from an empty selection and no messages.
        state->clearAll();
        if (c.before > 0) {
            pick(names(c.before, QStringLiteral("old")));
        }
        const QStringList returned = names(c.returned, QStringLiteral("new"));
        pick(returned);
        ASSERT_EQ(state->selectedImages().size(), c.after);
        // The first of the returned files fill the free places, in the dialog's order.
        const int added = c.after - c.before;
        EXPECT_EQ(state->selectedImages().mid(c.before), returned.mid(0, added));
        // Picking stays allowed only below 20.
        EXPECT_EQ(state->canSelectImages(), c.after < 20);
        EXPECT_EQ(fakes.messages.texts().contains(kLimitText), c.limitMessage);
        if (c.limitMessage) {
            EXPECT_EQ(fakes.messages.messages.back().durationMs, 3000);
        }
    }
    // The filter that the last dialog call was opened with.
    const FileFilter& filter = fakes.fileDialogs.openFileFilters.back();
    EXPECT_EQ(filter.label, QStringLiteral("Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)"));
    EXPECT_EQ(filter.patterns, QStringList({"*.bmp", "*.gif", "*.jpeg", "*.jpg", "*.png"}));
}

TEST_F(BatchStateTest, AFullSelectionDoesNotOpenTheDialog) {
    pick(names(20, QStringLiteral("a")));
    // The fake keeps the filter of each opening, so an unchanged count means no new dialog was
    // opened.
    const size_t asked = fakes.fileDialogs.openFileFilters.size();
    state->pickImages();
    EXPECT_EQ(fakes.fileDialogs.openFileFilters.size(), asked);
}

TEST_F(BatchStateTest, RemovingTheSecondOfThreeKeepsTheOthersInOrder) {
    const QStringList three = names(3, QStringLiteral("p"));
    pick(three);
    state->removeImage(1);
    EXPECT_EQ(state->selectedImages(), QStringList({three[0], three[2]}));
    state->removeImage(5); // no such entry: nothing happens
    EXPECT_EQ(state->selectedImages().size(), 2);
    state->clearAll();
    EXPECT_TRUE(state->selectedImages().isEmpty());
}

TEST_F(BatchStateTest, ScaleTextIsTakenOnlyFrom10To500) {
    struct Case {
        const char* text;
        double scale;
    };
    // The cases run in order, and each starts from the scale the previous one left: 5 and 600 are
    // out of range and keep 100, 33.5 is taken, letters and empty text keep it, the bounds 10 and
    // 500 are taken with spaces trimmed, and 9.99, nan and inf keep 500.
    for (const Case c : {Case{"5", 100}, Case{"600", 100}, Case{"33.5", 33.5}, Case{"abc", 33.5},
                         Case{"", 33.5}, Case{"10", 10}, Case{" 500 ", 500}, Case{"9.99", 500},
                         Case{"nan", 500}, Case{"inf", 500}}) {
        SCOPED_TRACE(c.text);
        state->submitScaleText(QString::fromUtf8(c.text));
        EXPECT_EQ(state->scalePercentage(), c.scale);
    }
}

TEST_F(BatchStateTest, AcceptedScaleClearsBothTargets) {
    state->setUseSpecificDimensions(true);
    state->submitWidthText(QStringLiteral("640"));
    state->submitHeightText(QStringLiteral("480"));
    state->submitScaleText(QStringLiteral("600")); // ignored: the targets stay
    EXPECT_EQ(state->targetWidth(), 640);
    state->submitScaleText(QStringLiteral("50"));
    EXPECT_FALSE(state->targetWidth());
    EXPECT_FALSE(state->targetHeight());
}

TEST_F(BatchStateTest, DimensionTextIsAWholeNumberFrom1To10000OrEmpty) {
    struct Case {
        const char* text;
        std::optional<int> width;
    };
    state->setUseSpecificDimensions(true);
    // Each case starts from the previous width: rejected texts keep 800, empty text clears it, and
    // 1 and 10000 are the accepted bounds.
    for (const Case c :
         {Case{"800", 800}, Case{"0", 800}, Case{"10001", 800}, Case{"abc", 800}, Case{"12.5", 800},
          Case{"-3", 800}, Case{"", std::nullopt}, Case{"1", 1}, Case{"10000", 10000}}) {
        SCOPED_TRACE(c.text);
        state->submitWidthText(QString::fromUtf8(c.text));
        EXPECT_EQ(state->targetWidth(), c.width);
    }
    state->submitHeightText(QStringLiteral("480"));
    EXPECT_EQ(state->targetHeight(), 480);
    // A null string clears the height just as empty text does.
    state->submitHeightText(QString());
    EXPECT_FALSE(state->targetHeight());
}

TEST_F(BatchStateTest, SliderClearsTheTargetsAndKeepsTheBoxTicked) {
    state->setUseSpecificDimensions(true);
    state->submitWidthText(QStringLiteral("800"));
    // Moving the slider to 250 sets the scale and drops the width target, but leaves the box
    // ticked.
    state->moveScaleSlider(250);
    EXPECT_EQ(state->scalePercentage(), 250.0);
    EXPECT_FALSE(state->targetWidth());
    EXPECT_TRUE(state->specificDimensionsTicked());
}

TEST_F(BatchStateTest, UntickingClearsBothTargetsAndTickingShowsEmptyFields) {
    state->setUseSpecificDimensions(true);
    state->submitWidthText(QStringLiteral("640"));
    state->submitHeightText(QStringLiteral("480"));
    // Unticking drops both targets, and ticking again does not bring them back.
    state->setUseSpecificDimensions(false);
    EXPECT_FALSE(state->targetWidth());
    EXPECT_FALSE(state->targetHeight());
    EXPECT_FALSE(state->specificDimensionsTicked());
    state->setUseSpecificDimensions(true);
    EXPECT_TRUE(state->specificDimensionsTicked());
    EXPECT_FALSE(state->targetWidth());
}

TEST_F(BatchStateTest, ThumbnailsAreReadSmallAndUnreadableFilesShowAnError) {
    // A 1200 by 800 JPEG is read down to 240 by 160, keeping its 3:2 shape.
    const QString big = putFile(dir, QStringLiteral("big.jpg"), encodedPicture(1200, 800, "JPEG"));
    const QString small = putFile(dir, QStringLiteral("small.png"), encodedPicture(40, 30));
    const QString text = putFile(dir, QStringLiteral("notes.png"), "no picture here");
    // big is picked twice and both entries stay, so the list holds four paths.
    pick({big, small, text, big});
    // The helper waits for the background thumbnail work before the checks.
    ASSERT_TRUE(waitForThumbnails(*state));
    using Status = BatchConversionScreenState::ThumbnailStatus;
    EXPECT_EQ(state->thumbnailStatus(big), Status::Shown);
    EXPECT_EQ(state->thumbnail(big).size(), QSize(240, 160));
    EXPECT_EQ(state->thumbnail(small).size(), QSize(40, 30)); // never enlarged
    EXPECT_EQ(state->thumbnailStatus(text), Status::Failed);
    // The unreadable file stays in the list for the run to handle.
    EXPECT_EQ(state->selectedImages().size(), 4);
}

TEST_F(BatchStateTest, RunSavesTheZipWhereTheDialogSays) {
    // A readable PNG, a text file under a PNG name, and a JPEG whose name holds a second dot.
    const QStringList files = {
        putFile(dir, QStringLiteral("walk.png"), encodedPicture(64, 32)),
        putFile(dir, QStringLiteral("notes.png"), "no picture here"),
        putFile(dir, QStringLiteral("hero.final.jpeg"), encodedPicture(40, 20, "JPEG")),
    };
    pick(files);
    // 50 % halves each picture: 64 by 32 becomes 32 by 16, and 40 by 20 becomes 20 by 10.
    state->moveScaleSlider(50);
    const QString chosen = dir.filePath(QStringLiteral("out/converted.zip"));
    // The save dialog will answer with a path in a subfolder that does not exist yet in the
    // temporary directory.
    fakes.fileDialogs.saveFileAnswers.push_back(chosen);

    QStringList statuses;
    // Records each status text once, skipping repeats of the one before, so the order of distinct
    // statuses can be compared.
    QObject::connect(state.get(), &BatchConversionScreenState::changed, [&] {
        if (state->statusMessage() &&
            (statuses.isEmpty() || statuses.back() != *state->statusMessage())) {
            statuses << *state->statusMessage();
        }
    });
    ASSERT_TRUE(runToEnd(*state));

    // The picture left out is named, with why.
    EXPECT_EQ(statuses, QStringList({"Processing 3 images...", "Processed 1/3 images...",
                                     "Processed 2/3 images...",
                                     "Successfully converted 2 images and saved to: " + chosen +
                                         "\nSkipped 1 image:\n"
                                         "notes.png: no picture could be read from it"}));
    EXPECT_FALSE(state->isProcessing());
    EXPECT_EQ(state->runOutcome(), BatchConversionScreenState::RunOutcome::Saved);
    // The run saved the file but reports that one image was skipped.
    EXPECT_TRUE(state->runSkippedImages());
    const auto& request = fakes.fileDialogs.saveRequests.back();
    EXPECT_EQ(request.title, QStringLiteral("Save ZIP File"));
    EXPECT_TRUE(request.suggestedName.startsWith(QStringLiteral("batch_converted_")));
    EXPECT_TRUE(request.suggestedName.endsWith(QStringLiteral(".zip")));
    // The save dialog opens in the documents folder with a name that starts with batch_converted_
    // and ends in .zip.
    EXPECT_EQ(request.startFolder, fakes.folders.documents);
    EXPECT_EQ(request.filter.patterns, QStringList({"*.zip"}));
    // The archive is where the user saved it and nowhere else; entries hold PNG and say so.
    EXPECT_TRUE(documentsFiles().isEmpty());
    const auto entries = zipEntries(*readWholeFile(chosen));
    ASSERT_EQ(entries.size(), 2u);
    // Each entry is named after its source with the last suffix replaced by _resized.png, so
    // hero.final.jpeg becomes hero.final_resized.png.
    EXPECT_EQ(entries[0].first, QStringLiteral("walk_resized.png"));
    EXPECT_EQ(QImage::fromData(entries[0].second, "PNG").size(), QSize(32, 16));
    EXPECT_EQ(entries[1].first, QStringLiteral("hero.final_resized.png"));
    EXPECT_EQ(QImage::fromData(entries[1].second, "PNG").size(), QSize(20, 10));
    // The selection stays for another run.
    EXPECT_EQ(state->selectedImages(), files);

    const Message& saved = fakes.messages.messages.back();
    EXPECT_EQ(saved.text, "ZIP file saved: " + chosen);
    EXPECT_EQ(saved.actionLabel, QStringLiteral("Copy Path"));
    // Running the message's action copies the saved path to the fake clipboard.
    saved.action();
    EXPECT_EQ(fakes.clipboard.content, chosen);
}

TEST_F(BatchStateTest, SavingUnderTheProposedNameKeepsTheFileThere) {
    pick({putFile(dir, QStringLiteral("a.png"), encodedPicture(8, 8))});
    // The dialog is answered with the name and folder it proposed.
    const QString proposed = *batchZipCopyPath(fakes.folders.documents, fakes.clock.now());
    fakes.fileDialogs.saveFileAnswers.push_back(proposed);
    ASSERT_TRUE(runToEnd(*state));
    EXPECT_EQ(fakes.fileDialogs.saveRequests.back().suggestedName, QFileInfo(proposed).fileName());
    ASSERT_EQ(documentsFiles().size(), 1);
    EXPECT_EQ(state->runOutcome(), BatchConversionScreenState::RunOutcome::Saved);
    EXPECT_EQ(
        zipEntries(*readWholeFile(QDir(fakes.folders.documents).filePath(documentsFiles().first())))
            .size(),
        1u);
}

TEST_F(BatchStateTest, CancelledSaveLeavesNothingBehind) {
    pick({putFile(dir, QStringLiteral("a.png"), encodedPicture(8, 8))});
    ASSERT_TRUE(runToEnd(*state)); // no answer queued: the dialog is cancelled
    EXPECT_EQ(state->statusMessage(),
              QStringLiteral("Conversion completed but file save was cancelled."));
    EXPECT_EQ(state->runOutcome(), BatchConversionScreenState::RunOutcome::Cancelled);
    EXPECT_FALSE(state->isProcessing());
    EXPECT_TRUE(documentsFiles().isEmpty());
    // A cancelled save shows no message at all.
    EXPECT_TRUE(fakes.messages.messages.empty());
}

TEST_F(BatchStateTest, NothingConvertedFailsWithoutAFileAndNamesEachPicture) {
    // A text file and a PNG cut down to its first 40 bytes; neither can be converted.
    pick({putFile(dir, QStringLiteral("notes.png"), "no picture here"),
          putFile(dir, QStringLiteral("cut.png"), encodedPicture(8, 8).left(40))});
    ASSERT_TRUE(runToEnd(*state));
    EXPECT_EQ(state->runOutcome(), BatchConversionScreenState::RunOutcome::Failed);
    const QStringList lines = state->statusMessage()->split(QLatin1Char('\n'));
    // Four lines: the error, the heading with the count, then one line for each skipped picture in
    // pick order.
    ASSERT_EQ(lines.size(), 4) << state->statusMessage()->toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Error: None of the images could be converted"));
    EXPECT_EQ(lines[1], QStringLiteral("Skipped 2 images:"));
    EXPECT_EQ(lines[2], QStringLiteral("notes.png: no picture could be read from it"));
    // Only the name is fixed for the cut file; the reason after it is not checked.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("cut.png: "))) << lines[3].toStdString();
    EXPECT_TRUE(documentsFiles().isEmpty());
    // With nothing converted, the save dialog is not opened.
    EXPECT_TRUE(fakes.fileDialogs.saveRequests.empty());
}

TEST_F(BatchStateTest, FailuresEndTheRunWithTheErrorInRed) {
    pick({putFile(dir, QStringLiteral("a.png"), encodedPicture(8, 8))});
    // No documents folder.
    fakes.folders.documents.clear();
    // Without a documents folder the run fails: the status and a message both carry the error, and
    // the message has its own background colour.
    ASSERT_TRUE(runToEnd(*state));
    EXPECT_EQ(state->statusMessage(), QStringLiteral("Error: No documents folder"));
    ASSERT_FALSE(fakes.messages.messages.empty());
    EXPECT_EQ(fakes.messages.last(),
              QStringLiteral("Error processing images: No documents folder"));
    EXPECT_EQ(fakes.messages.messages.back().background, QColor::fromRgba(0xFFF44336));
    EXPECT_FALSE(state->isProcessing());

    // A chosen path that cannot be written (a folder stands there).
    fakes.folders.documents = dir.filePath(QStringLiteral("Documents"));
    const QString blocked = dir.filePath(QStringLiteral("blocked.zip"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    fakes.fileDialogs.saveFileAnswers.push_back(blocked);
    ASSERT_TRUE(runToEnd(*state));
    EXPECT_TRUE(state->statusMessage()->startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(state->runOutcome(), BatchConversionScreenState::RunOutcome::Failed);
    EXPECT_TRUE(fakes.messages.last().startsWith(QStringLiteral("Error processing images: ")));
    // The folder standing in the way is left as it was.
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // The converted pictures are not lost: the status says where the ZIP file still is.
    ASSERT_EQ(documentsFiles().size(), 1);
    // The copy left in the documents folder is the path the status ends with.
    const QString kept = QDir(fakes.folders.documents).filePath(documentsFiles().first());
    EXPECT_TRUE(
        state->statusMessage()->endsWith(QStringLiteral("\nThe ZIP file is still at: ") + kept))
        << state->statusMessage()->toStdString();
}

TEST_F(BatchStateTest, TheSelectionIsLockedDuringARun) {
    const QStringList files = {putFile(dir, QStringLiteral("a.png"), encodedPicture(8, 8)),
                               putFile(dir, QStringLiteral("b.png"), encodedPicture(8, 8))};
    pick(files);
    // Counts runFinished emissions so the test can wait for the run and check that it ends once.
    QSignalSpy finished(state.get(), &BatchConversionScreenState::runFinished);
    // The run goes on in the background, so right after the call it is still processing.
    state->processImages();
    ASSERT_TRUE(state->isProcessing());
    EXPECT_EQ(state->statusMessage(), QStringLiteral("Processing 2 images..."));
    EXPECT_FALSE(state->canSelectImages());
    const size_t asked = fakes.fileDialogs.openFileFilters.size();
    // A queued answer that the dialog would take if it opened; the unchanged filter count below
    // shows it did not.
    fakes.fileDialogs.openFilesAnswers.push_back(names(2, QStringLiteral("late")));
    state->pickImages();
    state->removeImage(0);
    state->clearAll();
    state->processImages(); // a second run does not start
    EXPECT_EQ(state->selectedImages(), files);
    EXPECT_EQ(fakes.fileDialogs.openFileFilters.size(), asked);

    // Waits up to 30 seconds for the run; with no save answer queued, it ends as cancelled.
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(state->isProcessing());
    EXPECT_EQ(state->statusMessage(),
              QStringLiteral("Conversion completed but file save was cancelled."));
    // Once the run is over, the selection can be edited again.
    state->removeImage(0);
    EXPECT_EQ(state->selectedImages(), QStringList({files[1]}));
}

TEST_F(BatchStateTest, LeavingDuringARunCancelsItWithoutWritingAnything) {
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        files << putFile(dir, QStringLiteral("p%1.png").arg(i), encodedPicture(400, 400));
    }
    pick(files);
    state->processImages();
    state.reset();
    // Whatever the workers still post finds no state; give them time to finish.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(documentsFiles().isEmpty());
    EXPECT_TRUE(fakes.fileDialogs.saveRequests.empty());
}

TEST_F(BatchStateTest, WithoutFileDialogsPickingSaysSo) {
    Services services = fakes.services();
    // With services that have no file dialog, picking shows an error message instead of asking.
    services.fileDialogs = nullptr;
    BatchConversionScreenState bare(services);
    bare.pickImages();
    EXPECT_EQ(fakes.messages.last(),
              QStringLiteral("Failed to select images: no file dialog is available"));
}

TEST_F(BatchStateTest, AnEmptySelectionDoesNotRun) {
    // With nothing selected, the call neither starts a run nor sets a status.
    state->processImages();
    EXPECT_FALSE(state->isProcessing());
    EXPECT_FALSE(state->statusMessage());
}

} // namespace
} // namespace tavrel

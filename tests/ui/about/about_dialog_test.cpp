/*
 * Checks the about dialog through a fixture that builds it from fake services, with content made
 * from the fake clock's time, and finds its parts by object name. The tests cover the texts and
 * the logo, what is left when assets are missing, the donation box under a dark palette, the
 * donate button's two outcomes, the Enter key right after opening, and opening and closing the
 * dialog from the sprite sheet tester screen. The fixture saves the application palette when it is
 * built and puts it back in TearDown, after the dialog is destroyed.
 */
#include "ui/about/about_dialog.h"

#include "base/build_info.h"
#include "platform/fakes/fake_services.h"
#include "platform/fakes/log_capture.h"
#include "ui/common/theme.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_test_support.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

// Asset key the dialog loads the QR picture from; tests that want the QR code put PNG bytes under
// it in the fake assets.
const QString kQrKey = QStringLiteral("Tavrel Do-qrcode.png");

class AboutDialogTest : public ::testing::Test {
protected:
    FakeServices fakes;
    QPalette palette = QApplication::palette();
    std::unique_ptr<AboutDialog> dialog;

    void TearDown() override {
        dialog.reset();
        QApplication::setPalette(palette);
    }
    void open() {
        // The content is built from the fake clock's current time, so a test that sets
        // fakes.clock.current controls the year in the rights line.
        dialog = std::make_unique<AboutDialog>(AboutDialog::buildContent(fakes.clock.now()),
                                               fakes.services());
        dialog->show();
    }
    QLabel* label(const char* name) {
        return dialog->findChild<QLabel*>(QString::fromLatin1(name));
    }
    // Polishing first applies the style and palette, so the colour read is the one the label
    // paints with rather than a default.
    static QColor textColour(QLabel* l) {
        l->ensurePolished();
        return l->palette().color(l->foregroundRole());
    }
};

TEST_F(AboutDialogTest, ShowsTheBuildsVersionRightsAndContact) {
    fakes.assets.files.insert("logo.png", testing::pngBytes(300, 150));
    // Sets the fake clock so that the rights line below must carry the year of this time.
    fakes.clock.current = TimePoint(
        std::chrono::milliseconds(QDateTime(QDate(2031, 6, 15), QTime(12, 0)).toMSecsSinceEpoch()));
    open();
    EXPECT_EQ(dialog->windowTitle(), "About");
    ASSERT_NE(label("aboutLogo"), nullptr);
    // Fitted into the 100 x 100 square.
    EXPECT_EQ(label("aboutLogo")->pixmap().size(), QSize(100, 50));
    EXPECT_EQ(label("aboutName")->text(), "Tavrel");
    EXPECT_EQ(label("aboutVersion")->text(), QStringLiteral("Version ") + build::version);
    EXPECT_EQ(label("aboutRights")->text(),
              QStringLiteral("© 2031 %1. All rights reserved.").arg(build::rightsHolder));
    EXPECT_EQ(label("aboutContact")->text(), QStringLiteral("Contact: ") + build::contactEmail);
}

TEST_F(AboutDialogTest, WithoutTheQrAssetTheBoxHoldsTheTextsAndTheButton) {
    // No asset is inserted, so both the QR code and the logo fail to load, and the capture checks
    // that each failure is logged.
    LogCapture log;
    open();
    EXPECT_TRUE(log.contains("Failed to load QR code: "));
    EXPECT_TRUE(log.contains("Failed to load logo: "));
    EXPECT_EQ(label("aboutLogo"), nullptr);
    EXPECT_EQ(label("qrCode"), nullptr);
    EXPECT_EQ(label("qrCaption"), nullptr);
    EXPECT_NE(label("donationHeading"), nullptr);
    EXPECT_NE(label("donationAppeal"), nullptr);
    EXPECT_TRUE(dialog->donateButton()->isVisible());
}

TEST_F(AboutDialogTest, InTheDarkThemeTheBoxStaysLightWithBlackTexts) {
    // A 116-pixel square QR picture, which is shown at 200 by 200 below.
    fakes.assets.files.insert(kQrKey, testing::pngBytes(116, 116, Qt::black));
    QApplication::setPalette(buildPalette(Swatch::Blue, true));
    open();
    ASSERT_NE(label("qrCode"), nullptr);
    EXPECT_EQ(label("qrCode")->pixmap().size(), QSize(200, 200));
    ASSERT_NE(label("qrCaption"), nullptr);
    EXPECT_EQ(label("qrCaption")->text(), "Scan QR Code to Donate");
    for (const char* name : {"donationHeading", "donationAppeal", "qrCaption"}) {
        EXPECT_EQ(textColour(label(name)), QColor(Qt::black)) << name;
    }
    // Grabbing the box renders it; a pixel four rows down at the middle gives its background fill,
    // which stays light under the dark palette.
    const QImage box = dialog->donationBox()->grab().toImage();
    EXPECT_EQ(box.pixelColor(box.width() / 2, 4).rgb(), QColor(0xE3, 0xF2, 0xFD).rgb());
    // The dialog's own texts follow the dark theme.
    EXPECT_GT(textColour(label("aboutName")).lightness(), 128);
}

TEST_F(AboutDialogTest, DonateOpensThePageOrSaysItCouldNotAndStaysOpen) {
    open();
    // While the fake launcher can open links, one click opens the donation URL and shows no
    // message.
    dialog->donateButton()->click();
    ASSERT_EQ(fakes.urlLauncher.opened.size(), 1);
    EXPECT_EQ(fakes.urlLauncher.opened.first(), QUrl(QString::fromUtf8(build::donationUrl)));
    EXPECT_TRUE(fakes.messages.messages.empty());

    // Now the launcher reports the link as not openable, so the second click shows a two-second
    // message instead and the dialog stays shown.
    fakes.urlLauncher.openable = false;
    dialog->donateButton()->click();
    EXPECT_EQ(fakes.urlLauncher.opened.size(), 1); // asked first, never opened
    ASSERT_EQ(fakes.messages.messages.size(), 1u);
    EXPECT_EQ(fakes.messages.last(), "Could not open donation link");
    EXPECT_EQ(fakes.messages.messages.back().durationMs, 2000);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(AboutDialogTest, EnterRightAfterOpeningClosesItWithoutOpeningTheDonationPage) {
    open();
    dialog->activateWindow();
    // QApplication::focusWidget is read only after the window is active, so Return goes to
    // whatever widget the dialog focused first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(fakes.urlLauncher.opened.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(AboutDialogTest, TheSpriteSheetTesterOpensItForTheYearOfItsClock) {
    fakes.assets.files.insert("AssetManifest.json", testing::manifest({}));
    SpriteSheetTesterScreen screen(fakes.services(), [] {});
    screen.show();
    screen.showAboutDialog();
    auto* shown = screen.window()->findChild<AboutDialog*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    // The expected year is worked out from the same fake clock time, so the check holds whatever
    // the clock reads.
    const int year =
        QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           fakes.clock.now().time_since_epoch())
                                           .count())
            .date()
            .year();
    EXPECT_TRUE(shown->findChild<QLabel*>("aboutRights")
                    ->text()
                    .startsWith(QStringLiteral("© %1 ").arg(year)));
    // A click outside closes it, and the button under the click does nothing.
    QPointer<AboutDialog> guard(shown);
    // A click on the screen's about button, outside the dialog, closes it; the deletion is
    // deferred, so pending DeferredDelete events are run before the guard is checked.
    QTest::mouseClick(screen.aboutButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(screen.window()->findChild<AboutDialog*>(), nullptr);
}

} // namespace
} // namespace tavrel

#pragma once

#include "base/time_format.h"
#include "platform/services.h"
#include "ui/common/scrolling_dialog.h"

#include <QPixmap>
#include <QUrl>

#include <optional>

class QFrame;
class QPushButton;

namespace tavrel {

class AssetBundle;

/// Reads the asset "Tavrel Do-qrcode.png". On failure writes "Failed to load QR code: " and
/// the error to the log and gives nothing.
std::optional<QPixmap> loadQRCodeImage(const AssetBundle* assets);

/// The "About" dialog: logo, name, maker, version and rights lines, contact, and the
/// donation box with the QR code and the donate button.
class AboutDialog : public ScrollingDialog {
    Q_OBJECT
public:
    /// The values that come from the build, and the year the dialog is opened in.
    struct Content {
        QString version;
        QString rightsHolder;
        QString contactEmail;
        QUrl donationUrl;
        int year = 0;
    };
    /// The build's values, with the local year of the moment the dialog is opened.
    static Content buildContent(TimePoint openedAt);

    AboutDialog(const Content& content, Services services, QWidget* parent = nullptr);

    /// "Donate via PayPal": opens the donation page in the browser, or says it could not.
    /// The dialog stays open either way.
    void donate();

    QFrame* donationBox() const { return m_donationBox; }
    QPushButton* donateButton() const { return m_donate; }

private:
    QWidget* buildDonationBox(bool dark);

    Content m_content;
    Services m_services;
    QFrame* m_donationBox = nullptr;
    QPushButton* m_donate = nullptr;
};

} // namespace tavrel

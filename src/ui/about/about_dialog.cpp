#include "ui/about/about_dialog.h"

#include "base/build_info.h"
#include "base/log.h"
#include "imaging/image_decoder.h"
#include "platform/asset_bundle.h"
#include "platform/message_sink.h"
#include "platform/url_launcher.h"
#include "ui/common/material_icon.h"
#include "ui/common/theme.h"
#include "ui/common/title_bar.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

constexpr int kLogoSide = 100;
constexpr int kQrSide = 200;
constexpr int kCornerRadius = 8;
constexpr int kLinkFailureMs = 2000;
const QString kQrKey = QStringLiteral("Tavrel Do-qrcode.png");

// Every text line shares these settings: centred, wrapped, and plain text, so characters such as
// '<' in a version or address are shown literally rather than read as markup.
QLabel* textLine(const QString& text, int pixelSize, QWidget* parent, bool bold = false,
                 bool italic = false) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

/// The logo fitted into a 100 x 100 square, with rounded corners.
QPixmap roundedLogo(const QImage& logo) {
    // The logo fits within the square and keeps its proportions, so a 300 x 150 logo becomes 100 x
    // 50. The pixmap takes that fitted size, not the full square, so no transparent bands are
    // added.
    const QImage fitted =
        logo.scaled(kLogoSide, kLogoSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap out(fitted.size());
    // The transparent fill lets the cut-off corners show the dialog behind.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(fitted.size())), kCornerRadius, kCornerRadius);
    // The clip is set before drawing, so the image corners are cut at radius 8, with antialiased
    // edges.
    p.setClipPath(clip);
    p.drawImage(0, 0, fitted);
    return out;
}

} // namespace

// Each failing step (no bundle, unreadable key, undecodable bytes) logs a warning and returns
// nullopt, so the caller can just leave the QR area out.
std::optional<QPixmap> loadQRCodeImage(const AssetBundle* assets) {
    const auto fail = [](const QString& error) {
        qCWarning(lcTavrel).noquote() << QStringLiteral("Failed to load QR code: ") + error;
        return std::nullopt;
    };
    if (assets == nullptr) {
        return fail(QStringLiteral("no asset bundle"));
    }
    const auto bytes = assets->read(kQrKey);
    if (!bytes) {
        return fail(bytes.error());
    }
    const auto image = decodeImage(*bytes);
    if (!image) {
        return fail(image.error());
    }
    // Sharp modules: the code is drawn with whole pixels.
    return QPixmap::fromImage(
        image->scaled(kQrSide, kQrSide, Qt::KeepAspectRatio, Qt::FastTransformation));
}

// The year follows the local time zone, so an instant close to New Year can give different years
// on machines in different zones.
AboutDialog::Content AboutDialog::buildContent(TimePoint openedAt) {
    Content c;
    c.version = QString::fromUtf8(build::version);
    c.rightsHolder = QString::fromUtf8(build::rightsHolder);
    c.contactEmail = QString::fromUtf8(build::contactEmail);
    c.donationUrl = QUrl(QString::fromUtf8(build::donationUrl));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(openedAt.time_since_epoch());
    c.year = QDateTime::fromMSecsSinceEpoch(ms.count()).date().year();
    return c;
}

AboutDialog::AboutDialog(const Content& content, Services services, QWidget* parent)
    : ScrollingDialog(QStringLiteral("About"), QSize(480, 760), QMargins(16, 16, 16, 12), parent),
      m_content(content), m_services(services) {
    setObjectName(QStringLiteral("aboutDialog"));
    // The theme is sampled once here and baked into the donation box's stylesheet text, so a later
    // palette change does not update those colours.
    const bool dark = isDarkPalette(palette());

    QWidget* body = this->body();
    body->setObjectName(QStringLiteral("aboutBody"));
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(8, 8, 8, 8);
    lines->setSpacing(8);

    // The logo is optional; without it the column starts at the name.
    if (const auto logo = loadLogoImage(services.assets, kLogoSide)) {
        auto* picture = new QLabel(body);
        picture->setObjectName(QStringLiteral("aboutLogo"));
        picture->setPixmap(roundedLogo(logo->toImage()));
        picture->setAlignment(Qt::AlignHCenter);
        lines->addWidget(picture);
    }
    auto* name = textLine(QStringLiteral("Tavrel"), 20, body, true);
    name->setObjectName(QStringLiteral("aboutName"));
    lines->addWidget(name);
    lines->addWidget(textLine(QStringLiteral("by Corvane works"), 16, body, false, true));
    lines->addWidget(textLine(
        QStringLiteral("A powerful tool for testing and exporting sprite sheet animations."), 14,
        body));
    auto* version = textLine(QStringLiteral("Version ") + content.version, 12, body);
    version->setObjectName(QStringLiteral("aboutVersion"));
    lines->addWidget(version);
    auto* rights = textLine(
        QStringLiteral("© %1 %2. All rights reserved.").arg(content.year).arg(content.rightsHolder),
        12, body);
    rights->setObjectName(QStringLiteral("aboutRights"));
    lines->addWidget(rights);
    auto* contact =
        textLine(QStringLiteral("Contact: ") + content.contactEmail, 12, body, false, true);
    contact->setObjectName(QStringLiteral("aboutContact"));
    // Selectable so the address can be copied; it is not a clickable link.
    contact->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines->addWidget(contact);
    lines->addSpacing(8);
    // buildDonationBox reads m_services, so it must run after the initialiser list has set it.
    lines->addWidget(buildDonationBox(dark));
    lines->addStretch(1);
    addCloseButton();
}

QWidget* AboutDialog::buildDonationBox(bool dark) {
    // Created without a parent; adding it to the body layout in the constructor gives it one.
    m_donationBox = new QFrame;
    m_donationBox->setObjectName(QStringLiteral("donationBox"));
    // The box stays light in both themes, so its texts are black in the dark one.
    const QString text =
        dark ? QStringLiteral("#000000") : palette().color(QPalette::WindowText).name();
    // The rules are scoped by object name, so they reach only the box, its labels and the QR
    // frame, not the rest of the dialog.
    m_donationBox->setStyleSheet(
        QStringLiteral("#donationBox { background: #E3F2FD; border: 1px solid #90CAF9; "
                       "border-radius: 8px; }"
                       "#donationBox QLabel { color: %1; }"
                       "#qrBox { background: white; border-radius: 8px; }")
            .arg(text));
    auto* column = new QVBoxLayout(m_donationBox);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto* heading = textLine(QStringLiteral("Support Tavrel"), 16, m_donationBox, true);
    heading->setObjectName(QStringLiteral("donationHeading"));
    column->addWidget(heading);
    auto* appeal = textLine(
        QStringLiteral("Tavrel is developed by a small independent developer. If you find this "
                       "tool helpful, please consider making a donation to support continued "
                       "development and improvements. Every contribution helps!"),
        12, m_donationBox);
    appeal->setObjectName(QStringLiteral("donationAppeal"));
    column->addWidget(appeal);

    // Without a QR image, both the white frame and its caption are left out; the button still
    // appears.
    if (const auto qr = loadQRCodeImage(m_services.assets)) {
        auto* qrBox = new QFrame(m_donationBox);
        qrBox->setObjectName(QStringLiteral("qrBox"));
        auto* qrLayout = new QVBoxLayout(qrBox);
        qrLayout->setContentsMargins(8, 8, 8, 8);
        auto* picture = new QLabel(qrBox);
        picture->setObjectName(QStringLiteral("qrCode"));
        picture->setPixmap(*qr);
        // The fixed size makes the layout reserve the full square even when the scaled code is
        // narrower.
        picture->setFixedSize(kQrSide, kQrSide);
        picture->setAlignment(Qt::AlignCenter);
        qrLayout->addWidget(picture);
        column->addWidget(qrBox, 0, Qt::AlignHCenter);
        auto* scan = textLine(QStringLiteral("Scan QR Code to Donate"), 12, m_donationBox);
        scan->setObjectName(QStringLiteral("qrCaption"));
        QFont medium = scan->font();
        medium.setWeight(QFont::Medium);
        scan->setFont(medium);
        column->addWidget(scan);
    }

    m_donate = new QPushButton(materialIcon(QStringLiteral("favorite"), Qt::white, 18),
                               QStringLiteral("Donate via PayPal"), m_donationBox);
    m_donate->setObjectName(QStringLiteral("donateButton"));
    m_donate->setCursor(Qt::PointingHandCursor);
    m_donate->setStyleSheet(QStringLiteral("QPushButton { background: #F44336; color: white; "
                                           "border-radius: 6px; padding: 8px 18px; "
                                           "font-weight: bold; }"));
    // The connection is tied to this dialog, so it is removed when the dialog is destroyed.
    connect(m_donate, &QPushButton::clicked, this, &AboutDialog::donate);
    column->addWidget(m_donate, 0, Qt::AlignHCenter);
    return m_donationBox;
}

// Calls canOpen before open and stops at the first failure. A missing launcher, a refused link and
// a failed open all end in the same message. With no message sink, the failure passes silently.
void AboutDialog::donate() {
    UrlLauncher* launcher = m_services.urlLauncher;
    if (launcher != nullptr && launcher->canOpen(m_content.donationUrl) &&
        launcher->open(m_content.donationUrl)) {
        return;
    }
    if (m_services.messages != nullptr) {
        Message m;
        m.text = QStringLiteral("Could not open donation link");
        m.durationMs = kLinkFailureMs;
        m_services.messages->show(m);
    }
}

} // namespace tavrel

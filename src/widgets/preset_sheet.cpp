/*
 * Builds a frameless popup dialog that lists presets as rows in a vertical scroll area. Each row's
 * load or delete request is sent on as the sheet's own signal, and then the sheet accepts and
 * closes. Showing the sheet places it along the bottom of the parent's window and lays a
 * translucent scrim over that window. Hiding the sheet or destroying it deletes the scrim.
 */
#include "widgets/preset_sheet.h"

#include "widgets/preset_sheet_row.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace tavrel {

namespace {

/// The shade laid over the window while the sheet is open, so the page reads as behind it.
class Scrim : public QWidget {
public:
    // The scrim is a child of the window and takes the window's rect once, when it is built;
    // nothing shown here resizes it afterwards.
    explicit Scrim(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("presetSheetScrim"));
        setGeometry(window->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Black at PresetSheet::kScrimAlpha opacity, so the page stays visible under the scrim.
        painter.fillRect(rect(), QColor(0, 0, 0, PresetSheet::kScrimAlpha));
    }
};

} // namespace

// A Qt::Popup closes when the user clicks outside it, which is how the sheet is dismissed.
PresetSheet::PresetSheet(const std::vector<SpriteSheetPreset>& presets, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
    // A popup closes at a click outside it, which is how a sheet is dismissed; that click
    // does nothing else.
    setAttribute(Qt::WA_NoMouseReplay);
    setObjectName(QStringLiteral("presetSheet"));
    setWindowTitle(QStringLiteral("Load Preset"));
    setModal(true);
    setStyleSheet(QStringLiteral("#presetSheet { border-top-left-radius: 12px; "
                                 "border-top-right-radius: 12px; }"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 16);
    auto* heading = new QLabel(QStringLiteral("Load Preset"), this);
    heading->setObjectName(QStringLiteral("presetSheetHeading"));
    QFont headingFont = heading->font();
    headingFont.setPointSize(18);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setContentsMargins(16, 0, 16, 8);
    column->addWidget(heading);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Rows appear in the order of the presets vector, and m_rows keeps the same order for rowCount
    // and row(index).
    for (const auto& preset : presets) {
        auto* row = new PresetSheetRow(preset, list);
        // The sheet holds its own copy of each preset, so the workspace may change its list
        // while the request is being handled.
        connect(row, &PresetSheetRow::loadRequested, this, [this, row] {
            const SpriteSheetPreset chosen = row->preset();
            // The signal is emitted before accept(), so listeners run while the sheet is still
            // open.
            emit loadRequested(chosen);
            accept();
        });
        connect(row, &PresetSheetRow::deleteRequested, this, [this, row] {
            const QString id = row->preset().id;
            emit deleteRequested(id);
            accept();
        });
        rows->addWidget(row);
        m_rows.push_back(row);
    }
    // The stretch keeps a short list packed at the top instead of spread over the scroll area.
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

void PresetSheet::showEvent(QShowEvent* event) {
    // The sheet is placed before the base class shows it, so it never appears at its default
    // position first.
    placeAtBottom();
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    // The scrim is created only when the sheet has a host window and no scrim exists yet.
    if (host != nullptr && m_scrim == nullptr) {
        m_scrim = new Scrim(host);
        m_scrim->raise();
        m_scrim->show();
    }
    QDialog::showEvent(event);
}

void PresetSheet::hideEvent(QHideEvent* event) {
    delete m_scrim;
    QDialog::hideEvent(event);
}

PresetSheet::~PresetSheet() {
    delete m_scrim;
}

void PresetSheet::placeAtBottom() {
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    if (!host) {
        return;
    }
    const QRect area = host->geometry();
    const int rowsHeight = sizeHint().height();
    // The sheet's height is its size hint, at least 160 and at most two thirds of the window's
    // height. In a 600-pixel window, a hint of 100 gives 160 and a hint of 500 is capped at 400.
    // The cap is applied last, so in a 180-pixel window the height is 120, even below 160.
    const int height = std::min(std::max(rowsHeight, 160), area.height() * 2 / 3);
    // The sheet spans the window's full width, and its bottom edge lines up with the window's
    // bottom.
    setGeometry(area.x(), area.y() + area.height() - height, area.width(), height);
}

} // namespace tavrel

#include "ui/sprite_sheet_tester/preset_sheet.h"

#include "ui/sprite_sheet_tester/preset_sheet_row.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace tavrel {

namespace {

/// The shade laid over the window while the sheet is open: the page reads as behind the
/// sheet, and a click on it closes the sheet instead of reaching the page.
class Scrim : public QWidget {
public:
    Scrim(QWidget* window, PresetSheet* sheet) : QWidget(window), m_sheet(sheet) {
        setObjectName(QStringLiteral("presetSheetScrim"));
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The shade keeps covering the whole window when it is resized.
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, PresetSheet::kScrimAlpha));
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (m_sheet != nullptr) {
            m_sheet->reject();
        }
    }

private:
    QPointer<PresetSheet> m_sheet;
};

} // namespace

PresetSheet::PresetSheet(const std::vector<SpriteSheetPreset>& presets, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    // Not modal to the window system: the shade over the window takes every click on the
    // page, which closes the sheet, and the sheet holds the keyboard while it is open.
    setObjectName(QStringLiteral("presetSheet"));
    setWindowTitle(QStringLiteral("Load Preset"));
    // A raised surface with an edge, so the sheet stands apart from the shaded page in the
    // dark theme too.
    setStyleSheet(
        QStringLiteral("#presetSheet { background: palette(base); "
                       "border-top: 1px solid palette(midlight); "
                       "border-top-left-radius: 12px; border-top-right-radius: 12px; }"
                       "#presetSheet QScrollArea, #presetList { background: transparent; }"));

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
    list->setObjectName(QStringLiteral("presetList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const auto& preset : presets) {
        auto* row = new PresetSheetRow(preset, list);
        // The sheet holds its own copy of each preset, so the sprite sheet tester may change its
        // list while the request is being handled.
        connect(row, &PresetSheetRow::loadRequested, this, [this, row] {
            const SpriteSheetPreset chosen = row->preset();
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
    rows->addStretch(1);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
}

void PresetSheet::open() {
    // Shown without window modality, which would keep the shade's clicks from arriving.
    setResult(0);
    show();
}

void PresetSheet::showEvent(QShowEvent* event) {
    placeAtBottom();
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    if (host != nullptr && m_scrim == nullptr) {
        m_scrim = new Scrim(host, this);
        m_scrim->raise();
        m_scrim->show();
    }
    QDialog::showEvent(event);
    activateWindow();
}

void PresetSheet::hideEvent(QHideEvent* event) {
    // Later: the sheet may be closing from inside the shade's own click.
    if (m_scrim != nullptr) {
        m_scrim->hide();
        m_scrim->deleteLater();
        m_scrim = nullptr;
    }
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
    const int height = std::min(std::max(rowsHeight, 160), area.height() * 2 / 3);
    setGeometry(area.x(), area.y() + area.height() - height, area.width(), height);
}

} // namespace tavrel

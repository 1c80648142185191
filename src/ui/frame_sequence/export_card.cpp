/*
 * Builds the export card: Save to File and Copy All in the header, three option check boxes, a
 * button that saves the selected frame, a button that exports the animation, and a fixed-height
 * ExportTextView. Every control forwards its action straight to the shared
 * FrameSequenceScreenState. refresh pulls the option flags, the selected frame and the export
 * format back out of the state's inputs. The export text follows only the state's
 * exportTextChanged signal. The constructor runs both once, so the card starts in step with the
 * state.
 */
#include "ui/frame_sequence/export_card.h"

#include "model/export_formats.h"
#include "ui/common/material_icon.h"
#include "ui/frame_sequence/export_text_view.h"
#include "ui/frame_sequence/frame_sequence_screen_state.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tavrel {

namespace {
const QColor kBlue = QColor::fromRgba(0xFF2196F3);
/// The export text box scrolls within this height; the text of a large sheet runs to
/// hundreds of thousands of lines.
constexpr int kTextBoxHeight = 360;
} // namespace

ExportCard::ExportCard(FrameSequenceScreenState& state, QWidget* parent)
    : CardFrame(QStringLiteral("exportCard"), Look::Outlined, parent), m_state(state) {
    auto* column = addColumn(12);
    QHBoxLayout* header =
        addHeaderRow(column, QStringLiteral("Export Measurements"), HeadingSize::points(18));
    m_saveToFile = new QPushButton(materialIcon(QStringLiteral("save"), kBlue, 18),
                                   QStringLiteral("Save to File"), this);
    m_saveToFile->setObjectName(QStringLiteral("saveToFileButton"));
    connect(m_saveToFile, &QPushButton::clicked, this, [this]() { m_state.saveMetrics(); });
    header->addWidget(m_saveToFile);
    m_copyAll = new QPushButton(materialIcon(QStringLiteral("content_copy"), kBlue, 18),
                                QStringLiteral("Copy All"), this);
    m_copyAll->setObjectName(QStringLiteral("copyAllButton"));
    connect(m_copyAll, &QPushButton::clicked, this, [this]() { m_state.copyAll(); });
    header->addWidget(m_copyAll);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(24);
    m_saveAsCode = new QCheckBox(QStringLiteral("Save as Code"), this);
    m_saveAsCode->setObjectName(QStringLiteral("saveAsCodeBox"));
    m_saveAsGif = new QCheckBox(QStringLiteral("Save as GIF"), this);
    m_saveAsGif->setObjectName(QStringLiteral("saveAsGifBox"));
    m_saveAsPicture = new QCheckBox(QStringLiteral("Save as Picture"), this);
    m_saveAsPicture->setObjectName(QStringLiteral("saveAsPictureBox"));
    connect(m_saveAsCode, &QCheckBox::toggled, this,
            [this](bool on) { m_state.setSaveAsCode(on); });
    connect(m_saveAsGif, &QCheckBox::toggled, this, [this](bool on) { m_state.setSaveAsGif(on); });
    connect(m_saveAsPicture, &QCheckBox::toggled, this,
            [this](bool on) { m_state.setSaveAsPicture(on); });
    boxes->addWidget(m_saveAsCode);
    boxes->addWidget(m_saveAsGif);
    boxes->addWidget(m_saveAsPicture);
    boxes->addStretch(1);
    column->addLayout(boxes);

    // Created without text; refresh names the frame in the label and hides the button while no
    // cell is selected.
    m_saveFrame =
        new QPushButton(materialIcon(QStringLiteral("image"), kBlue, 18), QString(), this);
    m_saveFrame->setObjectName(QStringLiteral("saveFrameButton"));
    connect(m_saveFrame, &QPushButton::clicked, this, [this]() { m_state.saveSelectedFrame(); });
    column->addWidget(m_saveFrame, 0, Qt::AlignLeft);
    m_exportAnimation = new QPushButton(materialIcon(QStringLiteral("animation"), kBlue, 18),
                                        QStringLiteral("Export as GIF/Animation"), this);
    m_exportAnimation->setObjectName(QStringLiteral("exportAnimationButton"));
    connect(m_exportAnimation, &QPushButton::clicked, this,
            [this]() { m_state.exportAnimation(); });
    column->addWidget(m_exportAnimation, 0, Qt::AlignLeft);

    m_text = new ExportTextView(this);
    m_text->setObjectName(QStringLiteral("exportTextBox"));
    m_text->setFixedHeight(kTextBoxHeight);
    m_text->setPlaceholderText(QStringLiteral("Preparing the export text..."));
    // Copies made in the text view, by Ctrl+C or its context menu, go to the state's copyText.
    m_text->setCopyHandler([this](const QString& text) { m_state.copyText(text); });
    column->addWidget(m_text);

    // Text updates arrive only through this signal; refresh does not touch the text box.
    connect(&m_state, &FrameSequenceScreenState::exportTextChanged, this, &ExportCard::refreshText);
    refresh();
    refreshText();
}

void ExportCard::refresh() {
    const auto& in = m_state.inputs();
    // Blocking signals keeps setChecked from emitting toggled, which would call the state's
    // setters again with the value just read from it.
    for (auto [box, on] :
         {std::pair{m_saveAsCode, in.saveAsCode}, std::pair{m_saveAsGif, in.saveAsGif},
          std::pair{m_saveAsPicture, in.saveAsPicture}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    const auto cell = m_state.selectedCell();
    m_saveFrame->setVisible(cell.has_value());
    // The label reads selectedFrameIndex without a check, so it relies on that index being set
    // whenever selectedCell has a value; e.g. index 4 gives "Save Frame 4 as Picture".
    if (cell) {
        m_saveFrame->setText(
            QStringLiteral("Save Frame %1 as Picture").arg(*in.selectedFrameIndex));
    }
    // Visibility comes from the state alone; whether the button is enabled depends on the format
    // below.
    m_exportAnimation->setVisible(m_state.showsExportButton());
    // A stored format this program does not offer exports nothing, so its button is off.
    const std::optional<ExportFormat> format = exportFormat(in.exportFormat);
    // An unknown format keeps the generic label, so the disabled button still reads sensibly.
    m_exportAnimation->setText(format ? format->buttonLabel
                                      : QStringLiteral("Export as GIF/Animation"));
    m_exportAnimation->setEnabled(format.has_value());
}

void ExportCard::refreshText() {
    // Replaces the whole text. setText resets the selection to empty and recomputes the scroll
    // ranges, so any earlier selection is lost.
    m_text->setText(m_state.exportText());
}

} // namespace tavrel

/*
 * Builds a modal dialog with the name rows, a two-line description box, a small grey label showing
 * the selected-frames text and Cancel and Create buttons. Cancel rejects. Create runs tryCreate,
 * which passes the name and description to the stored callback and accepts only when the callback
 * answers true; otherwise the dialog stays open with the texts as typed. The name field takes the
 * focus both when the dialog is built and each time it is shown.
 */
#include "ui/frame_sequence/create_sequence_dialog.h"

#include "ui/frame_sequence/sequence_name_rows.h"

#include "ui/common/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tavrel {

CreateSequenceDialog::CreateSequenceDialog(
    const QString& selectedFramesText, std::function<bool(const QString&, const QString&)> create,
    QWidget* parent)
    : QDialog(parent), m_createSequence(std::move(create)) {
    setObjectName(QStringLiteral("createSequenceDialog"));
    setWindowTitle(QStringLiteral("Create Sequence"));
    setModal(true);

    auto* column = new QVBoxLayout(this);
    // addSequenceNameRows adds its rows to the column and returns the line edit kept as m_name,
    // which tryCreate and both setFocus calls dereference.
    m_name = addSequenceNameRows(column, QStringLiteral("Create Sequence"), this);

    auto* descriptionLabel = new QLabel(QStringLiteral("Description (optional)"), this);
    column->addWidget(descriptionLabel);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("sequenceDescriptionField"));
    m_description->setPlaceholderText(QStringLiteral("Brief description of this sequence"));
    // Tab moves the focus on instead of typing a tab character into the description.
    m_description->setTabChangesFocus(true);
    // Room for two lines.
    const int line = m_description->fontMetrics().lineSpacing();
    // Two line spacings plus 16 pixels of slack; e.g. a line spacing of 17 gives a box 50 pixels
    // tall.
    m_description->setFixedHeight(2 * line + 16);
    descriptionLabel->setBuddy(m_description);
    column->addWidget(m_description);

    auto* frames = new QLabel(selectedFramesText, this);
    frames->setObjectName(QStringLiteral("selectedFramesText"));
    frames->setWordWrap(true);
    QFont small = frames->font();
    small.setPointSize(12);
    frames->setFont(small);
    // A grey quieter than the fields yet plainly readable in both themes.
    frames->setStyleSheet(isDarkPalette(palette()) ? QStringLiteral("color: #D0D0D0;")
                                                   : QStringLiteral("color: #505050;"));
    column->addWidget(frames);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_create = new QPushButton(QStringLiteral("Create"), this);
    m_create->setObjectName(QStringLiteral("createButton"));
    // Enter in the name field presses "Create"; on a button that has the focus, that one.
    m_create->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_create);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, &CreateSequenceDialog::tryCreate);
    m_name->setFocus();
}

// Focus is set after the base handler has run, so the name field holds it on every show, including
// a second show after the dialog was hidden.
void CreateSequenceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_name->setFocus();
}

// Without a callback nothing happens. A false answer, such as the one for a blank name, leaves the
// dialog open.
void CreateSequenceDialog::tryCreate() {
    if (m_createSequence && m_createSequence(m_name->text(), m_description->toPlainText())) {
        accept();
    }
}

} // namespace tavrel

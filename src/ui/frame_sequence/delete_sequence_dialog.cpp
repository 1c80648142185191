/*
 * Builds a modal yes-or-no question before a sequence is removed: a bold heading, a sentence
 * naming the sequence, and Cancel and Delete buttons. Delete accepts and Cancel rejects, so the
 * dialog's result tells the caller whether the deletion was confirmed.
 */
#include "ui/frame_sequence/delete_sequence_dialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavrel {

DeleteSequenceDialog::DeleteSequenceDialog(const QString& sequenceName, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("deleteSequenceDialog"));
    setWindowTitle(QStringLiteral("Delete Sequence?"));
    setModal(true);
    setMinimumWidth(360);

    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Delete Sequence?"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // The heading is 1.3 times the default size; e.g. 10 points becomes 13.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    column->addWidget(heading);
    auto* text = new QLabel(QStringLiteral("Are you sure you want to delete \"") + sequenceName +
                                QStringLiteral("\"?"),
                            this);
    text->setObjectName(QStringLiteral("deleteSequenceText"));
    // Plain text, so a sequence name containing markup such as <b> shows literally instead of
    // being rendered.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    // The red fill sets the destructive button apart from Cancel.
    m_delete->setStyleSheet(QStringLiteral("QPushButton { background: #F44336; color: white; "
                                           "padding: 6px 14px; border-radius: 4px; }"));
    // The dialog opens on "Cancel", so Enter straight away keeps the sequence; Enter on
    // "Delete" deletes it.
    m_cancel->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_delete);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace tavrel

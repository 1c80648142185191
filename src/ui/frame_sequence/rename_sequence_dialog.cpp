/*
 * Modal dialog that asks for a new sequence name and closes only when the rename callback accepts
 * the text. The name rows come from addSequenceNameRows, filled with the present name and
 * selected. Cancel rejects. Rename goes through tryRename, which leaves the dialog open when the
 * callback returns false or is empty.
 */
#include "ui/frame_sequence/rename_sequence_dialog.h"

#include "ui/frame_sequence/sequence_name_rows.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tavrel {

RenameSequenceDialog::RenameSequenceDialog(const QString& currentName,
                                           std::function<bool(const QString&)> rename,
                                           QWidget* parent)
    : QDialog(parent), m_renameSequence(std::move(rename)) {
    setObjectName(QStringLiteral("renameSequenceDialog"));
    setWindowTitle(QStringLiteral("Rename Sequence"));
    setModal(true);

    auto* column = new QVBoxLayout(this);
    m_name = addSequenceNameRows(column, QStringLiteral("Rename Sequence"), this);
    m_name->setText(currentName);
    // Selecting the old name means the first keystroke replaces it.
    m_name->selectAll();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_rename = new QPushButton(QStringLiteral("Rename"), this);
    m_rename->setObjectName(QStringLiteral("renameButton"));
    // Enter in the name field renames; on a button that has the focus, it presses that one.
    m_rename->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_rename);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Rename does not accept the dialog directly; tryRename decides whether to close.
    connect(m_rename, &QPushButton::clicked, this, &RenameSequenceDialog::tryRename);
}

void RenameSequenceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The field takes the focus each time the dialog is shown, after the base class has shown it.
    m_name->setFocus();
}

void RenameSequenceDialog::tryRename() {
    // An empty callback never accepts, so the dialog then closes only through Cancel or Escape.
    if (m_renameSequence && m_renameSequence(m_name->text())) {
        accept();
    }
}

} // namespace tavrel

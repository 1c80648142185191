#include "ui/frame_sequence/rename_sequence_dialog.h"

#include <QBoxLayout>
#include <QLabel>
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
    auto* heading = new QLabel(QStringLiteral("Rename Sequence"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    column->addWidget(heading);

    auto* nameLabel = new QLabel(QStringLiteral("Sequence Name"), this);
    column->addWidget(nameLabel);
    m_name = new QLineEdit(currentName, this);
    m_name->setObjectName(QStringLiteral("sequenceNameField"));
    m_name->setPlaceholderText(QStringLiteral("e.g., walking_south, attack"));
    m_name->setMinimumWidth(320);
    m_name->selectAll();
    nameLabel->setBuddy(m_name);
    column->addWidget(m_name);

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
    connect(m_rename, &QPushButton::clicked, this, &RenameSequenceDialog::tryRename);
}

void RenameSequenceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_name->setFocus();
}

void RenameSequenceDialog::tryRename() {
    if (m_renameSequence && m_renameSequence(m_name->text())) {
        accept();
    }
}

} // namespace tavrel

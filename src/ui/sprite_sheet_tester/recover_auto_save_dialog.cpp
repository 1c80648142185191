/*
 * Builds a modal yes/no dialog. It shows the title again as a bold heading 1.2 times the normal
 * size, a word-wrapped message, and No and Yes buttons aligned to the right. No rejects and Yes
 * accepts. Yes is the default button and takes the focus every time the dialog is shown.
 */
#include "ui/sprite_sheet_tester/recover_auto_save_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel {

RecoverAutoSaveDialog::RecoverAutoSaveDialog(const QString& title, const QString& text,
                                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("recoverAutoSaveDialog"));
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(360);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    layout->addWidget(heading);

    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("recoverAutoSaveText"));
    // Plain text, so the message is never read as rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    layout->addWidget(m_text);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_no = new QPushButton(QStringLiteral("No"), this);
    m_no->setObjectName(QStringLiteral("recoverNoButton"));
    m_yes = new QPushButton(QStringLiteral("Yes"), this);
    m_yes->setObjectName(QStringLiteral("recoverYesButton"));
    // Enter answers the button that has the focus, "Yes" until another one takes it; Escape
    // answers no.
    m_yes->setDefault(true);
    buttons->addWidget(m_no);
    buttons->addWidget(m_yes);
    layout->addLayout(buttons);

    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
}

void RecoverAutoSaveDialog::showEvent(QShowEvent* event) {
    // The focus is set after the base handler on every show, so a dialog opened again starts on
    // Yes again.
    QDialog::showEvent(event);
    m_yes->setFocus();
}

} // namespace tavrel

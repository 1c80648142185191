/*
 * A modal dialog that asks for a preset name, with a heading, a labelled field, and Cancel and
 * Save buttons. Cancel rejects the dialog. Save goes through trySave, which trims the name and
 * refuses an empty one by keeping the dialog open with the focus back in the field. A non-empty
 * name is emitted through nameAccepted before the dialog accepts.
 */
#include "ui/sprite_sheet_tester/save_preset_dialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrel {

SavePresetDialog::SavePresetDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("savePresetDialog"));
    setWindowTitle(QStringLiteral("Save Preset"));
    setModal(true);

    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Save Preset"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    column->addWidget(heading);

    auto* label = new QLabel(QStringLiteral("Preset Name"), this);
    column->addWidget(label);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("presetNameField"));
    m_name->setPlaceholderText(QStringLiteral("e.g., 32x32 Grid, 64x64 Standard"));
    m_name->setMinimumWidth(280);
    label->setBuddy(m_name);
    column->addWidget(m_name);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    // Enter in the name field saves; on a button that has the focus, it presses that one.
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &SavePresetDialog::trySave);
    // The focus is set here and again in showEvent, so the field has it each time the dialog
    // opens.
    m_name->setFocus();
}

QString SavePresetDialog::presetName() const {
    // Trimmed, so "   " counts as empty and "  Walk  " is saved as "Walk".
    return m_name->text().trimmed();
}

void SavePresetDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_name->setFocus();
}

void SavePresetDialog::trySave() {
    const QString name = presetName();
    if (name.isEmpty()) {
        // The dialog stays open for the name, so the name is where typing must go.
        m_name->setFocus();
        return;
    }
    // Emitted before accept, so listeners have the name before the dialog reports its result.
    emit nameAccepted(name);
    accept();
}

} // namespace tavrel

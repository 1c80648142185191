/*
 * Adds the heading, the "Sequence Name" label and the name field to a dialog's column, and returns
 * the field so the dialog can read and fill it.
 */
#include "ui/frame_sequence/sequence_name_rows.h"

#include "ui/common/heading_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tavrel {

QLineEdit* addSequenceNameRows(QVBoxLayout* column, const QString& heading, QWidget* dialog) {
    // The heading is 1.3 times the scaled heading size.
    column->addWidget(makeHeading(heading, HeadingSize::scaled(1.3), dialog));
    auto* nameLabel = new QLabel(QStringLiteral("Sequence Name"), dialog);
    column->addWidget(nameLabel);
    auto* name = new QLineEdit(dialog);
    name->setObjectName(QStringLiteral("sequenceNameField"));
    name->setPlaceholderText(QStringLiteral("e.g., walking_south, attack"));
    name->setMinimumWidth(320);
    // Ties the label to the field with setBuddy.
    nameLabel->setBuddy(name);
    column->addWidget(name);
    return name;
}

} // namespace tavrel

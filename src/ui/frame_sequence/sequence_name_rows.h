#pragma once

class QLineEdit;
class QString;
class QVBoxLayout;
class QWidget;

namespace tavrel {

/// The top of the create and rename dialogs: their heading, "Sequence Name" and the name field
/// (its label's buddy), added to the column. Gives the field.
QLineEdit* addSequenceNameRows(QVBoxLayout* column, const QString& heading, QWidget* dialog);

} // namespace tavrel

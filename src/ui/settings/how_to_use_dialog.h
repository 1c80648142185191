#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

namespace tavrel {

/// The "How to Use" dialog: every feature of the program in a few lines, grouped under
/// headings, with one "Close" button.
class HowToUseDialog : public QDialog {
    Q_OBJECT
public:
    /// One heading with its lines, in the order shown.
    struct Group {
        QString heading;
        QStringList lines;
    };
    static const std::vector<Group>& groups();

    explicit HowToUseDialog(QWidget* parent = nullptr);
};

} // namespace tavrel

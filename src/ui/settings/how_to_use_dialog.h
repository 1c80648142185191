#pragma once

#include "ui/common/scrolling_dialog.h"

#include <QStringList>

#include <vector>

namespace tavrel {

/// The "How to Use" dialog: every feature of the program in a few lines, grouped under
/// headings, with one "Close" button.
class HowToUseDialog : public ScrollingDialog {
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

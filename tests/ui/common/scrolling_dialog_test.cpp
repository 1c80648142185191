#include "ui/common/scrolling_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

/// Where the widget stands in the dialog's focus chain, or -1.
int focusPosition(QWidget* dialog, const QWidget* wanted) {
    int position = 0;
    for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain()) {
        if (w == wanted) {
            return position;
        }
        ++position;
    }
    return -1;
}

// The dialog opens with its focus on the first control of the chain; a Close button that came
// first would take it from the body.
TEST(ScrollingDialogTest, BodyControlsPrecedeCloseInFocusOrderAndCloseRejects) {
    ScrollingDialog dialog(QStringLiteral("Notes"), QSize(300, 200), QMargins(8, 8, 8, 8));
    auto* lines = new QVBoxLayout(dialog.body());
    auto* field = new QLineEdit(dialog.body());
    lines->addWidget(field);
    QPushButton* close = dialog.addCloseButton();

    EXPECT_EQ(dialog.windowTitle(), "Notes");
    EXPECT_EQ(close->objectName(), "closeButton");
    EXPECT_EQ(close->text(), "Close");
    const int fieldAt = focusPosition(&dialog, field);
    const int closeAt = focusPosition(&dialog, close);
    ASSERT_GE(fieldAt, 0);
    EXPECT_LT(fieldAt, closeAt);

    dialog.show();
    close->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
} // namespace tavrel

/*
 * Checks that the message bar shows the newest message's text and action label, runs the action
 * once when triggered and then hides, and hides by itself once a message's duration runs out.
 */
#include "ui/common/message_bar.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

TEST(MessageBarTest, ShowsTheNewestMessageWithItsActionAndHidesAfterItsDuration) {
    MessageBar bar;
    int copied = 0;
    Message saved{QStringLiteral("GIF saved to: /tmp/a.gif"), 4000, QStringLiteral("Copy Path"),
                  [&] { ++copied; }, QColor(Qt::darkGreen)};
    bar.show(saved);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.text(), "GIF saved to: /tmp/a.gif");
    EXPECT_EQ(bar.actionLabel(), "Copy Path");
    bar.triggerAction();
    EXPECT_EQ(copied, 1);
    // Triggering runs the action and then hides the bar, so `copied` goes from 0 to 1 exactly
    // once.
    EXPECT_TRUE(bar.isHidden());

    // A plain message replaces the action and goes away by itself.
    bar.show(saved);
    bar.show(Message{QStringLiteral("Settings saved"), 50, {}, {}, {}});
    EXPECT_EQ(bar.text(), "Settings saved");
    EXPECT_EQ(bar.actionLabel(), "");
    bar.triggerAction(); // no action: only hides
    EXPECT_EQ(copied, 1);
    // Shown again because triggerAction hid the bar; a duration of 50 must hide it well within
    // qWaitFor's 2000 ms limit.
    bar.show(Message{QStringLiteral("Settings saved"), 50, {}, {}, {}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.isHidden(); }, 2000));
}

} // namespace
} // namespace tavrel

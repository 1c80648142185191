#pragma once

class QWidget;

namespace tavrel {

/// The window's stack of screens: the sprite sheet tester at the bottom, every other screen pushed
/// on top of it and popped back to the one below.
class ScreenStack {
public:
    virtual ~ScreenStack() = default;
    /// Shows a screen above the current one and takes ownership of it.
    virtual void pushScreen(QWidget* screen) = 0;
    /// Removes the top screen (never the root) and deletes it later.
    virtual void popScreen() = 0;
};

} // namespace tavrel

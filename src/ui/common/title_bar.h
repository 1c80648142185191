#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace tavrel {

class AssetBundle;

/// Reads the asset "logo.png" and decodes it fitted into side x side (32 x 32 for the title
/// bars). On failure writes "Failed to load logo: " and the error to the log and gives
/// nothing.
std::optional<QPixmap> loadLogoImage(const AssetBundle* assets, int side = 32);

/// A screen's title bar: the logo (when it could be read), 8 px, the bold title, and the
/// screen's action buttons on the right, on the given background colour.
class TitleBar : public QFrame {
    Q_OBJECT
public:
    TitleBar(const QString& title, const AssetBundle* assets, QWidget* parent = nullptr);

    void setBackground(const QColor& color);
    /// Appends a white icon button with its tooltip at the right end; a press calls onPress
    /// when it is set.
    QToolButton* addIconAction(const QString& icon, const QString& tooltip,
                               const QString& objectName, std::function<void()> onPress);
    /// The actions that open the screens every screen reaches, appended in the order they are
    /// added: "Batch Converter", "Settings" and "About".
    QToolButton* addBatchConverterAction(std::function<void()> onPress);
    QToolButton* addSettingsAction(std::function<void()> onPress);
    QToolButton* addAboutAction(std::function<void()> onPress);
    /// Puts the standard back arrow before the logo; a press calls onPress when it is set.
    QToolButton* addBackButton(std::function<void()> onPress);
    /// The title text (cut with an ellipsis when the bar is too narrow).
    QLabel* titleLabel() const { return m_title; }
    /// Null when the logo could not be read.
    QLabel* logoLabel() const { return m_logo; }

private:
    QToolButton* newIconButton(const QString& icon, const QString& tooltip,
                               const QString& objectName, std::function<void()> onPress);

    QLabel* m_logo = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_actions = nullptr;
    QColor m_background;
};

} // namespace tavrel

#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen.h"

#include "platform/clock.h"
#include "platform/message_sink.h"
#include "ui/about/about_dialog.h"
#include "ui/batch_conversion/batch_conversion_screen.h"
#include "ui/common/card_frame.h"
#include "ui/common/elided_label.h"
#include "ui/common/focus_wheel_combo_box.h"
#include "ui/common/material_icon.h"
#include "ui/common/outside_click_closer.h"
#include "ui/common/screen_stack.h"
#include "ui/common/title_bar.h"
#include "ui/frame_sequence/frame_sequence_screen.h"
#include "ui/settings/settings_page.h"
#include "ui/sprite_sheet_tester/full_screen_sheet_view.h"
#include "ui/sprite_sheet_tester/parameter_panel.h"
#include "ui/sprite_sheet_tester/recent_sheets.h"
#include "ui/sprite_sheet_tester/recover_auto_save_dialog.h"
#include "ui/sprite_sheet_tester/sheet_drop_target.h"
#include "ui/sprite_sheet_tester/sheet_panel.h"
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QColor kAssetIconColor = QColor::fromRgba(0xFF2196F3);
const QColor kFileIconColor = QColor::fromRgba(0xFF4CAF50);
const QColor kPurple = QColor::fromRgba(0xFF9C27B0);

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

/// The kind of an image source: a blue folder for an asset sheet, a green computer for a
/// picked file.
QIcon sourceIcon(bool isAsset) {
    return isAsset ? materialIcon(QStringLiteral("folder"), kAssetIconColor, 18)
                   : materialIcon(QStringLiteral("computer"), kFileIconColor, 18);
}

} // namespace

SpriteSheetTesterScreen::SpriteSheetTesterScreen(Services services,
                                                 std::function<void()> onThemeChanged,
                                                 QWidget* parent)
    : QWidget(parent), m_services(services), m_onThemeChanged(std::move(onThemeChanged)) {
    setObjectName(QStringLiteral("spriteSheetTesterScreen"));
    m_state = new SpriteSheetTesterScreenState(services, this);
    m_recentSheets = new RecentSheets(services.preferences, *m_state, this);
    // A sheet file dropped onto the sprite sheet tester opens as if picked with "Pick File".
    new SheetDropTarget(
        this, [this](const QString& path) { m_state->openImageFile(path); },
        [this](const QString& text) {
            if (m_services.messages != nullptr) {
                Message m;
                m.text = text;
                m_services.messages->show(m);
            }
        });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // "Save" and "Reload" join the title bar with auto-save; "Batch Converter", "Settings" and
    // "About" with their screens.
    m_titleBar = new TitleBar(QStringLiteral("Tavrel"), services.assets, this);
    buildTitleActions();
    root->addWidget(m_titleBar);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(8);
    body->addWidget(buildImageSelector());
    body->addWidget(buildImageInfo());
    body->addSpacing(8);
    body->addWidget(buildMainArea(), 1);
    body->addWidget(buildBottomButton());
    root->addLayout(body, 1);

    connect(m_state, &SpriteSheetTesterScreenState::changed, this,
            &SpriteSheetTesterScreen::refresh);
    connect(m_state, &SpriteSheetTesterScreenState::autoSaveOffered, this,
            &SpriteSheetTesterScreen::offerAutoSave);
    connect(m_recentSheets, &RecentSheets::changed, this,
            &SpriteSheetTesterScreen::refreshImageList);
    // Whether recent files have gone is looked up when the list opens, not on every refresh.
    connect(m_imageList, &FocusWheelComboBox::popupAboutToShow, m_recentSheets,
            &RecentSheets::recheckFiles);
    buildShortcuts();
    refresh();
}

void SpriteSheetTesterScreen::buildTitleActions() {
    m_saveButton =
        m_titleBar->addIconAction(QStringLiteral("save"), QStringLiteral("Save"),
                                  QStringLiteral("saveButton"), [this] { saveSettingsNow(); });
    m_reloadButton = m_titleBar->addIconAction(QStringLiteral("refresh"), QStringLiteral("Reload"),
                                               QStringLiteral("reloadButton"),
                                               [this] { m_state->loadAutoSave(); });
    m_batchButton = m_titleBar->addBatchConverterAction([this] { openBatchConverter(); });
    m_settingsButton = m_titleBar->addSettingsAction([this] { openSettings(); });
    m_aboutButton = m_titleBar->addAboutAction([this] { showAboutDialog(); });
}

void SpriteSheetTesterScreen::openFrameSequenceScreen() {
    // Opening the frame sequence screen starts with fresh cells.
    m_state->calculateFrames();
    if (m_screenStack != nullptr) {
        m_screenStack->pushScreen(buildFrameSequenceScreen());
    }
}

void SpriteSheetTesterScreen::openBatchConverter() {
    if (m_screenStack == nullptr) {
        return;
    }
    m_screenStack->pushScreen(new BatchConversionScreen(
        m_services, m_state->primaryColor(), [this] { openSettings(); },
        [this] { showAboutDialog(); }, m_screenStack));
}

void SpriteSheetTesterScreen::openSettings() {
    if (m_screenStack == nullptr) {
        return;
    }
    // On top of whatever is shown; the page writes every change to the store itself.
    auto* page = new SettingsPage(m_services);
    connect(page, &SettingsPage::autoSaveSwitched, m_state,
            &SpriteSheetTesterScreenState::setAutoSaveEnabled);
    connect(page, &SettingsPage::closeRequested, this, [this] {
        m_screenStack->popScreen();
        // The settings as the page stored them, then the theme, then the screen.
        m_state->loadPreferences();
        m_state->followAutoSaveSetting();
        if (m_onThemeChanged) {
            m_onThemeChanged();
        }
        refresh();
    });
    m_screenStack->pushScreen(page);
}

void SpriteSheetTesterScreen::showAboutDialog() {
    const TimePoint now = m_services.clock != nullptr ? m_services.clock->now() : currentTime();
    auto* dialog = new AboutDialog(AboutDialog::buildContent(now), m_services, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    OutsideClickCloser::openDismissible(dialog);
}

void SpriteSheetTesterScreen::buildShortcuts() {
    // Window-wide, whatever has the focus; a number field being typed in keeps Ctrl+Z for
    // its own text.
    const auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, m_state, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &SpriteSheetTesterScreenState::undo);
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &SpriteSheetTesterScreenState::redo);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), &SpriteSheetTesterScreenState::redo);
}

void SpriteSheetTesterScreen::saveSettingsNow() {
    const Status saved = m_state->performAutoSave();
    if (m_services.messages != nullptr) {
        Message m;
        if (saved) {
            m.text = QStringLiteral("Settings saved");
            m.durationMs = 1000;
        } else {
            // A failed write stays long enough to be read; it must never look like a save.
            m.text = QStringLiteral("Could not save the settings: ") + saved.error();
        }
        m_services.messages->show(m);
    }
}

void SpriteSheetTesterScreen::offerAutoSave(const QString& title, const QString& text) {
    if (m_recoverDialog != nullptr) {
        // A second offer (from "Reload") replaces the first; the old one is answered no.
        m_recoverDialog->disconnect(this);
        m_recoverDialog->close();
        m_recoverDialog->deleteLater();
    }
    m_recoverDialog = new RecoverAutoSaveDialog(title, text, this);
    m_recoverDialog->setAttribute(Qt::WA_DeleteOnClose);
    RecoverAutoSaveDialog* dialog = m_recoverDialog;
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (m_recoverDialog == dialog) {
            m_recoverDialog = nullptr;
        }
        m_state->answerAutoSaveOffer(result == QDialog::Accepted);
    });
    dialog->open();
}

QWidget* SpriteSheetTesterScreen::buildImageSelector() {
    auto* frame = new CardFrame(QStringLiteral("imageSelectorCard"), CardFrame::Look::Panel, this);
    auto* column = new QVBoxLayout(frame);
    auto* row = new QHBoxLayout;
    row->addWidget(boldLabel(QStringLiteral("Select Sprite Sheet:"), frame));

    // Only a focused list takes the wheel: switching sheets reloads and re-derives the grid.
    m_imageList = new FocusWheelComboBox(frame);
    m_imageList->setObjectName(QStringLiteral("imageList"));
    m_imageList->setPlaceholderText(QStringLiteral("Choose an image..."));
    m_imageList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_imageList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_imageList->setMinimumContentsLength(8);
    // A quiet grey highlight in either theme: the primary colour would swallow the blue
    // folder icon of the highlighted entry.
    m_imageList->view()->setStyleSheet(
        QStringLiteral("QAbstractItemView { selection-background-color: rgba(128, 128, 128, 70); "
                       "selection-color: palette(text); }"));
    // activated also fires for the entry already chosen, which reloads it.
    connect(m_imageList, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && static_cast<size_t>(index) < m_listedSources.size()) {
            const ImageSource source = m_listedSources[static_cast<size_t>(index)];
            m_recentSheets->noteChosen(source);
            m_state->loadImage(source);
        }
    });
    row->addWidget(m_imageList, 1);

    m_pickFile = new QPushButton(materialIcon(QStringLiteral("upload"), Qt::white, 18),
                                 QStringLiteral("Pick File"), frame);
    m_pickFile->setObjectName(QStringLiteral("pickFileButton"));
    m_pickFile->setStyleSheet(QStringLiteral("QPushButton { background: #4CAF50; color: white; "
                                             "padding: 6px 14px; border-radius: 4px; }"));
    connect(m_pickFile, &QPushButton::clicked, m_state,
            &SpriteSheetTesterScreenState::pickImageFromFile);
    row->addWidget(m_pickFile);
    column->addLayout(row);

    return frame;
}

QWidget* SpriteSheetTesterScreen::buildImageInfo() {
    m_imageInfo = new CardFrame(QStringLiteral("imageInfoCard"), CardFrame::Look::Panel, this);
    // The card stays light in both themes, so its text is always black.
    m_imageInfo->setStyleSheet(QStringLiteral(
        "#imageInfoCard { background: #E3F2FD; border-radius: 4px; } QLabel { color: black; }"));
    auto* layout = new QHBoxLayout(m_imageInfo);
    m_imageInfoText = boldLabel(QString(), m_imageInfo);
    m_imageInfoText->setObjectName(QStringLiteral("imageInfoText"));
    layout->addWidget(m_imageInfoText);
    layout->addSpacing(12);

    // A picked file's path shares the row with the size, on one line cut with an ellipsis
    // (the whole path in its tool tip), and keeps its room while hidden: choosing between a
    // bundled sheet and a picked file never moves the panels below.
    m_externalFileBox = new QFrame(m_imageInfo);
    m_externalFileBox->setObjectName(QStringLiteral("externalFileBox"));
    m_externalFileBox->setStyleSheet(QStringLiteral(
        "#externalFileBox { background: #E8F5E9; border: 1px solid #A5D6A7; border-radius: 4px; }"
        "#externalFileBox QLabel { color: black; }"));
    QSizePolicy keepRoom(QSizePolicy::Expanding, QSizePolicy::Fixed);
    keepRoom.setRetainSizeWhenHidden(true);
    m_externalFileBox->setSizePolicy(keepRoom);
    auto* boxRow = new QHBoxLayout(m_externalFileBox);
    boxRow->setContentsMargins(6, 2, 6, 2);
    boxRow->setSpacing(4);
    auto* infoIcon = new QLabel(m_externalFileBox);
    infoIcon->setPixmap(materialIconPixmap(QStringLiteral("info"), kFileIconColor, 16));
    boxRow->addWidget(infoIcon);
    m_externalFileText = new ElidedLabel(QString(), m_externalFileBox);
    m_externalFileText->setObjectName(QStringLiteral("externalFileText"));
    QFont small = m_externalFileText->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_externalFileText->setFont(small);
    boxRow->addWidget(m_externalFileText, 1);
    layout->addWidget(m_externalFileBox, 1);
    return m_imageInfo;
}

QWidget* SpriteSheetTesterScreen::buildMainArea() {
    m_mainArea = new QWidget(this);
    m_mainArea->setObjectName(QStringLiteral("mainArea"));
    m_mainRow = new QHBoxLayout(m_mainArea);
    m_mainRow->setContentsMargins(0, 0, 0, 0);
    m_mainRow->setSpacing(12);
    m_mainArea->installEventFilter(this);
    m_mainArea->setMinimumHeight(kMinimumMainAreaHeight);

    m_sheetPanel = new SheetPanel(m_mainArea);
    m_sheetPanel->setObjectName(QStringLiteral("sheetPanel"));
    connect(m_sheetPanel, &SheetPanel::clicked, this,
            &SpriteSheetTesterScreen::showFullScreenSpriteSheet);
    m_mainRow->addWidget(m_sheetPanel, 2);

    m_parameterScroll = new QScrollArea(m_mainArea);
    m_parameterScroll->setObjectName(QStringLiteral("parameterScroll"));
    m_parameterScroll->setWidgetResizable(true);
    // The window's minimum size keeps the whole panel width in view; should the panel still
    // be wider (a large system font), it scrolls sideways instead of cutting its controls off.
    m_parameterScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_parameterScroll->setFrameShape(QFrame::NoFrame);
    m_parameterHost = new QWidget;
    m_parameterHost->setObjectName(QStringLiteral("parameterPanelHost"));
    auto* hostLayout = new QVBoxLayout(m_parameterHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_parameterPanel = new ParameterPanel(*m_state, m_parameterHost);
    hostLayout->addWidget(m_parameterPanel);
    hostLayout->addStretch(1);
    m_parameterScroll->setWidget(m_parameterHost);
    m_mainRow->addWidget(m_parameterScroll, 3);
    return m_mainArea;
}

QPushButton* SpriteSheetTesterScreen::buildBottomButton() {
    QIcon icon = materialIcon(QStringLiteral("animation"), Qt::white, 20);
    icon.addPixmap(materialIconPixmap(QStringLiteral("animation"), QColor(158, 158, 158), 20),
                   QIcon::Disabled);
    m_bottomButton = new QPushButton(icon, QString(), this);
    m_bottomButton->setObjectName(QStringLiteral("frameSelectionButton"));
    m_bottomButton->setMinimumHeight(44);
    m_bottomButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; "
                       "font-weight: bold; padding: 8px; }"
                       "QPushButton:disabled { background: rgba(158, 158, 158, 60); "
                       "color: rgba(158, 158, 158, 200); }")
            .arg(kPurple.name()));
    connect(m_bottomButton, &QPushButton::clicked, this,
            &SpriteSheetTesterScreen::openFrameSequenceScreen);
    return m_bottomButton;
}

void SpriteSheetTesterScreen::refresh() {
    const auto& s = *m_state;
    m_titleBar->setBackground(s.primaryColor());
    m_saveButton->setVisible(!s.autoSaveEnabled());
    m_reloadButton->setVisible(!s.autoSaveEnabled());
    refreshImageList();

    const auto& selected = s.selectedSource();
    const bool external = selected && !selected->isAsset;
    m_externalFileBox->setVisible(external);
    if (external) {
        m_externalFileText->setText(QStringLiteral("External file: ") +
                                    selected->filePath.value_or(QString()));
        m_externalFileText->setToolTip(selected->filePath.value_or(QString()));
    }

    const QImage& image = s.image();
    m_imageInfo->setVisible(!image.isNull());
    if (!image.isNull()) {
        m_imageInfoText->setText(
            QStringLiteral("Image Size: %1 x %2 pixels").arg(image.width()).arg(image.height()));
    }

    m_sheetPanel->setSheet(image, s.frames());
    refreshMinimumWidth();
    refreshSplit();

    // "&&" shows a plain "&" on a button instead of marking a shortcut letter.
    if (image.isNull()) {
        m_bottomButton->setText(QStringLiteral("Frame Selection && Sequences"));
        m_bottomButton->setToolTip(QStringLiteral("Load an image first"));
        m_bottomButton->setEnabled(false);
    } else if (!s.frames() || s.frames()->empty()) {
        m_bottomButton->setText(QStringLiteral("Adjust Parameters First"));
        m_bottomButton->setToolTip(
            QStringLiteral("Adjust parameters to generate frames (Frame 0-11)"));
        m_bottomButton->setEnabled(false);
    } else {
        m_bottomButton->setText(QStringLiteral("Frame Selection && Sequences"));
        m_bottomButton->setToolTip(QStringLiteral("Open Frame Selection & Sequences"));
        m_bottomButton->setEnabled(true);
    }
}

void SpriteSheetTesterScreen::refreshImageList() {
    // The sprite sheet tester's list, then the recent files it does not hold.
    std::vector<ImageSource> sources = m_state->imageSources();
    const auto recent = m_recentSheets->entriesAfter(sources);
    sources.insert(sources.end(), recent.begin(), recent.end());
    // Entries compare without their display names, so the names are checked as well.
    const bool same = sources.size() == m_listedSources.size() &&
                      std::equal(sources.begin(), sources.end(), m_listedSources.begin(),
                                 [](const ImageSource& a, const ImageSource& b) {
                                     return a == b && a.displayName == b.displayName;
                                 });
    const QSignalBlocker block(m_imageList);
    if (!same) {
        m_listedSources = sources;
        m_imageList->clear();
        for (const auto& source : m_listedSources) {
            m_imageList->addItem(sourceIcon(source.isAsset), source.displayName);
        }
    }
    int current = -1;
    if (const auto& selected = m_state->selectedSource()) {
        const auto it = std::find(m_listedSources.begin(), m_listedSources.end(), *selected);
        if (it != m_listedSources.end()) {
            current = static_cast<int>(it - m_listedSources.begin());
        }
    }
    m_imageList->setCurrentIndex(current);
}

void SpriteSheetTesterScreen::refreshMinimumWidth() {
    // The panel's controls all fit at the panel's minimum width; the scroll area keeps that
    // much room beside its scroll bar, which sets the window's minimum width through the
    // layouts.
    m_parameterPanel->ensurePolished();
    const int needed = m_parameterPanel->minimumSizeHint().width() +
                       m_parameterScroll->verticalScrollBar()->sizeHint().width();
    if (m_parameterScroll->minimumWidth() != needed) {
        m_parameterScroll->setMinimumWidth(needed);
    }
}

void SpriteSheetTesterScreen::refreshSplit() {
    const QImage& image = m_state->image();
    const qint64 pixels = image.isNull() ? 0 : qint64(image.width()) * image.height();
    const bool large = pixels >= kLargeSheetPixels;
    m_mainRow->setStretchFactor(m_sheetPanel, large ? 3 : 2);
    m_mainRow->setStretchFactor(m_parameterScroll, large ? 2 : 3);
    // The sheet panel may take less than its share, never more than half of the row.
    m_sheetPanel->setMaximumWidth(std::max(0, m_mainArea->width() / 2));
}

bool SpriteSheetTesterScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mainArea && event->type() == QEvent::Resize) {
        refreshSplit();
    }
    return QWidget::eventFilter(watched, event);
}

void SpriteSheetTesterScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_state->loadPresets();
    }
    QWidget::changeEvent(event);
}

void SpriteSheetTesterScreen::showFullScreenSpriteSheet() {
    if (m_state->image().isNull()) {
        return;
    }
    auto* view = new FullScreenSheetView(m_state->image(), m_state->frames(), window());
    view->setObjectName(QStringLiteral("fullScreenSheetView"));
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setModal(true);
    view->open();
}

} // namespace tavrel

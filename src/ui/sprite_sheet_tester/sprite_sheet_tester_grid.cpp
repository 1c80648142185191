// The grid numbers and the cells cut from them: the parameter panel's changes and slider
// drags, and the two grid guesses (from the sheet's size and from its pixels).
#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "imaging/grid_guess/pixel_grid_guess.h"
#include "platform/message_sink.h"

#include <QPointer>

namespace tavrel {

namespace {

/// A message with a choice in it stays long enough to read both grids.
constexpr int kOtherReadingMessageMs = 10000;

} // namespace

void SpriteSheetTesterScreenState::setGrid(const GridParams& grid) {
    m_grid = grid;
    emit changed();
}

void SpriteSheetTesterScreenState::setAutoDetectEnabled(bool enabled) {
    m_autoDetectEnabled = enabled;
    emit changed();
}

void SpriteSheetTesterScreenState::recalculateInPlace() {
    if (exceedsCellLimit(m_grid)) {
        // The last grid that could be cut stays on screen, with its numbers.
        showMessage(tooManyCellsMessage(m_grid));
        m_grid = m_framesGrid;
    }
    m_frames = tavrel::calculateFrames(m_grid);
    m_framesGrid = m_grid;
}

void SpriteSheetTesterScreenState::calculateFrames() {
    recalculateInPlace();
    emit changed();
}

void SpriteSheetTesterScreenState::autoDetectGrid() {
    if (m_image.isNull() || !m_autoDetectEnabled) {
        return;
    }
    const auto detected =
        detectGrid(static_cast<double>(m_image.width()), static_cast<double>(m_image.height()));
    if (!detected) {
        showMessage(kAutoDetectFailedMessage);
        return;
    }
    m_grid = applyDetectedGrid(m_grid, *detected);
    recalculateInPlace();
    savePreferences();
    recordChange();
    emit changed();
    showMessage(autoDetectedMessage(*detected));
}

void SpriteSheetTesterScreenState::detectGridFromPixels() {
    if (m_image.isNull()) {
        return;
    }
    const auto guess = guessGridFromPixels(m_image);
    if (!guess) {
        showMessage(kPixelGridFailedMessage);
        return;
    }
    applyPixelGrid(guess->grid);
    if (!guess->otherReading || m_services.messages == nullptr) {
        showMessage(pixelGridMessage(*guess));
        return;
    }
    Message m;
    m.text = pixelGridMessage(*guess);
    m.durationMs = kOtherReadingMessageMs;
    m.actionLabel = kUseOtherReadingLabel;
    // The other reading belongs to this image: once another is shown, the action does nothing.
    const QPointer<SpriteSheetTesterScreenState> self(this);
    const qint64 imageKey = m_image.cacheKey();
    const GridParams other = *guess->otherReading;
    m.action = [self, imageKey, other]() {
        if (self && !self->m_image.isNull() && self->m_image.cacheKey() == imageKey) {
            self->applyPixelGrid(other);
            self->showMessage(otherReadingAppliedMessage(other));
        }
    };
    m_services.messages->show(m);
}

void SpriteSheetTesterScreenState::applyPixelGrid(const GridParams& grid) {
    m_grid = grid;
    recalculateInPlace();
    savePreferences();
    recordChange();
    emit changed();
}

// --- grid changes ---

void SpriteSheetTesterScreenState::changeColumns(std::int64_t value) {
    changeGridCount(Qt::Horizontal, value);
}

void SpriteSheetTesterScreenState::changeRows(std::int64_t value) {
    changeGridCount(Qt::Vertical, value);
}

void SpriteSheetTesterScreenState::changeGridCount(Qt::Orientation axis, std::int64_t value) {
    if (value < 1) {
        emit changed();
        return;
    }
    const bool columns = axis == Qt::Horizontal;
    (columns ? m_grid.columns : m_grid.rows) = value;
    if (!m_image.isNull()) {
        // The cell size follows the count alone; offset and spacing are not taken into account.
        (columns ? m_grid.frameWidth : m_grid.frameHeight) =
            cellSizeForCount(columns ? m_image.width() : m_image.height(), value);
    }
    recalculateInPlace();
    savePreferences();
    recordChange();
    emit changed();
}

void SpriteSheetTesterScreenState::changeSliderField(SliderField field, double value) {
    switch (field) {
    case SliderField::FrameWidth:
        m_grid.frameWidth = value;
        break;
    case SliderField::FrameHeight:
        m_grid.frameHeight = value;
        break;
    case SliderField::SheetOffsetX:
        m_grid.sheetOffsetX = value;
        break;
    case SliderField::SheetOffsetY:
        m_grid.sheetOffsetY = value;
        break;
    case SliderField::HorizontalSpacing:
        m_grid.horizontalSpacing = value;
        break;
    case SliderField::VerticalSpacing:
        m_grid.verticalSpacing = value;
        break;
    }
    recalculateInPlace();
    recordChange();
    emit changed();
}

void SpriteSheetTesterScreenState::beginDrag() {
    m_dragging = true;
    emit changed();
}

void SpriteSheetTesterScreenState::endDrag() {
    m_dragging = false;
    recordChange();
    emit changed();
}

} // namespace tavrel

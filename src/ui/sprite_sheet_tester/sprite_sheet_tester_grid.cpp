#include "ui/sprite_sheet_tester/sprite_sheet_tester_screen_state.h"

#include "imaging/grid_guess/pixel_grid_guess.h"

namespace tavrel {

void SpriteSheetTesterScreenState::detectGridFromPixels() {
    if (m_image.isNull()) {
        return;
    }
    const auto guess = guessGridFromPixels(m_image);
    if (!guess) {
        showMessage(kPixelGridFailedMessage);
        return;
    }
    m_grid = guess->grid;
    recalculateInPlace();
    savePreferences();
    recordChange();
    emit changed();
    showMessage(pixelGridMessage(*guess));
}

} // namespace tavrel

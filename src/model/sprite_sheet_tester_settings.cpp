#include "model/sprite_sheet_tester_settings.h"

namespace tavrel {

ThemeMode themeModeFromStored(std::int64_t stored) {
    if (stored <= 0) {
        return ThemeMode::System;
    }
    if (stored >= 2) {
        return ThemeMode::Dark;
    }
    return ThemeMode::Light;
}

std::uint32_t colorFromStored(std::int64_t stored) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(stored) & 0xFFFFFFFFu);
}

} // namespace tavrel

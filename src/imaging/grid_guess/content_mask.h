#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrel {

/// Content mask, one byte a pixel: 1 where a pixel is not background.
struct ContentMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;
    std::vector<int> columnCounts;
    std::vector<int> rowCounts;
    /// 1 where a whole column or row is drawn in one colour: a line between cells.
    std::vector<std::uint8_t> lineColumns;
    std::vector<std::uint8_t> lineRows;
    /// No colour fills most of the border: the cells fill the sheet, with no background.
    bool backgroundless = false;
};

/// The mask of an ARGB32 image: the background is the transparent pixels when there are enough
/// of them, or else the colour that fills the border exactly, or else the one most of the border
/// has within a tolerance for JPEG noise; with no such colour, every pixel is content. Lines
/// drawn across the whole sheet in one colour are marked as grid lines.
ContentMask contentMask(const QImage& source);

/// On a sheet with transparent pixels whose border is nearly all one opaque colour, margins and
/// gaps keyed in that colour around cells that may themselves be transparent: the mask with only
/// that colour as background. Nothing on other sheets.
std::optional<ContentMask> keyedContentMask(const QImage& source);

} // namespace tavrel

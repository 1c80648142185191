/*
 * Constructs the full-screen sheet view as a QDialog owned by the given parent.
 */
#include "widgets/full_screen_sheet_view.h"

namespace tavrel {

FullScreenSheetView::FullScreenSheetView(const QImage&, const FrameList&, QWidget* parent)
    : QDialog(parent) {}

} // namespace tavrel

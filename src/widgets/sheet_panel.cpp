/*
 * Defines the sheet panel's constructor, a QFrame under the given parent, and its setSheet entry
 * point.
 */
#include "widgets/sheet_panel.h"

namespace tavrel {

SheetPanel::SheetPanel(QWidget* parent) : QFrame(parent) {}

void SheetPanel::setSheet(const QImage&, const FrameList&) {}

} // namespace tavrel

#pragma once

#include <QLoggingCategory>

namespace tavrel {
/// The program's diagnostic log; tests capture it with a message handler.
Q_DECLARE_LOGGING_CATEGORY(lcTavrel)
} // namespace tavrel

/*
 * Defines the program's diagnostic logging category, named "tavrel".
 */
#include "base/log.h"

namespace tavrel {
Q_LOGGING_CATEGORY(lcTavrel, "tavrel")
}

#pragma once

#include "base/result.h"

namespace tavrel {

/// Well-known folders of the user.
class Folders {
public:
    virtual ~Folders() = default;
    virtual Result<QString> documentsFolder() = 0;
};

} // namespace tavrel

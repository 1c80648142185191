#pragma once

#include "platform/folders.h"

namespace tavrel {

/// The user's folders from the desktop's standard locations.
class QtFolders : public Folders {
public:
    Result<QString> documentsFolder() override;
};

} // namespace tavrel

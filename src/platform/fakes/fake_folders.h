#pragma once

#include "platform/folders.h"

namespace tavrel {

/// A documents folder chosen by the test; empty means "not available".
class FakeFolders : public Folders {
public:
    QString documents;
    Result<QString> documentsFolder() override {
        if (documents.isEmpty()) {
            return Result<QString>::failure(QStringLiteral("No documents folder"));
        }
        return documents;
    }
};

} // namespace tavrel

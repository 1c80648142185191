#pragma once

#include <QString>
#include <QStringList>

namespace tavrel {

/// The folders one write made, so that a write that fails can take them away again and leave
/// no empty folder behind.
class CreatedFolders {
public:
    /// Makes the folder and its missing parents, noting each one made. False when it could
    /// not be made.
    bool make(const QString& folder);
    /// Removes the folders made, innermost first, each only while it is empty; forgets them.
    void removeEmpty();
    /// The write succeeded: the folders stay.
    void keep() { m_made.clear(); }

private:
    QStringList m_made; ///< outermost first
};

} // namespace tavrel

// Which file a database name leads to, and who may use it, tied to the file
// SQLite opened: an owner check on the name alone would pass for one file
// while SQLite works on another whenever the name changes in between.
#pragma once

#include <QString>

struct sqlite3;

namespace korva::sql {

class DatabaseFileIdentity
{
public:
    // Taken before SQLite opens the file; ORA-01034 when it cannot be.
    explicit DatabaseFileIdentity(const QString &path);

    // No one but its owner may read or write the file.
    bool onlyItsOwnerMayUse() const;
    // The file SQLite holds open on db is this one, and the name still leads to it.
    bool isOpenedBy(sqlite3 *db) const;

private:
    QString m_path;
    unsigned long long m_device = 0;
    unsigned long long m_inode = 0;
    unsigned m_mode = 0;
};

} // namespace korva::sql

// Only stat(2), never an open descriptor of our own: closing one would drop
// every lock SQLite holds on the file in this process.
#include "platform/sql/databasefileidentity.h"

#include "platform/sql/error.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace korva::sql {

#if defined(Q_OS_UNIX)

DatabaseFileIdentity::DatabaseFileIdentity(const QString &path) : m_path(path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        throw SqlError(1034, QStringLiteral("ORACLE not available: database file '%1' cannot be opened").arg(QDir::toNativeSeparators(path)));
    m_device = status.st_dev;
    m_inode = status.st_ino;
    m_mode = status.st_mode;
}

bool DatabaseFileIdentity::onlyItsOwnerMayUse() const
{
    return (m_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) == 0;
}

bool DatabaseFileIdentity::isOpenedBy(sqlite3 *db) const
{
    // SQLite tells whether the file of its own descriptor is still the one its
    // file name leads to; that name must lead to the file checked here.
    int moved = 1;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved)
        return false;
    const char *opened = sqlite3_db_filename(db, "main");
    struct stat status {};
    return opened && ::stat(opened, &status) == 0 && status.st_dev == m_device && status.st_ino == m_inode
        && status.st_mode == m_mode;
}

#else

// The file's access control list decides who reaches it.
DatabaseFileIdentity::DatabaseFileIdentity(const QString &path) : m_path(path) {}
bool DatabaseFileIdentity::onlyItsOwnerMayUse() const { return true; }
bool DatabaseFileIdentity::isOpenedBy(sqlite3 *) const { return true; }

#endif

} // namespace korva::sql

// The C interface for hosts: exceptions stop here and become a return value
// and a text, since they must not cross into a caller of another language.
// It lives with the ERP's database: a connection opened here has the ERP's
// server routines, whichever program the host is.
#include "database/korvadb.h"

#include "database/erpdatabase.h"

#include "platform/data/databaseerror.h"
#include "platform/data/session.h"

#include "platform/sql/connection.h"
#include "platform/sql/error.h"

#include <QByteArray>
#include <QString>

using korva::data::DatabaseError;
using korva::data::Session;

static thread_local QByteArray lastError;

static void remember(const QString &error)
{
    lastError = error.toUtf8();
}

extern "C" {

KorvaDbHandle korva_db_open(const char *database_file, const char *user, const char *password)
{
    try {
        korva::database::registerErpRoutines();
        return Session::defaultSession().openHandle(QString::fromUtf8(database_file ? database_file : ""),
                                                    QString::fromUtf8(user ? user : ""),
                                                    QString::fromUtf8(password ? password : ""));
    } catch (const DatabaseError &error) {
        remember(error.message());
    } catch (const std::exception &error) {
        remember(QString::fromUtf8(error.what()));
    }
    return nullptr;
}

int korva_db_exec(KorvaDbHandle handle, const char *statement)
{
    if (!Session::defaultSession().owns(handle)) {
        remember(QStringLiteral("Database handle owned by a different session"));
        return 1;
    }
    try {
        auto result = handle->connection->execute(QString::fromUtf8(statement ? statement : ""));
        if (result.cursor)
            while (result.cursor->next()) {
            }
        return 0;
    } catch (const korva::sql::SqlError &error) {
        remember(error.text());
    } catch (const std::exception &error) {
        remember(QString::fromUtf8(error.what()));
    }
    return 1;
}

void korva_db_close(KorvaDbHandle handle)
{
    Session::defaultSession().closeHandle(handle);
}

const char *korva_db_last_error(void)
{
    return lastError.constData();
}

} // extern "C"

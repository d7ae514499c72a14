// The hosts' C interface: opens, runs and closes, and errors stop at it.
#include "database/korvadb.h"

#include "platform/sql/connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(KorvaDb, TheCInterfaceOpensRunsAndCloses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("erp.db");
    {
        auto owner = korva::sql::Connection::create(path, "SYSTEM");
        owner->execute("CREATE USER JOAO IDENTIFIED BY \"Segredo#1\"");
        owner->execute("CREATE TABLE T (ID NUMBER)");
        owner->execute("GRANT SELECT, INSERT ON T TO JOAO");
    }
    EXPECT_EQ(korva_db_open(path.toUtf8().constData(), "joao", "errada"), nullptr);
    EXPECT_STREQ(korva_db_last_error(), "ORA-01017: invalid username/password; logon denied");
    KorvaDbHandle handle = korva_db_open(path.toUtf8().constData(), "joao", "Segredo#1");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(korva_db_exec(handle, "INSERT INTO SYSTEM.T VALUES (1)"), 0);
    EXPECT_EQ(korva_db_exec(handle, "INSERT INTO SYSTEM.T VALUES ('x')"), 1);
    EXPECT_STREQ(korva_db_last_error(), "ORA-01722: invalid number");
    korva_db_close(handle);
    EXPECT_EQ(korva_db_exec(handle, "SELECT 1 FROM DUAL"), 1);
    EXPECT_STREQ(korva_db_last_error(), "Database handle owned by a different session");
}

} // namespace

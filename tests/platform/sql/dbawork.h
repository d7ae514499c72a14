// What a DBA does day to day with the ERP's accounts, with the errors Oracle
// gives, the same on a database file and on a server.
#pragma once

#include "platform/sql/connection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "sqlerrors.h"

namespace korva::test {

// dba: a DBA's session; logIn(user, password) opens another session. Uses the
// accounts SEC_ANA and SEC_PAPEL, which must not exist yet.
inline void doDbaWork(sql::Connection &dba,
                      const std::function<std::unique_ptr<sql::Connection>(const QString &, const QString &)> &logIn)
{
    const auto fails = [&](const QString &statement, const char *error) {
        EXPECT_EQ(errorText([&] { dba.execute(statement); }), error) << statement.toStdString();
    };
    dba.execute("CREATE TABLE NOTA_DBA (N NUMBER)");
    dba.execute("INSERT INTO NOTA_DBA VALUES (1)");
    dba.execute("CREATE USER sec_ana IDENTIFIED BY \"Ana#2026\"");
    dba.execute("CREATE ROLE sec_papel");
    const QString notes = dba.session().user + QStringLiteral(".NOTA_DBA");
    const QString readNotes = QStringLiteral("SELECT N FROM ") + notes;

    dba.execute("GRANT SELECT ON NOTA_DBA TO sec_papel");
    dba.execute("GRANT sec_papel TO sec_ana");
    EXPECT_TRUE(logIn("sec_ana", "Ana#2026")->query(readNotes)->next());
    dba.execute("REVOKE sec_papel FROM sec_ana");
    EXPECT_EQ(oraCodeOf([&] { logIn("sec_ana", "Ana#2026")->query(readNotes); }), "ORA-00942");
    fails("REVOKE sec_papel FROM sec_ana", "ORA-01951: ROLE 'SEC_PAPEL' not granted to 'SEC_ANA'");

    dba.execute("GRANT SELECT ON NOTA_DBA TO sec_ana");
    EXPECT_TRUE(logIn("sec_ana", "Ana#2026")->query(readNotes)->next());
    dba.execute("REVOKE SELECT ON NOTA_DBA FROM sec_ana");
    EXPECT_EQ(oraCodeOf([&] { logIn("sec_ana", "Ana#2026")->query(readNotes); }), "ORA-00942");
    fails("REVOKE SELECT ON NOTA_DBA FROM sec_ana", "ORA-01927: cannot REVOKE privileges you did not grant");

    dba.execute("GRANT DBA TO sec_ana");
    auto ana = logIn("sec_ana", "Ana#2026");
    ana->execute("CREATE ROLE sec_outro");
    ana->execute("DROP ROLE sec_outro");
    ana.reset();
    dba.execute("REVOKE DBA FROM sec_ana");
    EXPECT_EQ(oraCodeOf([&] { logIn("sec_ana", "Ana#2026")->execute("CREATE ROLE sec_outro"); }), "ORA-01031");
    fails("REVOKE DBA FROM sec_ana", "ORA-01951: ROLE 'DBA' not granted to 'SEC_ANA'");

    fails("DROP USER sec_ninguem", "ORA-01918: user 'SEC_NINGUEM' does not exist");
    fails("DROP USER sec_papel", "ORA-01918: user 'SEC_PAPEL' does not exist");
    fails("DROP ROLE sec_ana", "ORA-01919: role 'SEC_ANA' does not exist");
    EXPECT_EQ(oraCodeOf([&] { dba.execute(QStringLiteral("DROP USER ") + dba.session().user); }), "ORA-01940");

    // What a user owns goes with it only when asked.
    logIn("sec_ana", "Ana#2026")->execute("CREATE TABLE RASCUNHO (N NUMBER)");
    fails("DROP USER sec_ana", "ORA-01922: CASCADE must be specified to drop 'SEC_ANA'");
    dba.execute("DROP USER sec_ana CASCADE");
    EXPECT_EQ(oraCodeOf([&] { logIn("sec_ana", "Ana#2026"); }), "ORA-01017");
    EXPECT_EQ(oraCodeOf([&] { dba.query("SELECT N FROM SEC_ANA.RASCUNHO"); }), "ORA-00942");
    // The name is free again, with nothing of the old account's.
    dba.execute("CREATE USER sec_ana IDENTIFIED BY \"Ana#2027\"");
    EXPECT_EQ(oraCodeOf([&] { logIn("sec_ana", "Ana#2027")->query("SELECT N FROM RASCUNHO"); }), "ORA-00942");
    dba.execute("DROP USER sec_ana");

    dba.execute("DROP ROLE sec_papel");
    fails(QStringLiteral("GRANT sec_papel TO ") + dba.session().user, "ORA-01919: role 'SEC_PAPEL' does not exist");
}

} // namespace korva::test

/*
 * Gives each test a database of its own, as a file or on the server. SetUp opens the owner's
 * connection and lets fill make the contents; an adopted database then adds a second connection
 * through the default session. TearDown goes the other way, closing connections before a server
 * database is dropped.
 */
#include "temporarydatabase.h"

#include "platform/data/query.h"
#include "platform/data/session.h"

namespace korva::test {

void TemporaryDatabase::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    if (backend() == Backend::PostgreSQL) {
        const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
        server = ServerDatabase::create(QStringLiteral("%1_%2").arg(test->test_suite_name(), test->name()));
        if (!server)
            GTEST_SKIP() << "no PostgreSQL server for this run (KORVA_TEST_POSTGRES)";
        path = server->uri();
        ownerName = QStringLiteral("TESTE_DONO");
        ownerPassword = server->makeUser(ownerName);
        owner = sql::Connection::open(path, ownerName, ownerPassword);
    } else {
        path = dir.filePath(QStringLiteral("erp.db"));
        owner = sql::Connection::create(path, QStringLiteral("SYSTEM"));
    }
    fill(*owner);
}

void TemporaryDatabase::TearDown()
{
    owner.reset();
    if (server)
        server->drop();
}

void TemporaryDatabase::fill(sql::Connection &) {}

void AdoptedDatabase::SetUp()
{
    TemporaryDatabase::SetUp();
    // A skip or fatal failure in the base only returns from its own SetUp, so it is checked here
    // before path is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    handle = data::Session::defaultSession().openHandle(path, ownerName, ownerPassword);
    database.adoptHandle(handle);
}

void AdoptedDatabase::TearDown()
{
    database.close();
    // GoogleTest calls TearDown even when SetUp stopped early, and handle is then still null.
    if (handle)
        data::Session::defaultSession().closeHandle(handle);
    TemporaryDatabase::TearDown();
}

std::unique_ptr<data::Query> AdoptedDatabase::open(const QString &sql) const
{
    auto query = std::make_unique<data::Query>();
    query->setDatabaseName(database.databaseName());
    query->setSql({sql});
    query->open();
    return query;
}

} // namespace korva::test

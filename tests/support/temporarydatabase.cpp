#include "temporarydatabase.h"

#include "platform/data/query.h"
#include "platform/data/session.h"

namespace korva::test {

void TemporaryDatabase::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("erp.db"));
    owner = sql::Connection::create(path, QStringLiteral("SYSTEM"));
    fill(*owner);
}

void TemporaryDatabase::fill(sql::Connection &) {}

void AdoptedDatabase::SetUp()
{
    TemporaryDatabase::SetUp();
    handle = data::Session::defaultSession().openHandle(path, QString(), QString());
    database.adoptHandle(handle);
}

void AdoptedDatabase::TearDown()
{
    database.close();
    data::Session::defaultSession().closeHandle(handle);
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

// Database files for tests, in a private temporary folder that goes with the
// test. TemporaryDatabase is the file, created by SYSTEM, which a fixture
// fills through `owner` before anything else connects (fill). AdoptedDatabase
// adds a connection of the default session, adopted by the module's
// "Data_Base" component as the host's handle is. A test may run them on a
// fresh database of the run's server instead: `owner` and the handle are
// then those of a user of its own, whose schema holds what fill makes.
#pragma once

#include "backend.h"
#include "serverdatabase.h"

#include "platform/data/database.h"
#include "platform/data/korvadbhandle.h"
#include "platform/sql/connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace korva::data {
class Query;
}

namespace korva::test {

class TemporaryDatabase : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Tables, rows and users of the test, as the file's owner.
    virtual void fill(sql::Connection &owner);
    virtual Backend backend() const { return Backend::File; }

    QTemporaryDir dir;
    // The file, or the server database's URI.
    QString path;
    std::unique_ptr<sql::Connection> owner;
    std::optional<ServerDatabase> server;
    // The owner's login on the server.
    QString ownerName;
    QString ownerPassword;
};

class AdoptedDatabase : public TemporaryDatabase
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An open query on "Data_Base".
    std::unique_ptr<data::Query> open(const QString &sql) const;

    KorvaDbHandle handle = nullptr;
    data::Database database{QStringLiteral("Data_Base")};
};

} // namespace korva::test

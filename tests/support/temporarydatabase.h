// Database files for tests, in a private temporary folder that goes with the
// test. TemporaryDatabase is the file, created by SYSTEM, which a fixture
// fills through `owner` before anything else connects (fill). AdoptedDatabase
// adds a connection of the default session, adopted by the module's
// "Data_Base" component as the host's handle is.
#pragma once

#include "platform/data/database.h"
#include "platform/data/korvadbhandle.h"
#include "platform/sql/connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace korva::data {
class Query;
}

namespace korva::test {

class TemporaryDatabase : public ::testing::Test
{
protected:
    void SetUp() override;
    // Tables, rows and users of the test, as the file's owner.
    virtual void fill(sql::Connection &owner);

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<sql::Connection> owner;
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

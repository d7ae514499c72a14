/*
 * Checks, by a table of names, that isServerUri wants postgresql or postgres in whatever case,
 * followed by "://", at the very start: a path, another scheme or even a space before it makes the
 * name no server's.
 */
#include "platform/sql/serveruri.h"

#include <gtest/gtest.h>

using korva::sql::isServerUri;

TEST(ServerUri, NamesAServerOnlyByAPostgresqlScheme)
{
    const struct {
        const char *name;
        bool server;
    } cases[] = {
        {"postgresql://db.example.com:5432/erp", true},
        {"postgres://db.example.com/erp", true},
        {"PostgreSQL:///erp?host=/run/postgresql", true},
        {"POSTGRES://localhost", true},
        {"postgresql:/erp", false},
        {"postgres:erp", false},
        {"demo.db", false},
        {"/var/lib/korva/postgresql://erp", false},
        {"file:postgresql://erp", false},
        {" postgresql://erp", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isServerUri(QString::fromUtf8(c.name)), c.server) << c.name;
}

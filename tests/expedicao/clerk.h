// A clerk's own ERP session on a database (a file or a server's URI),
// prepared and handed over as the ERP does, with a database component of its
// own adopting it, and the report's statements run on it.
#pragma once

#include "erpserverdatabase.h"
#include "reportfixture.h"
#include "reportrows.h"

#include "expedicao/reportrequest.h"
#include "expedicao/statementassembly.h"
#include "host/erpsession.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"

#include <memory>

namespace korva::expedicao::test {

struct Clerk {
    std::unique_ptr<host::ErpSession> session;
    std::unique_ptr<data::Database> database;

    static Clerk logIn(const QString &databaseName, const QString &user, int company, int language = 1)
    {
        static int sessions = 0; // each component needs a name of its own
        Clerk clerk{std::make_unique<host::ErpSession>(fixtureLogin(databaseName, user, company, language)),
                    std::make_unique<data::Database>(QStringLiteral("Balcao_%1_%2").arg(user).arg(++sessions))};
        clerk.session->writeHandOver();
        clerk.database->adoptHandle(clerk.session->handle());
        return clerk;
    }

    sql::Connection &connection() const { return *session->handle()->connection; }

    QString one(const QString &statement) const
    {
        auto rows = connection().query(statement);
        return rows->next() ? rows->value(0).toText() : QStringLiteral("<no row>");
    }

    // The report's rows. Company 1 of the seed rows filters orders by region, company 2 by team.
    QList<Row> report(ReportRequest request) const
    {
        request.Filtro_Digitacao_Pedido = request.empresa == 1 ? QStringLiteral("R") : QStringLiteral("E");
        data::Query Q_Expedicao;
        Q_Expedicao.setDatabaseName(database->databaseName());
        AssembleReportStatement(Q_Expedicao, request);
        Q_Expedicao.open();
        return rowsOf(Q_Expedicao);
    }

    QList<Row> summary(ReportRequest request) const
    {
        request.Filtro_Digitacao_Pedido = request.empresa == 1 ? QStringLiteral("R") : QStringLiteral("E");
        data::Query Q_ResumoAbate;
        Q_ResumoAbate.setDatabaseName(database->databaseName());
        OpenSlaughterSummary(Q_ResumoAbate, request);
        return rowsOf(Q_ResumoAbate);
    }
};

} // namespace korva::expedicao::test

// A grouped report of several pages over enough shipping rows and lots to
// break at every level and at page feet, with "Página X de Y", a print time
// fixed by the clock and a sub-report of lots after the grand total.
#pragma once

#include "reportfixture.h"

#include "platform/clock/localclock.h"
#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/group.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/subreport.h"
#include "platform/report/sum.h"
#include "platform/report/systemvariable.h"

#include <memory>

namespace korva::report::test {

// Fills the database with orders and lots, opens one query on each, and hands out a report whose
// main bands read the first and whose sub-report reads the second. Data goes from query to
// pipeline to the report's components, and the fixture owns both queries and both pipelines, so a
// report must not be used after the fixture is gone. The tests compare laid-out names, texts and
// positions with recorded files, so changing the rows, a geometry or a component name here changes
// the expected output.
class Streaming : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        clock::setLocalClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)); });
        // Orders of 7 to 40 rows, two lines each, a few days: breaks at every level and at page feet.
        QList<ShippingRow> rows;
        // Order 1 gets 7 + 13 = 20 rows, order 5 gets 7 + 65 % 34 = 38 and order 8 only 7 + 104 %
        // 34 = 9; the nine orders make 206 rows.
        for (int order = 1; order <= 9; ++order) {
            const int count = 7 + (order * 13) % 34;
            for (int i = 0; i < count; ++i) {
                // The first half of an order is one line and the rest the other, so 9 rows split
                // into 4 and 5. The day changes every five rows. Weights step by 0.125, which
                // binary floating point holds exactly and three decimals show in full: row 3 of
                // order 1 weighs 11.375.
                rows.append({order, i < count / 2 ? "BOVINO" : "SUINO", 10 + i % 3,
                             QString("2026-12-0%1").arg(1 + (i / 5) % 3), QString::number(10 + i * 0.125 + order),
                             {}});
            }
        }
        insert(rows);
        insertLots(70);
        openQueries();
    }
    // Points the pipelines at the new queries; a report built earlier keeps working because it
    // refers to the pipelines, not to the queries.
    void openQueries()
    {
        query = openShipping();
        lots = open("SELECT NUMERO, ORIGEM FROM LOTE ORDER BY NUMERO");
        pipeline.setQuery(query.get());
        lotPipeline.setQuery(lots.get());
    }
    // Open statements keep the connection's snapshot: they go before rows are added.
    void addRows(int count, int order)
    {
        // Assigning in openQueries alone would be too late: the new query is opened before the old
        // one is destroyed. Until openQueries runs, the pipelines must not be read.
        query.reset();
        lots.reset();
        insertPlain(count, order);
        openQueries();
    }
    void TearDown() override
    {
        clock::resetLocalClock();
        ReportFixture::TearDown();
    }

    std::unique_ptr<Report> groupedReport()
    {
        auto report = std::make_unique<Report>();
        report->setMargins(QMarginsF(10, 10, 10, 10));
        report->setPipeline(&pipeline);
        report->pageHeader()->setHeight(20);
        auto *title = new Label(report->pageHeader(), "titulo", "Conferência de Expedição - Analítico");
        title->setGeometry(40, 2, 150, 8);
        title->setFont("Arial", 14, true);
        title->setAlignment(Qt::AlignRight | Qt::AlignTop);
        (new Line(report->pageHeader(), "linha"))->setGeometry(0, 18, 190, 1);
        report->pageFooter()->setHeight(10);
        (new SystemVariable(report->pageFooter(), "data", SystemVariable::Kind::PrintDateTime))->setGeometry(0, 1, 50, 4);
        // The total is known only once the last page is laid out. The cancelling test deletes this
        // component by name to cover a report without it.
        auto *page = new SystemVariable(report->pageFooter(), "pagina", SystemVariable::Kind::PageOfPages);
        page->setGeometry(150, 1, 40, 4);
        page->setAlignment(Qt::AlignRight | Qt::AlignTop);

        const QStringList fields{"PEDIDO", "LINHA"};
        // Level 0 breaks on the order, level 1 on the line within it.
        for (int level = 0; level < 2; ++level) {
            Group *group = report->addGroup(QString("grupo%1").arg(level + 1), fields[level]);
            group->header()->setHeight(6);
            (new DataText(group->header(), QString("quebra%1").arg(level + 1), fields[level]))->setGeometry(level * 10, 1, 50, 4);
            group->footer()->setHeight(7);
            (new Label(group->footer(), QString("total%1").arg(level + 1), "Total:"))->setGeometry(60, 1, 20, 4);
            auto *sum = new Sum(group->footer(), QString("soma%1").arg(level + 1), "PESO");
            // Gives each group its own subtotal; the grand total in the summary has no reset group
            // and runs over all rows.
            sum->setResetGroup(group);
            sum->setDisplayFormat("#,0.000;-#,0.000");
            sum->setGeometry(90, 1, 30, 4);
            sum->setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
        report->detail()->setHeight(5);
        auto *product = new DataText(report->detail(), "produto", "PRODUTO");
        product->setGeometry(20, 0.5, 20, 4);
        auto *day = new DataText(report->detail(), "producao", "PRODUCAO");
        day->setGeometry(45, 0.5, 25, 4);
        auto *weight = new DataText(report->detail(), "peso", "PESO");
        weight->setGeometry(90, 0.5, 30, 4);
        weight->setDisplayFormat("#,0.000;-#,0.000");
        weight->setAlignment(Qt::AlignRight | Qt::AlignTop);
        (new Line(report->detail(), "regua"))->setGeometry(20, 4.8, 100, 0.2);

        report->summary()->setHeight(20);
        auto *grand = new Sum(report->summary(), "geral", "PESO");
        grand->setDisplayFormat("#,0.000;-#,0.000");
        grand->setGeometry(90, 1, 30, 4);
        auto *sub = new SubReport(report->summary(), "subLotes");
        // The height of 10 is only a start: 70 lots at 4 each need 280, so the sub-report has to
        // grow past its band.
        sub->setGeometry(0, 8, 190, 10);
        sub->setPipeline(&lotPipeline);
        Report *child = sub->childReport();
        child->title()->setHeight(5);
        (new Label(child->title(), "cabecalhoLote", "Lote"))->setGeometry(0, 0, 20, 4);
        child->detail()->setHeight(4);
        (new DataText(child->detail(), "lote", "NUMERO"))->setGeometry(0, 0, 20, 4);
        (new DataText(child->detail(), "origem", "ORIGEM"))->setGeometry(25, 0, 40, 4);
        return report;
    }

    // Declared before the pipelines, which hold plain pointers to the queries, so that the queries
    // are destroyed after them.
    std::unique_ptr<data::Query> query;
    std::unique_ptr<data::Query> lots;
    Pipeline pipeline{nullptr, "remessa"};
    Pipeline lotPipeline{nullptr, "lotes"};
};

} // namespace korva::report::test

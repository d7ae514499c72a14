// A shipping report of 60 rows of 10 mm over three pages, with weights in
// the thousands, a red logo, a title, a rule and "Página X de Y"; and a
// page of labels, one text each.
#pragma once

#include "reportfixture.h"

#include "platform/report/band.h"
#include "platform/report/datatext.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/systemvariable.h"

#include <QImage>

#include <memory>

namespace korva::report::test {

class Output : public ReportFixture
{
protected:
    // 60 rows of 10 mm: three pages, weights with thousands, a red logo.
    std::unique_ptr<Report> shippingReport(Pipeline *pipeline)
    {
        QList<ShippingRow> rows;
        for (int i = 0; i < 60; ++i)
            rows.append({1, "BOVINO", 10, "2026-12-01", QString::number(1000 + i) + ".5", {}});
        insert(rows);
        query = openShipping();
        pipeline->setQuery(query.get());
        auto report = std::make_unique<Report>();
        report->setPipeline(pipeline);
        report->setMargins(QMarginsF(10, 10, 10, 10));
        report->pageHeader()->setHeight(20);
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        auto *image = new Image(report->pageHeader(), "logo");
        image->setGeometry(0, 0, 36.5, 15);
        image->setImage(logo);
        auto *title = new Label(report->pageHeader(), "titulo", "Conferência de Expedição - Analítico");
        title->setGeometry(60, 2, 130, 8);
        title->setFont("Arial", 14, true);
        title->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto *rule = new Line(report->pageHeader(), "linha");
        rule->setGeometry(0, 18, 190, 1);
        report->detail()->setHeight(10);
        auto *weight = new DataText(report->detail(), "peso", "PESO");
        weight->setGeometry(20, 0, 40, 5);
        weight->setDisplayFormat("#,0.000;-#,0.000");
        report->pageFooter()->setHeight(10);
        auto *page = new SystemVariable(report->pageFooter(), "pagina", SystemVariable::Kind::PageOfPages);
        page->setGeometry(150, 1, 40, 5);
        return report;
    }

    // One row, and a page header that prints each text in a 20-point label of its own, 20 mm apart.
    std::unique_ptr<Report> labelsReport(Pipeline *pipeline, const QStringList &texts)
    {
        insertPlain(1);
        query = openShipping();
        pipeline->setQuery(query.get());
        auto report = std::make_unique<Report>();
        report->setPipeline(pipeline);
        report->setMargins(QMarginsF(10, 10, 10, 10));
        report->pageHeader()->setHeight(15);
        for (int i = 0; i < texts.size(); ++i) {
            auto *label = new Label(report->pageHeader(), QString("texto%1").arg(i), texts[i]);
            label->setGeometry(20.0 * i, 2, 15, 10);
            label->setFont("Arial", 20);
        }
        return report;
    }

    std::unique_ptr<data::Query> query;
};

} // namespace korva::report::test

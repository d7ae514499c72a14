// The pieces both shipping reports are made of: captions, fields, lines and
// totals placed in millimetres, the filter summary of the page header, the
// page footer, and the slaughter-lot summary printed after the grand total.
#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

#include <initializer_list>
#include <span>

namespace korva::report {
class Band;
class DataText;
class Group;
class Label;
class Line;
class Pipeline;
class Report;
class SubReport;
} // namespace korva::report

namespace korva::expedicao::parts {

// A4 portrait less the two side margins.
inline constexpr double pageWidth = 210.0 - 2 * 6.35;
inline const QString weightFormat = QStringLiteral("#,0.000;-#,0.000");
inline const QString countFormat = QStringLiteral("#,0");

struct Style {
    double points = 7;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft;
};

report::Label *label(QObject *container, const QString &name, const QString &caption, const QRectF &mm, const Style &style);
report::DataText *field(QObject *container, const QString &name, const QString &dataField, const QRectF &mm, const Style &style);
report::Line *line(QObject *container, double top, double left = 0, double width = pageWidth);

// A4 portrait, 6.35 mm margins, lengths set by code in inches, rows from the pipeline.
report::Report *newReport(QObject *owner, const QString &name, report::Pipeline *rows);

// The logo, the title at the right and a line under them, at the top of a page header.
void titleBlock(report::Band *header, const QString &logoName, const QString &titleName, const QString &title);

// A column of the detail band: its heading (none: the one before spans it),
// the field it prints, and where.
struct Column {
    const char16_t *heading;
    const char *headingName; // for a heading that code changes
    const char *field;
    const char *fieldName;
    double left;
    double width;
    bool number;
    double headingWidth = 0; // 0: the column's width
};

// One field per column, weights in the weight format.
void detailFields(report::Band *detail, std::span<const Column> columns, double top);
void columnHeadings(report::Band *band, std::span<const Column> columns, double top, double points, double height);

// Where the four summed columns stand: weight, gross weight, boxes, pieces.
struct TotalColumns {
    QRectF peso, pesoBruto, qtdeLote, quantidade;
};
TotalColumns totalColumnsOf(std::span<const Column> columns);

// Sums of PESO, PESO_BRUTO, QTDE_LOTE and QUANTIDADE under their columns,
// named prefix + the field, reset by group (none: a grand total).
void totals(report::Band *band, const QString &prefix, report::Group *group, const TotalColumns &columns, double top,
            const Style &style);

// The captions and value labels of the filter summary, two columns from top.
struct SummaryRow {
    const char16_t *caption;
    std::initializer_list<const char *> values; // label names, left to right
    const char *captionName = nullptr;           // for a caption that code changes
};
void filterSummary(report::Band *band, double top, std::initializer_list<SummaryRow> left, std::initializer_list<SummaryRow> right);
inline const QString permissionNote = QStringLiteral("*Filtrando permissão do usuário por Região de Venda");

// A line, "BREVANTA - Software", the user label, the print date and time, and "Página X de Y".
void pageFooter(report::Report *report, const QString &userLabel);

// The lots behind the boxes: production date, lot, slaughter date, origin,
// and the range of validity dates under the list.
report::SubReport *slaughterLots(report::Band *band, const QString &name, report::Pipeline *lots, double top);

} // namespace korva::expedicao::parts

// The pieces both shipping reports are made of: captions, fields, lines and
// totals placed in millimetres, the filter summary of the page header, the
// page footer, and the slaughter-lot summary printed after the grand total.
#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

#include <array>
#include <initializer_list>
#include <span>

namespace korva::report {
class Band;
class DataText;
class Group;
class Image;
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
struct TitleBlock {
    report::Image *logo;
    report::Label *title;
};
TitleBlock titleBlock(report::Band *header, const QString &logoName, const QString &titleName, const QString &title);

// The columns whose heading or field code changes.
enum class ColumnRole { Plain, Trace, Production };

// A column of the detail band: its heading (none: the one before spans it),
// the field it prints, and where.
struct Column {
    const char16_t *heading;
    const char *headingName;
    const char *field;
    const char *fieldName;
    double left;
    double width;
    bool number;
    double headingWidth = 0; // 0: the column's width
    ColumnRole role = ColumnRole::Plain;
};

// One field per column, weights in the weight format; returns the trace column's field.
report::DataText *detailFields(report::Band *detail, std::span<const Column> columns, double top);
struct ColumnHeadings {
    report::Label *trace = nullptr;
    report::Label *production = nullptr;
};
ColumnHeadings columnHeadings(report::Band *band, std::span<const Column> columns, double top, double points, double height);

// Where the four summed columns stand: weight, gross weight, boxes, pieces.
struct TotalColumns {
    QRectF peso, pesoBruto, qtdeLote, quantidade;
};
TotalColumns totalColumnsOf(std::span<const Column> columns);

// Sums of PESO, PESO_BRUTO, QTDE_LOTE and QUANTIDADE under their columns,
// named prefix + the field, reset by group (none: a grand total).
void totals(report::Band *band, const QString &prefix, report::Group *group, const TotalColumns &columns, double top,
            const Style &style);

// The value labels of the filter summary: one label per filter, or a
// range's start, "a" and end; none for a filter the header leaves out.
struct FilterSummary {
    using Values = std::array<report::Label *, 3>;
    Values empresa{}, regiao{}, romaneio{}, pedido{}, agente{}, cliente{}, produto{}, op{};
    Values linhas{}, caixa{}, producao{}, embalagem{}, movimento{}, faturamento{}, unidadeFabril{};
    report::Label *regionCaption = nullptr; // "Região:" or "Equipe:"
};

// The captions and value labels of the filter summary, two columns from top.
struct SummaryRow {
    const char16_t *caption;
    std::initializer_list<const char *> values; // label names, left to right
    FilterSummary::Values FilterSummary::*slot;
    const char *regionCaptionName = nullptr; // the row of the region or team
};
FilterSummary filterSummary(report::Band *band, double top, std::initializer_list<SummaryRow> left,
                            std::initializer_list<SummaryRow> right);
inline const QString permissionNote = QStringLiteral("*Filtrando permissão do usuário por Região de Venda");

// A line, "BREVANTA - Software", the user label, the print date and time, and
// "Página X de Y"; returns the user label.
report::Label *pageFooter(report::Report *report, const QString &userLabel);

// The lots behind the boxes: production date, lot, slaughter date, origin,
// and the range of validity dates under the list.
report::SubReport *slaughterLots(report::Band *band, const QString &name, report::Pipeline *lots, double top);

} // namespace korva::expedicao::parts

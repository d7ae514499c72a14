/*
 * Builds the product-line picker and turns the chosen rows into a comma-separated list of codes.
 * The base class makes the buttons, the query and the grid; the derived class attaches the
 * behaviour. Each showing opens the query again, and its afterOpen signal leads to the column
 * titles and widths. The grid and the query share row numbers, which is how a selected grid row
 * finds its code.
 */
#include "expedicao/tf_rexpedicaolinhas.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"
#include "platform/ui/speedbutton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace korva::expedicao {

TF_RExpedicaoLinhas *F_RExpedicaoLinhas = nullptr;

TCF_RExpedicaoLinhas::TCF_RExpedicaoLinhas(QWidget *parent) : framework::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_RExpedicaoLinhas"));
    setWindowTitle(QStringLiteral("Linhas de Produtos"));

    SpeedButton1 = ui::createSpeedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Selecionar &Tudo"), {});
    SpeedButton1->setFixedWidth(100);
    SpeedButton2 = ui::createSpeedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("&Ok"), {},
                                         style()->standardIcon(QStyle::SP_DialogOkButton));
    // The window's own buttons come before "&Sair".
    ToolBar1->layout()->removeWidget(B_Sair);
    // Adding B_Sair again after the other two is what puts it last.
    addToToolBar(SpeedButton1);
    addToToolBar(SpeedButton2);
    addToToolBar(B_Sair);

    Q_Linhas = new data::Query(this);
    Q_Linhas->setObjectName(QStringLiteral("Q_Linhas"));
    Q_Linhas->setDatabaseName(QStringLiteral("Data_Base"));
    // The order of these columns is also the grid's column order, which titleColumns() relies on
    // when it sets widths by position. The ORDER BY decides the order in which the codes are
    // written out.
    Q_Linhas->setSql({QStringLiteral("SELECT L.CODIGO_LINHA"), QStringLiteral("     , L.DESCRICAO"), QStringLiteral("     , L.SIGLA"),
                      QStringLiteral("  FROM KORVA_VEN.LINHA L"), QStringLiteral("ORDER BY L.DESCRICAO")});
    DS_Linhas = new data::DataSource(this);
    DS_Linhas->setObjectName(QStringLiteral("DS_Linhas"));
    DS_Linhas->setDataSet(Q_Linhas);

    m_model = new data::QueryTableModel(DS_Linhas, this);
    DBGrid1 = new QTableView(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);

    resize(330, 400);
}

TF_RExpedicaoLinhas::TF_RExpedicaoLinhas(QLineEdit *codes, QWidget *parent) : TCF_RExpedicaoLinhas(parent), m_codes(codes)
{
    SpeedButton1->OnClick = [this](QObject *sender) { SpeedButton1Click(sender); };
    SpeedButton2->OnClick = [this](QObject *sender) { SpeedButton2Click(sender); };
    // Connected in the constructor because the query first opens in FormShow(); a later connection
    // would miss that opening and leave the raw field names as titles.
    connect(Q_Linhas, &data::Query::afterOpen, this, &TF_RExpedicaoLinhas::titleColumns);
}

void TF_RExpedicaoLinhas::titleColumns()
{
    // Titles are set by field name but widths by position, so these entries must keep the order of
    // the SELECT list, and a column added there needs an entry here.
    const struct {
        const char *field;
        const char16_t *title;
        int width;
    } columns[] = {{"CODIGO_LINHA", u"Código", 40}, {"DESCRICAO", u"Descrição", 200}, {"SIGLA", u"Sigla", 40}};
    for (const auto &c : columns)
        Q_Linhas->fieldByName(QString::fromLatin1(c.field)).setDisplayLabel(QString::fromUtf16(c.title));
    // The labels change after the model has read the header.
    emit m_model->headerDataChanged(Qt::Horizontal, 0, m_model->columnCount() - 1);
    for (int i = 0; i < m_model->columnCount(); ++i)
        DBGrid1->setColumnWidth(i, columns[i].width);
}

void TF_RExpedicaoLinhas::FormShow(QObject *Sender)
{
    TCF_RExpedicaoLinhas::FormShow(Sender);
    // Closing first makes open() run the query afresh, so lines changed since an earlier showing
    // appear.
    Q_Linhas->close();
    Q_Linhas->open();
}

void TF_RExpedicaoLinhas::SpeedButton1Click(QObject *)
{
    Q_Linhas->recordCount(); // every row in the grid first
    while (m_model->canFetchMore({}))
        m_model->fetchMore({});
    // Selects only rows the model already holds, hence the fetching above.
    DBGrid1->selectAll();
}

// Replaces the whole text of the lines field; with no row selected the field becomes empty.
void TF_RExpedicaoLinhas::SpeedButton2Click(QObject *)
{
    QList<int> rows;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no row order, so the rows are sorted to follow the list. Rows
    // picked as 5 then 2, with codes 3 and 14, give "14,3".
    std::sort(rows.begin(), rows.end());
    const int code = Q_Linhas->fieldByName(QStringLiteral("CODIGO_LINHA")).index();
    QStringList codes;
    // Going through qint64 writes a code held as 14.0 as "14", with no decimals or exponent.
    for (int row : rows)
        codes << QString::number(qint64(Q_Linhas->valueAt(row, code).toDouble()));
    m_codes->setText(codes.join(u','));
    close();
}

} // namespace korva::expedicao

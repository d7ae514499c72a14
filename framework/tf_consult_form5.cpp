/*
 * Sets up a consultation window's tool buttons and re-sorts its grid when a column title is
 * clicked. The click goes through a guarded connection to CliqueTitulo(), which finds the field
 * behind the column, rewrites the query's SQL with orderedBy() and opens the query again. The
 * ORDER BY marker line is both what orderedBy() searches for and what it writes, so a later click
 * replaces the previous ordering instead of adding a second one.
 */
#include "framework/tf_consult_form5.h"

#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/data/querytablemodel.h"
#include "platform/ui/guard.h"
#include "platform/ui/modulewindow.h"
#include "platform/ui/speedbutton.h"
#include "platform/ui/waitcursor.h"

#include <QFrame>
#include <QHeaderView>
#include <QPrintDialog>
#include <QTableView>

#include <stdexcept>

namespace korva::framework {

// Both are SQL comments, so they mark places in the statement without changing its meaning.
static const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
static const QString orderByMarker = QStringLiteral("/* Clausula ORDER BY */");

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setBorderIcons(true, true);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = ui::createDivider(this, QStringLiteral("ToolButton1"), 8, 26);
    addToToolBar(ToolButton1);

    B_Localiza = ui::createSpeedButton(this, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                   QStringLiteral("Localiza um registro"));
    b_detalhe = ui::createSpeedButton(this, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                  QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = ui::createSpeedButton(this, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                  QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = ui::createSpeedButton(this, QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                  QStringLiteral("Exibir o gráfico da consulta"));
    for (ui::SpeedButton *button : {B_Localiza, b_detalhe, b_imprime, b_grafico})
        addToToolBar(button);
    b_grafico->hide();
    B_Localiza->OnClick = [this](QObject *sender) { B_LocalizaClick(sender); };
}

QPrintDialog *TF_Consult_Form5::PrintDialog1()
{
    if (!m_printDialog) {
        m_printDialog = new QPrintDialog(this);
        ui::prepareModuleWindow(m_printDialog);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}

void TF_Consult_Form5::B_LocalizaClick(QObject *)
{
    leaveActiveControl(this);
}

void TF_Consult_Form5::assignTitleClick(QTableView *grid)
{
    ui::connectGuarded(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                       [this, grid](int column) { CliqueTitulo(grid, column); });
}

QStringList TF_Consult_Form5::orderedBy(QStringList lines, QString fieldName)
{
    // The last marker counts, so an earlier one, inside a subquery for instance, stays as it is.
    qsizetype last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(orderByMarker))
            last = i;
    // With the lines SELECT, marker, ORDER BY "A" and the field B, last is 1: the marker and
    // everything below it go, then the marker and ORDER BY "B" are added. Without a marker nothing
    // is cut.
    if (last >= 0)
        lines.erase(lines.begin() + last, lines.end());
    else
        lines.append(whereMarker);
    lines.append(orderByMarker);
    // Quotes inside the name are doubled, so a"b becomes "a""b" and remains one identifier.
    lines.append(QStringLiteral("ORDER BY \"%1\"").arg(fieldName.replace(u'"', QStringLiteral("\"\""))));
    return lines;
}

void TF_Consult_Form5::CliqueTitulo(QTableView *grid, int column)
{
    const ui::WaitCursor hourglass;
    // A grid without this kind of model gives a null here, which becomes a null query and index
    // -1, so the single test below catches it together with a closed query or a column without a
    // field.
    auto *model = qobject_cast<data::QueryTableModel *>(grid->model());
    data::Query *query = model ? model->query() : nullptr;
    const int fieldIndex = model ? model->fieldIndex(column) : -1;
    if (!query || !query->isActive() || fieldIndex < 0 || fieldIndex >= query->fieldCount())
        throw std::logic_error("A grade não mostra um campo de uma consulta nesta coluna");
    // Read before the SQL changes: changing it closes the query and its fields go.
    const QString fieldName = query->field(fieldIndex).fieldName();

    query->setSql(orderedBy(query->sql(), fieldName));
    query->open();
}

} // namespace korva::framework

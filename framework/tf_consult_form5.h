// The base of consultation windows: the standard tool buttons, and a data
// grid ordered by the title the user clicks.
#pragma once

#include "framework/tf_single_form5.h"

#include <QStringList>

class QFrame;
class QPrintDialog;
class QTableView;

namespace korva::framework {

class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);

    QFrame *ToolButton1 = nullptr;
    ui::SpeedButton *B_Localiza = nullptr;
    ui::SpeedButton *b_detalhe = nullptr;
    ui::SpeedButton *b_imprime = nullptr;
    ui::SpeedButton *b_grafico = nullptr;
    // Created on first use: building a print dialog asks the print system for printers.
    QPrintDialog *PrintDialog1();

    // Takes the focus from the control being edited, so its exit check
    // (a numeric edit's range check) runs before a search starts.
    virtual void B_LocalizaClick(QObject *Sender);

    // Re-runs the grid's query ordered by the column's field. The grid's
    // model is a QueryTableModel whose query's SQL carries the marker lines.
    // Errors of reopening propagate; the query then stays closed with the new SQL.
    void CliqueTitulo(QTableView *grid, int column);
    // The statement's lines with the ordering after the last ORDER BY marker
    // replaced (or both markers added) by the quoted field name.
    static QStringList orderedBy(QStringList lines, QString fieldName);
    // Binds CliqueTitulo to clicks on the grid's column titles.
    void assignTitleClick(QTableView *grid);

private:
    QPrintDialog *m_printDialog = nullptr;
};

} // namespace korva::framework

// The base of report-parameter windows. A descendant binds its report
// handler to B_Visualiza and B_Imprime (OnClick) in its constructor and
// tells the two apart by the sender. When the window is created the form
// puts guards in place of those bindings: a click first takes the focus
// from the field being edited, so its exit check runs (and an error there
// ends the click), and a click that arrives while a report is still running
// does nothing. Enter moves to the next control; captions follow the
// module's language.
#pragma once

#include "framework/form.h"
#include "platform/ui/speedbutton.h"

class QFrame;

namespace korva::data {
class Query;
}
namespace korva::report {
class Report;
}
namespace korva::ui {
class FormTranslator;
class ToolBarStrip;
}

namespace korva::framework {

class TF_Print_Form5 : public Form
{
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget *parent = nullptr);

    ui::ToolBarStrip *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QFrame *ToolBar1 = nullptr;
    ui::SpeedButton *B_Sair = nullptr;
    ui::SpeedButton *B_Imprime = nullptr;
    ui::SpeedButton *B_Visualiza = nullptr;
    QFrame *Bevel_Panel = nullptr;
    ui::SpeedButton *B_Envia = nullptr; // hidden, for descendants to show and bind
    ui::FormTranslator *siLang_F_Print_Form5 = nullptr;
    ui::SpeedButton *B_Exportar = nullptr; // hidden, for descendants to show and bind
    QFrame *ToolButton1 = nullptr;

    // For descendants; the form itself never uses them.
    data::Query *MainTable = nullptr;
    report::Report *ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    // Below the tool bar; descendants place their filters here.
    QWidget *clientArea() const;

    // True exactly while a guarded button's handler runs.
    bool botaoClicado() const { return BotaoClicado; }

    // Captures the bindings of B_Visualiza and B_Imprime and binds the
    // guards in their place. An override calls the inherited one first.
    void FormCreate(QObject *Sender) override;
    // Empty; descendants call them first and add their work.
    void FormShow(QObject *Sender) override;
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    // The Enter rule.
    void FormKeyPress(QObject *Sender, QChar &Key) override;
    virtual void B_SairClick(QObject *Sender);
    void ToolButton6Click(QObject *Sender);
    // Printer and page range; the choice is not kept.
    void B_ConfiguraClick(QObject *Sender);
    // Shows Report in the module-wide viewer, released when it closes.
    // A file printed to from the viewer is named after documentName.
    void Preview(QObject *Sender, report::Report *Report, const QString &documentName = {});

    // Export (tf_print_form5_export.cpp). A file that exists is asked about
    // first (except by exportar_excel2); files are written beside their name
    // and moved over it when whole.
    //
    // Every field of the query to a workbook; offers to open it afterwards.
    // Reports its own success and failure and never throws.
    void exportar_excel2(data::Query &Q_Registro, const QString &caminho);
    // The first NumeroTotalColunas fields (every one when 0) through the
    // spreadsheet application, each value a number, a date or a text as its
    // text reads. Errors propagate.
    void exportar_excel(data::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas);
    // The report as a PDF file. The report keeps the PDF device, the file
    // name and its print dialog switched off. Errors propagate.
    void exportar_pdf(report::Report &ppRelatorio, const QString &caminho);
    // Opens the export dialog on the query and the report, modally, and
    // releases it when it closes.
    void exportar_relatorio(data::Query *Q_Registro, report::Report *ppRelatorio, int NumeroTotalColunas);

protected:
    // Esc does not close a report-parameter window: the filters typed are kept.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Opens an exported workbook for the user: the spreadsheet program of the
    // settings, else LibreOffice, else a warning. Never throws.
    void abrir_planilha(const QString &caminho);
    void abrir_excel(const QString &caminho);
    void abrir_openoffice(const QString &caminho);
    // The file-exists question; true to go on.
    bool sobrescreve(const QString &caminho) const;

    void ExecutaEventoVisualiza(QObject *Sender);
    void ExecutaEventoImprime(QObject *Sender);
    void runGuarded(QObject *Sender, const ui::TNotifyEvent &handler);
    void createTranslator();

    bool BotaoClicado = false;
    ui::TNotifyEvent EventoVisualizaFilho;
    ui::TNotifyEvent EventoImprimeFilho;
};

// The hidden instance the export dialog runs its exports on, while it is open.
extern TF_Print_Form5 *F_Print_Form5;

} // namespace korva::framework

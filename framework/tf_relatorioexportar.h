// The export dialog: the user picks a format, Excel or PDF, and a file, and
// "&Salvar" runs the export on a hidden print form that lives as long as
// the dialog. The dialog stays open for further exports.
#pragma once

#include "framework/tf_consult_form5.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace korva::data {
class Query;
}
namespace korva::report {
class Report;
}

namespace korva::framework {

class TF_Print_Form5;

class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);
    ~TF_RelatorioExportar() override;

    QComboBox *cxComboFormaExportar = nullptr;
    // The file-save dialog's settings; it is shown through the file dialog service.
    struct
    {
        QString DefaultExt = QStringLiteral("xlsx");
    } SaveDialog1;
    QLineEdit *caminho = nullptr;
    ui::SpeedButton *b_arquivo = nullptr;
    QLabel *Label11 = nullptr;
    QLabel *Label1 = nullptr;

    // Set by the opener before the dialog is shown.
    data::Query *Q_Registro = nullptr;       // to the workbook
    report::Report *ppRelatorio = nullptr;   // to the PDF
    int NumeroTotalColunas = 0;              // not used: the workbook takes every field

    // Creates the hidden print form F_Print_Form5.
    void FormCreate(QObject *Sender) override;
    // Selects "Excel".
    void FormShow(QObject *Sender) override;
    // Releases F_Print_Form5.
    void FormDestroy(QObject *Sender) override;
    // The file-save dialog; its file goes to caminho.
    void b_arquivoClick(QObject *Sender);
    // Exports to the path in caminho: a workbook under exactly that name, or
    // a PDF under that name with ".pdf" appended.
    void B_LocalizaClick(QObject *Sender) override;

private:
    std::unique_ptr<TF_Print_Form5> m_printForm;
};

// The dialog while exportar_relatorio shows it.
extern TF_RelatorioExportar *F_RelatorioExportar;

} // namespace korva::framework

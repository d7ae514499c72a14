/*
 * Lets the user choose a format and a path, then passes the query or the report to a print form
 * that does the writing. The opener sets the sources, FormCreate makes the print form and FormShow
 * preselects a format before the save button is used. Messages and exports both go through
 * m_printForm, so it has to exist by then. FormDestroy takes it down again, together with the
 * global pointer to it.
 */
#include "framework/tf_relatorioexportar.h"

#include "framework/tf_print_form5.h"
#include "platform/ui/filedialogservice.h"
#include "platform/ui/formtranslator.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/guard.h"
#include "platform/ui/speedbutton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <stdexcept>

namespace korva::framework {

TF_RelatorioExportar *F_RelatorioExportar = nullptr;

// Positions are the window's; the client area starts under the tool bar.
static constexpr int toolBarHeight = 37;

static QLabel *rightAlignedLabel(QWidget *parent, const QString &name, const QString &caption, const QWidget *field)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->adjustSize();
    // The label ends 6 pixels left of the field and is centred on its height, so the field needs
    // its geometry first. For a field at x 75, a label 45 wide starts at 24.
    label->move(field->x() - 6 - label->width(), field->y() + (field->height() - label->height()) / 2);
    return label;
}

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent)
    : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168);

    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setIcon(ui::glyph(QStringLiteral("document-save")));
    b_detalhe->hide();
    b_imprime->hide();

    QWidget *client = clientArea();
    cxComboFormaExportar = new QComboBox(client);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->setEditable(true);
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    // A window position of 74 becomes 37 inside the client area.
    cxComboFormaExportar->setGeometry(75, 74 - toolBarHeight, 219, 21);

    caminho = new QLineEdit(client);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(75, 104 - toolBarHeight, 331, 21);

    b_arquivo = new ui::SpeedButton(client);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b_arquivo->setGeometry(412, 103 - toolBarHeight, 20, 22);
    b_arquivo->OnClick = [this](QObject *sender) { b_arquivoClick(sender); };

    Label11 = rightAlignedLabel(client, QStringLiteral("Label11"), QStringLiteral("Caminho"), caminho);
    Label1 = rightAlignedLabel(client, QStringLiteral("Label1"), QStringLiteral("Formato"), cxComboFormaExportar);

    setTabOrder(cxComboFormaExportar, caminho);
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    // Called here because the base destructors no longer reach this class's override.
    ui::guarded(this, [this] { FormDestroy(this); });
    // Cleared only if it still names this dialog, so a pointer to another one survives.
    if (F_RelatorioExportar == this)
        F_RelatorioExportar = nullptr;
}

void TF_RelatorioExportar::FormCreate(QObject *Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    m_printForm = std::make_unique<TF_Print_Form5>();
    F_Print_Form5 = m_printForm.get();
}

void TF_RelatorioExportar::FormShow(QObject *Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    cxComboFormaExportar->setCurrentIndex(0);
}

// The global is cleared before the form is deleted, so it never points to a dead form, and only if
// it names this dialog's own form.
void TF_RelatorioExportar::FormDestroy(QObject *Sender)
{
    TF_Consult_Form5::FormDestroy(Sender);
    if (F_Print_Form5 == m_printForm.get())
        F_Print_Form5 = nullptr;
    m_printForm.reset();
}

void TF_RelatorioExportar::b_arquivoClick(QObject *)
{
    const QString file = ui::fileDialogService().saveFileName(this, SaveDialog1.DefaultExt);
    // An empty name means that no file was chosen, and the path typed so far stays.
    if (!file.isEmpty())
        caminho->setText(file);
}

void TF_RelatorioExportar::B_LocalizaClick(QObject *Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->text().isEmpty()) {
        m_printForm->siLang_F_Print_Form5->messageDlg(
            QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
            ui::MessageIcon::Information, ui::MessageButton::Ok);
        caminho->setFocus();
        return;
    }
    // Entry 0 is "Excel". The combo box is editable, and any other text, including one missing
    // from the list (findText gives -1), takes the PDF branch.
    if (cxComboFormaExportar->findText(cxComboFormaExportar->currentText()) == 0) {
        // Only the source of the chosen format is required; the other may be null.
        if (!Q_Registro)
            throw std::logic_error("Nenhuma consulta foi entregue para exportar.");
        m_printForm->exportar_excel2(*Q_Registro, caminho->text());
    } else {
        if (!ppRelatorio)
            throw std::logic_error("Nenhum relatório foi entregue para exportar.");
        // Appended whatever the path ends in: users' habits rely on it.
        m_printForm->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    }
}

} // namespace korva::framework

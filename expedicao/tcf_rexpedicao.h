// The first generation of the shipping-report window: the manifest, order,
// customer, product, lines, box, production and movement filters with their
// lookup buttons, descriptions and date edits. The controls are created
// here; TF_RExpedicao adds the rest and lays the window out.
#pragma once

#include "framework/tf_print_form5.h"

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace korva::framework {
class RadioGroup;
class TNumEdit;
} // namespace korva::framework

namespace korva::expedicao {

class TCF_RExpedicao : public framework::TF_Print_Form5
{
    Q_OBJECT
public:
    explicit TCF_RExpedicao(QWidget *parent = nullptr);

    framework::TNumEdit *nEdit1 = nullptr; // manifest
    framework::TNumEdit *nEdit2 = nullptr; // order
    framework::TNumEdit *nEdit3 = nullptr; // product
    framework::TNumEdit *nEdit4 = nullptr; // customer
    QLineEdit *sEdit1 = nullptr;           // product lines, "3,12"
    QLineEdit *sEdit4 = nullptr;           // box number
    QCheckBox *cbRomaneio = nullptr;
    QCheckBox *cbPedido = nullptr;
    QCheckBox *cbCliente = nullptr;
    QCheckBox *cbProduto = nullptr;
    QCheckBox *cbLinhas = nullptr;
    QCheckBox *cbCaixa = nullptr;
    QCheckBox *cbProducao = nullptr;
    QCheckBox *cbMovimento = nullptr;
    QToolButton *B_Romaneio = nullptr;
    QToolButton *B_Pedido = nullptr;
    QToolButton *B_Cliente = nullptr;
    QToolButton *B_Produto = nullptr;
    QToolButton *B_Linhas = nullptr;
    QLabel *Label1 = nullptr; // manifest description
    QLabel *Label2 = nullptr; // order description
    QLabel *Label3 = nullptr; // product description
    QLabel *Label4 = nullptr; // "a" of the production range
    QLabel *Label5 = nullptr; // "a" of the movement range
    QLabel *Label6 = nullptr; // customer description
    QDateEdit *AdrockDateTimeEdit1 = nullptr;     // production, start
    QDateEdit *AdrockDateTimeEdit2 = nullptr;     // production, end
    QDateTimeEdit *AdrockDateTimeEdit3 = nullptr; // movement, start
    QDateTimeEdit *AdrockDateTimeEdit4 = nullptr; // movement, end
    // The old print-type choice: kept hidden, without function.
    framework::RadioGroup *rgTipoImpressao = nullptr;
};

} // namespace korva::expedicao

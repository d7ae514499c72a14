// The report window's lookups: the seven lookup buttons, the line picker,
// the description shown when a code field is left, and F3 on the fields.
#include "expedicao/tf_rexpedicao.h"

#include "expedicao/filterlookups.h"
#include "expedicao/tf_rexpedicaolinhas.h"
#include "framework/tnumedit.h"
#include "lookup/tf_pesquisaglobal5.h"
#include "platform/data/query.h"

#include <QLabel>
#include <QToolButton>

#include <QScopeGuard>

#include <cmath>
#include <memory>

namespace korva::expedicao {

// Shared path of the code lookups: it reads the filters off the window, lets the user pick, then
// writes the code and runs the field's own exit handler, passed in as a member pointer. A picked
// code therefore goes through the same steps as a typed one.
void TF_RExpedicao::openLookup(LookupFilter filter, framework::TNumEdit *field, void (TF_RExpedicao::*exit)(QObject *))
{
    LookupContext context;
    // The mark is compared exactly, so only a capital "R" counts. describe() makes the same test;
    // the two must stay alike, or a region code could be picked in one mode and described in the
    // other.
    context.regionMode = Filtro_Digitacao_Pedido == QLatin1String("R");
    // A user without an employee row, or with another mark, does not see every region.
    context.seesAllRegions = Q_Permissao->isActive() && !Q_Permissao->isEmpty()
                             && Q_Permissao->fieldByName(QStringLiteral("VISUALIZAR_REGIOES")).asInteger() == 1;
    context.empresa = chosenCompany();
    // The edits hold doubles, so codes are rounded, not cut: 41.9999999 gives 42, where a plain
    // cast would give 41.
    const auto value = [](const framework::TNumEdit *edit) { return qint64(std::llround(edit->Value())); };
    context.romaneio = value(nEdit1);
    context.pedido = value(nEdit2);
    context.agente = value(nEdit5);
    context.regiao = value(nEdit6);
    const LookupCall call = lookupCall(filter, context);
    const QVariant picked =
        lookup::F_PesquisaGlobal5->Open(call.selection, 1, call.defaultField, call.defaultOperator, lookup::pgWordSearch, QString());
    // A null result means that nothing was picked: the field and its description stay as they
    // were.
    if (picked.isNull())
        return;
    // The value must be in place before the exit handler runs, because the handler reads the code
    // back from the field.
    field->SetValue(picked.toDouble());
    (this->*exit)(field);
}

void TF_RExpedicao::describe(LookupFilter filter, framework::TNumEdit *field, QLabel *label)
{
    label->setText(codeDescription(filter, Filtro_Digitacao_Pedido == QLatin1String("R"), qint64(std::llround(field->Value()))));
}

void TF_RExpedicao::B_RomaneioClick(QObject *)
{
    openLookup(LookupFilter::Romaneio, nEdit1, &TF_RExpedicao::nEdit1Exit);
}

void TF_RExpedicao::B_PedidoClick(QObject *)
{
    openLookup(LookupFilter::Pedido, nEdit2, &TF_RExpedicao::nEdit2Exit);
}

void TF_RExpedicao::B_ProdutoClick(QObject *)
{
    openLookup(LookupFilter::Produto, nEdit3, &TF_RExpedicao::nEdit3Exit);
}

void TF_RExpedicao::B_ClienteClick(QObject *)
{
    openLookup(LookupFilter::Cliente, nEdit4, &TF_RExpedicao::nEdit4Exit);
}

void TF_RExpedicao::B_AgenteClick(QObject *)
{
    openLookup(LookupFilter::Agente, nEdit5, &TF_RExpedicao::nEdit5Exit);
}

void TF_RExpedicao::B_RegiaoClick(QObject *)
{
    // By default a click on a tool button does not move the focus, so the field takes it here,
    // before the lookup opens.
    nEdit6->setFocus(Qt::OtherFocusReason);
    openLookup(LookupFilter::Regiao, nEdit6, &TF_RExpedicao::nEdit6Exit);
}

void TF_RExpedicao::b_OpClick(QObject *)
{
    nEdit7->setFocus(Qt::OtherFocusReason);
    openLookup(LookupFilter::Op, nEdit7, &TF_RExpedicao::nEdit7Exit);
}

void TF_RExpedicao::B_LinhasClick(QObject *)
{
    const std::unique_ptr<TF_RExpedicaoLinhas> picker(new TF_RExpedicaoLinhas(sEdit1, this));
    // The picker gets sEdit1 itself and writes the chosen codes into it, so there is no result of
    // exec() to handle here.
    F_RExpedicaoLinhas = picker.get();
    // Declared after the picker, so it runs first on the way out: the global pointer is cleared
    // before the window it points to is deleted, also when exec() throws.
    const auto forget = qScopeGuard([] { F_RExpedicaoLinhas = nullptr; });
    picker->exec();
}

void TF_RExpedicao::nEdit1Exit(QObject *)
{
    // Zero stands for an empty field, which has no items to check. The description is still
    // refreshed below, so the text of an earlier code does not stay beside an emptied field.
    if (nEdit1->Value() != 0)
        CheckShippedItems(0, nEdit1->Value());
    describe(LookupFilter::Romaneio, nEdit1, Label1);
}

void TF_RExpedicao::nEdit2Exit(QObject *)
{
    // The order number goes in the first argument and the zero in the second, the reverse of
    // nEdit1Exit.
    if (nEdit2->Value() != 0)
        CheckShippedItems(nEdit2->Value(), 0);
    describe(LookupFilter::Pedido, nEdit2, Label2);
}

void TF_RExpedicao::nEdit3Exit(QObject *)
{
    describe(LookupFilter::Produto, nEdit3, Label3);
}

void TF_RExpedicao::nEdit4Exit(QObject *)
{
    describe(LookupFilter::Cliente, nEdit4, Label6);
}

void TF_RExpedicao::nEdit5Exit(QObject *)
{
    describe(LookupFilter::Agente, nEdit5, Label8);
}

void TF_RExpedicao::nEdit6Exit(QObject *)
{
    describe(LookupFilter::Regiao, nEdit6, Label10);
}

void TF_RExpedicao::nEdit7Exit(QObject *)
{
    describe(LookupFilter::Op, nEdit7, Label12);
}

// Going through click() gives F3 the same path as the mouse, including the focus change some
// buttons make. The callers drop the modifiers, so Shift+F3 works too.
void TF_RExpedicao::pressLookupOnF3(int key, QToolButton *button)
{
    // A disabled field gets no keys, and a disabled button ignores the click.
    if (key == Qt::Key_F3)
        button->click();
}

void TF_RExpedicao::nEdit1KeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    pressLookupOnF3(Key, B_Romaneio);
}

void TF_RExpedicao::nEdit2KyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    pressLookupOnF3(Key, B_Pedido);
}

void TF_RExpedicao::nEdit3KeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    pressLookupOnF3(Key, B_Produto);
}

void TF_RExpedicao::nEdit4KeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    pressLookupOnF3(Key, B_Cliente);
}

void TF_RExpedicao::nEdit5KeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    pressLookupOnF3(Key, B_Agente);
}

void TF_RExpedicao::nEdit6KeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    pressLookupOnF3(Key, B_Regiao);
}

void TF_RExpedicao::nEdit7KeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    pressLookupOnF3(Key, b_Op);
}

void TF_RExpedicao::sEdit1KeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    pressLookupOnF3(Key, B_Linhas);
}

} // namespace korva::expedicao

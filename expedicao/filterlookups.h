// The lookups behind the report window's code fields: the selection each
// lookup dialog shows, narrowed by the filters already entered and by what
// the user may see, and the description shown beside a field once it holds
// a code. Filter values and the company code enter the selections as plain
// integers; no typed text ever does.
#pragma once

#include <QString>

namespace korva::expedicao {

enum class LookupFilter { Romaneio, Pedido, Produto, Cliente, Agente, Regiao, Op };

// What the selections depend on at the moment of the click.
struct LookupContext {
    bool regionMode = true;     // else sales-team mode
    bool seesAllRegions = false; // VISUALIZAR_REGIOES of the user's employee row is 1
    qint64 empresa = 0;         // the company chosen on the form
    qint64 romaneio = 0;        // m
    qint64 pedido = 0;          // p
    qint64 agente = 0;          // a
    qint64 regiao = 0;          // r: region or team, by the mode
};

// The dialog's presets: the selection, the 1-based search column and operator.
struct LookupCall {
    QString selection;
    int defaultField;
    int defaultOperator;
};

LookupCall lookupCall(LookupFilter filter, const LookupContext &context);

// The description of a code: GetValorCampo's arguments, and the text shown
// for a zero code instead of looking anything up.
struct DescriptionLookup {
    QString sources;
    QString column;
    QString keyColumn;
    QString condition;
    QString zeroText;
};

DescriptionLookup descriptionLookup(LookupFilter filter, bool regionMode);
// The description shown beside a field holding key (on "Data_Base"); empty when none.
QString codeDescription(LookupFilter filter, bool regionMode, qint64 key);

} // namespace korva::expedicao

/*
 * Builds the SQL text behind each code field of the report window, both the selection for the
 * lookup dialog and the parts that fetch a code's description. lookupCall picks a builder by
 * filter, and the builder collects SQL lines from shared fragments for the source list, the
 * optional filters, the company and the user's visibility. Region mode and sales-team mode differ
 * in tables and columns, so the fragments and the builders branch on the same regionMode flag.
 * codeDescription goes the other way, from a stored code to its text, and is the one function here
 * that calls the database helper itself.
 */
#include "expedicao/filterlookups.h"

#include "expedicao/basestatements.h"
#include "session/korvahelpers.h"

#include <QStringList>

namespace korva::expedicao {

namespace {

// Operator numbers that lookupCall puts into LookupCall::defaultOperator.
constexpr int Iniciado = 1;
constexpr int Finalizado = 2;
constexpr int Contendo = 3;

// Plain decimal digits in any locale, with no group separators that could break the SQL.
QString integer(qint64 value)
{
    return QString::number(value);
}

// The column equals the value, or, for 0, is merely not null.
QString anyOrEqual(const QString &column, qint64 value)
{
    // With 7 the line reads DECODE(7 ,0,column,7), which yields 7, so the column must equal 7.
    // With 0 the DECODE yields the column itself, and column = column holds for every row except
    // those where it is null. Both markers are filled in one arg call, and %2 is replaced in both
    // places.
    return QStringLiteral("    AND %1 = DECODE(%2 ,0,%1,%2) ").arg(column, integer(value));
}

// Unlike anyOrEqual, 0 is no wildcard here: it selects rows whose company code is 0.
QString company(const QString &alias, qint64 empresa)
{
    return QStringLiteral("    AND %1.CODIGO_EMPRESA = %2").arg(alias, integer(empresa));
}

// Both forms are about orders, so a builder using this must have PED among its sources. In region
// mode it must also build its FROM line with from(), which adds the permission row under the same
// flag.
QStringList visibility(const LookupContext &c)
{
    return c.regionMode ? regionVisibility(QStringLiteral("PED.SEQUENCIAL_REGIAO_VENDA")) : teamVisibility();
}

// c.regiao holds a region or a team code depending on the mode, so the column it is compared with
// has to switch along with it.
QString regionOrTeamColumn(const LookupContext &c)
{
    return c.regionMode ? QStringLiteral("PED.SEQUENCIAL_REGIAO_VENDA") : QStringLiteral("PED.ID_EQUIPE_VENDA");
}

// The FROM line: the sources, with the permission row in region mode.
QString from(QStringList sources, const LookupContext &c)
{
    // The list is a by-value copy, so the extra source never reaches the caller's list.
    if (c.regionMode)
        sources << permissionRowFU();
    return QStringLiteral("FROM ") + sources.join(QStringLiteral(", "));
}

// Keeps an order only if at least one of its items has a lot row. As an EXISTS test it adds no
// rows, so an order with ten lots is still listed once, which lets pedido do without DISTINCT. It
// refers to PED of the enclosing statement.
const QStringList shippedItems = {
    QStringLiteral("    AND EXISTS (SELECT 1 "),
    QStringLiteral("FROM KORVA_VEN.ITEM_PEDIDO_LOTE IPL, "),
    QStringLiteral("KORVA_VEN.ITEM_PEDIDO IP "),
    QStringLiteral("WHERE IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO "),
    QStringLiteral("AND IP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO ) "),
};

QStringList romaneio(const LookupContext &c)
{
    // Here the region is read from the romaneio itself. No orders are joined, so each romaneio
    // comes up once without DISTINCT.
    if (c.regionMode) {
        QStringList s = {
            QStringLiteral("SELECT /*PRG# 344*/ ROM.SEQUENCIAL_ROMANEIO \"Romaneio\", TRUNC(ROM.DATA) \"Data\", REG.NOME \"Região Venda\""),
            from({QStringLiteral("KORVA_VEN.ROMANEIO ROM"), QStringLiteral("KORVA_FIN.REGIAO_VENDA REG")}, c),
            QStringLiteral("WHERE ROM.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA"),
            anyOrEqual(QStringLiteral("ROM.SEQUENCIAL_REGIAO_VENDA"), c.regiao),
            company(QStringLiteral("ROM"), c.empresa),
        };
        // The region column of ROM is passed because this statement has no PED, which is also why
        // visibility() can't be used here.
        s << regionVisibility(QStringLiteral("ROM.SEQUENCIAL_REGIAO_VENDA"));
        return s << QStringLiteral("ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC");
    }
    // The team is known only through the orders, so the join repeats a romaneio for each of them.
    // DISTINCT folds these: three orders of one team give one row, while orders of two teams give
    // two. This mode also requires a vehicle plate and a seal number.
    QStringList s = {
        QStringLiteral("SELECT /*PRG# 344*/ DISTINCT ROM.SEQUENCIAL_ROMANEIO \"Romaneio\", TRUNC(ROM.DATA) \"Data\", E.DESCRICAO \"Equipe Venda\""),
        QStringLiteral("FROM KORVA_VEN.ROMANEIO ROM, KORVA_VEN.PEDIDO PED, KORVA_VEN.EQUIPE_VENDA E"),
        QStringLiteral("WHERE ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO"),
        QStringLiteral("    AND PED.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA"),
        anyOrEqual(QStringLiteral("PED.ID_EQUIPE_VENDA"), c.regiao),
        QStringLiteral("    AND ROM.PLACA_VEICULO IS NOT NULL"),
        QStringLiteral("    AND ROM.NUMERO_LACRE IS NOT NULL"),
        company(QStringLiteral("ROM"), c.empresa),
    };
    s << teamVisibility();
    return s << QStringLiteral("ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC");
}

// The two modes differ in the joined name table and in the third column. The join with ROM leaves
// out orders that have no romaneio, even when the romaneio filter is 0.
QStringList pedido(const LookupContext &c)
{
    QStringList s;
    if (c.regionMode)
        s << QStringLiteral("SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO \"Pedido\", ROM.SEQUENCIAL_ROMANEIO \"Romaneio\", REG.NOME \"Região Venda\"")
          << from({QStringLiteral("KORVA_VEN.ROMANEIO ROM"), QStringLiteral("KORVA_VEN.PEDIDO PED"),
                   QStringLiteral("KORVA_FIN.REGIAO_VENDA REG")}, c)
          << QStringLiteral("WHERE ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO")
          << QStringLiteral("    AND PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA");
    else
        s << QStringLiteral("SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO \"Pedido\", ROM.SEQUENCIAL_ROMANEIO \"Romaneio\", E.DESCRICAO \"Equipe Venda\"")
          << QStringLiteral("FROM KORVA_VEN.ROMANEIO ROM, KORVA_VEN.PEDIDO PED, KORVA_VEN.EQUIPE_VENDA E")
          << QStringLiteral("WHERE ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO")
          << QStringLiteral("    AND PED.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA");
    // Conditions common to both modes. They all start with AND or extend the WHERE clause above,
    // so they must follow it, and ORDER BY must stay last.
    s << anyOrEqual(QStringLiteral("PED.SEQUENCIAL_ROMANEIO"), c.romaneio) << anyOrEqual(regionOrTeamColumn(c), c.regiao)
      << company(QStringLiteral("PED"), c.empresa) << visibility(c) << shippedItems
      << QStringLiteral("ORDER BY PED.SEQUENCIAL_PEDIDO DESC");
    return s;
}

// Lists a product once per order, however many lots of it the order has. Since anyOrEqual drops
// nulls, orders without a romaneio stay out even when that filter is 0. Both ORDER BY columns are
// also selected, which Oracle demands of a DISTINCT query; keep that when changing either list.
QStringList produto(const LookupContext &c)
{
    QStringList s = {
        QStringLiteral("SELECT /*PRG# 344*/ DISTINCT PRD.CODIGO_PRODUTO \"Produto\", PRD.DESCRICAO \"Descrição\", PED.SEQUENCIAL_PEDIDO \"Pedido\""),
        from({QStringLiteral("KORVA_VEN.PEDIDO PED"), QStringLiteral("KORVA_VEN.ITEM_PEDIDO IPE"),
              QStringLiteral("KORVA_VEN.ITEM_PEDIDO_LOTE IPL"), QStringLiteral("KORVA_VEN.PRODUTO PRD")}, c),
        QStringLiteral("WHERE PED.SEQUENCIAL_PEDIDO = IPE.SEQUENCIAL_PEDIDO"),
        QStringLiteral("    AND IPE.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"),
        QStringLiteral("    AND IPL.SEQUENCIAL_PRODUTO = PRD.SEQUENCIAL_PRODUTO"),
        anyOrEqual(QStringLiteral("PED.SEQUENCIAL_ROMANEIO"), c.romaneio),
        anyOrEqual(QStringLiteral("PED.SEQUENCIAL_PEDIDO"), c.pedido),
        company(QStringLiteral("PED"), c.empresa),
    };
    return s << visibility(c) << QStringLiteral("ORDER BY PED.SEQUENCIAL_PEDIDO, PRD.CODIGO_PRODUTO");
}

// The only selection narrowed by the agent as well. The representative table supplies no column,
// but joining it drops orders whose representative code has no row there.
QStringList cliente(const LookupContext &c)
{
    QStringList s = {
        QStringLiteral("SELECT /*PRG# 344*/ DISTINCT CLI.CODIGO_CLIENTE \"Código\", CLI.RAZAO_SOCIAL \"Cliente\", "
                       "PED.SEQUENCIAL_ROMANEIO \"Romaneio\", PED.SEQUENCIAL_PEDIDO \"Pedido\", ped.codigo_representante \"Agente\""),
        from({QStringLiteral("KORVA_VEN.PEDIDO PED"), QStringLiteral("KORVA_FIN.CLIENTE CLI"),
              QStringLiteral("korva_fin.representante rep")}, c),
        QStringLiteral("WHERE PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE"),
        QStringLiteral("    AND ped.codigo_representante = rep.codigo_representante"),
        anyOrEqual(regionOrTeamColumn(c), c.regiao),
        anyOrEqual(QStringLiteral("PED.SEQUENCIAL_ROMANEIO"), c.romaneio),
        anyOrEqual(QStringLiteral("PED.SEQUENCIAL_PEDIDO"), c.pedido),
        anyOrEqual(QStringLiteral("PED.CODIGO_REPRESENTANTE"), c.agente),
        company(QStringLiteral("PED"), c.empresa),
    };
    return s << visibility(c) << QStringLiteral("ORDER BY PED.SEQUENCIAL_PEDIDO DESC");
}

// Takes the same region, romaneio and order filters as cliente, but leaves out the agent, which is
// the value being chosen here.
QStringList agente(const LookupContext &c)
{
    QStringList s = {
        QStringLiteral("SELECT /*PRG# 344*/ DISTINCT PED.CODIGO_REPRESENTANTE \"Agente\", REP.razao_social \"Descrição\", "
                       "PED.SEQUENCIAL_ROMANEIO \"Romaneio\", PED.SEQUENCIAL_PEDIDO \"Pedido\""),
        from({QStringLiteral("KORVA_VEN.PEDIDO PED"), QStringLiteral("KORVA_FIN.REPRESENTANTE REP")}, c),
        QStringLiteral("WHERE PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE"),
        anyOrEqual(regionOrTeamColumn(c), c.regiao),
        anyOrEqual(QStringLiteral("PED.SEQUENCIAL_ROMANEIO"), c.romaneio),
        anyOrEqual(QStringLiteral("PED.SEQUENCIAL_PEDIDO"), c.pedido),
        company(QStringLiteral("PED"), c.empresa),
    };
    return s << visibility(c) << QStringLiteral("ORDER BY PED.SEQUENCIAL_PEDIDO DESC");
}

QStringList regiao(const LookupContext &c)
{
    // In SQL, user is the name of the connected database user, so the list holds the teams
    // assigned to that login.
    if (!c.regionMode)
        return {QStringLiteral("SELECT /*PRG #6134*/ e.id_equipe_venda \"Código\", e.Descricao \"Descricao\""),
                QStringLiteral("FROM korva_ven.equipe_venda e, korva_ven.equipe_venda_usuario eu"),
                QStringLiteral("WHERE e.id_equipe_venda = eu.id_equipe_venda"), QStringLiteral("AND eu.username = user")};
    // The permission was already read into the context, so the full list needs neither the
    // permission row nor a join.
    if (c.seesAllRegions)
        return {QStringLiteral("SELECT /*PRG #6134*/ SEQUENCIAL_REGIAO_VENDA \"Código\", NOME \"Nome\""),
                QStringLiteral("FROM KORVA_FIN.REGIAO_VENDA")};
    // Both tables have the region column: it is qualified, or the server refuses it as ambiguous.
    return {QStringLiteral("SELECT /*PRG #6134*/ rv.sequencial_regiao_venda \"Código\", nome \"Descricao\""),
            QStringLiteral("FROM korva_fin.regiao_venda rv, korva_fin.regiao_usuario ru"),
            QStringLiteral("WHERE rv.sequencial_regiao_venda = ru.sequencial_regiao_venda"), QStringLiteral("AND ru.usuario = user")};
}

// Depends on the company alone; the other filters, the mode and the user's visibility play no
// part.
QStringList op(const LookupContext &c)
{
    return {QStringLiteral("SELECT /*PRG #7852*/ T.ID_TABELA_PCP \"Número\", T.DESCRICAO \"Descrição\""),
            QStringLiteral("FROM KORVA_PCP.TABELA_PCP T"), QStringLiteral("WHERE T.codigo_empresa = ") + integer(c.empresa)};
}

} // namespace

LookupCall lookupCall(LookupFilter filter, const LookupContext &context)
{
    // The parameter op hides the function op() only inside this lambda, so the Op case below still
    // calls the function. The field number counts the selected columns from 1: for Romaneio, 3 is
    // the region or team name, and for Produto, 2 is the description. Reordering a SELECT list
    // means changing the number here.
    const auto call = [](const QStringList &lines, int field, int op) { return LookupCall{lines.join(u'\n'), field, op}; };
    switch (filter) {
    case LookupFilter::Romaneio: return call(romaneio(context), 3, Iniciado);
    case LookupFilter::Pedido: return call(pedido(context), 3, Iniciado);
    case LookupFilter::Produto: return call(produto(context), 2, Iniciado);
    case LookupFilter::Cliente: return call(cliente(context), 2, Contendo);
    case LookupFilter::Agente: return call(agente(context), 2, Contendo);
    case LookupFilter::Regiao: return call(regiao(context), 2, Finalizado);
    case LookupFilter::Op: return call(op(context), 2, Contendo);
    }
    // Reached only by a value outside the enum; gives an empty selection with both numbers 0.
    return {};
}

// The mode matters only for Regiao. Where two tables are named, the condition joins them, and
// without it each key would be paired with every row of the other table.
DescriptionLookup descriptionLookup(LookupFilter filter, bool regionMode)
{
    switch (filter) {
    case LookupFilter::Romaneio:
        return {QStringLiteral("KORVA_VEN.ROMANEIO"), QStringLiteral("PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')"),
                QStringLiteral("SEQUENCIAL_ROMANEIO"), {}, {}};
    case LookupFilter::Pedido:
        return {QStringLiteral("KORVA_VEN.PEDIDO PED, KORVA_FIN.REGIAO_VENDA REG"), QStringLiteral("REG.NOME"),
                QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA"), {}};
    case LookupFilter::Produto:
        return {QStringLiteral("KORVA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"), {}, {}};
    case LookupFilter::Cliente:
        // Going through the orders means that only clients with an order match, and the same name
        // comes back once per order. The agent below works alike.
        return {QStringLiteral("KORVA_VEN.PEDIDO PED, KORVA_FIN.CLIENTE CLI"), QStringLiteral("CLI.RAZAO_SOCIAL"),
                QStringLiteral("CLI.CODIGO_CLIENTE"), QStringLiteral("PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE"), {}};
    case LookupFilter::Agente:
        return {QStringLiteral("KORVA_VEN.PEDIDO PED, KORVA_FIN.REPRESENTANTE REP"), QStringLiteral("REP.RAZAO_SOCIAL"),
                QStringLiteral("REP.CODIGO_REPRESENTANTE"), QStringLiteral("PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE"), {}};
    case LookupFilter::Regiao:
        if (regionMode)
            return {QStringLiteral("KORVA_FIN.REGIAO_VENDA"), QStringLiteral("NOME"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), {},
                    QStringLiteral("<Todas>")};
        return {QStringLiteral("KORVA_VEN.EQUIPE_VENDA"), QStringLiteral("DESCRICAO"), QStringLiteral("ID_EQUIPE_VENDA"), {},
                QStringLiteral("<Todas>")};
    case LookupFilter::Op:
        // A zero code shows a single space here, whereas Regiao shows its text for all and the
        // remaining filters show nothing.
        return {QStringLiteral("KORVA_PCP.TABELA_PCP"), QStringLiteral("DESCRICAO"), QStringLiteral("ID_TABELA_PCP"), {},
                QStringLiteral(" ")};
    }
    return {};
}

QString codeDescription(LookupFilter filter, bool regionMode, qint64 key)
{
    const DescriptionLookup lookup = descriptionLookup(filter, regionMode);
    // A zero code stands for no filter, so the answer is given without a database call.
    if (key == 0)
        return lookup.zeroText;
    const QVariant description = session::GetValorCampo(lookup.sources, lookup.column, lookup.keyColumn, lookup.condition, key);
    return description.isNull() ? QString() : description.toString();
}

} // namespace korva::expedicao

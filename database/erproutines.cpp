// The ERP's server routines. Package state (the current company, pending
// accounting inconsistencies) lives in the session, as Oracle package
// variables do; everything else is read from the ERP's tables.
#include "database/erpdatabase.h"

#include "platform/sql/connection.h"
#include "platform/sql/error.h"
#include "platform/sql/routines.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QVariantList>
#include <QVariantMap>

namespace korva::database {

using sql::RoutineContext;
using sql::SqlError;
using sql::Type;
using sql::Value;

namespace {

// Names under which the session keeps the package state. setEmpresa writes the company and
// getEmpresa reads it. contabilizaNota fills the pending list, gravaInconsistencia reads it and
// zeraInconsistencia drops it.
const QString companyKey = QStringLiteral("KORVA.PKG_KORVA.EMPRESA");
const QString pendingKey = QStringLiteral("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.PENDENTES");

using Arguments = std::vector<Value>;

// Gives a null Value both when the statement finds no row and when the first row's first column is
// null, so callers cannot tell the two apart.
Value firstValue(sql::Connection &connection, const QString &statement, const sql::Binds &binds)
{
    auto cursor = connection.query(statement, binds);
    return cursor->next() ? cursor->value(0) : Value();
}

Value getEmpresa(RoutineContext &context, const Arguments &)
{
    // A variable that was never set, or was removed, comes back as an invalid QVariant; it becomes
    // SQL null instead of company 0.
    const QVariant company = context.session.variables.value(companyKey);
    return company.isValid() ? Value(company.toLongLong()) : Value();
}

Value setEmpresa(RoutineContext &context, const Arguments &arguments)
{
    // Null removes the key rather than storing a null, so that the isValid() test in getEmpresa
    // keeps meaning "a company is set".
    if (arguments[0].isNull())
        context.session.variables.remove(companyKey);
    else
        context.session.variables.insert(companyKey, qlonglong(arguments[0].toInteger()));
    return {};
}

Value setNlsParameters(RoutineContext &context, const Arguments &)
{
    // The ERP's statements write dates day first and numbers with a decimal point.
    context.session.nlsDateFormat = QStringLiteral("DD/MM/YYYY");
    // The first character is the decimal mark and the second the group separator, as in 1,234.5.
    context.session.nlsNumericCharacters = QStringLiteral(".,");
    return {};
}

// Answers 1 or 0, never null. USER in the statement is the connected login, and the company is the
// argument, not the one setEmpresa stored.
Value permissaoEmpresa(RoutineContext &context, const Arguments &arguments)
{
    if (arguments[0].isNull())
        return Value(0);
    // COUNT(*) yields one row even without a grant, so granted is a number here and a missing
    // grant reads 0.
    const Value granted = firstValue(context.connection,
                                     QStringLiteral("SELECT COUNT(*) FROM KORVA.USUARIO_EMPRESA"
                                                    " WHERE USERNAME = USER AND CODIGO_EMPRESA = :EMPRESA"),
                                     {{QStringLiteral("EMPRESA"), arguments[0]}});
    return Value(granted.toInteger() > 0 ? 1 : 0);
}

// The user's message for a raw error: the ERP's own text for a known ORA code,
// otherwise the error's text without its code and without the call stack.
Value mensagemErro(RoutineContext &context, const Arguments &arguments)
{
    // Null, empty and all-blank input are treated alike: the answer is null.
    const QString raw = arguments[0].isNull() ? QString() : arguments[0].toText().trimmed();
    if (raw.isEmpty())
        return {};
    // Not anchored, so it finds a code anywhere in the text. The lookup uses the first one as a
    // number: "ORA-00001: " searches for CODIGO_ORA 1.
    static const QRegularExpression code(QStringLiteral("ORA-(\\d{5}): ?"));
    // Lines starting with ORA-06512 or ORA-04088 only tell where the error passed through, in a
    // routine or a trigger.
    static const QRegularExpression stackLine(QStringLiteral("^ORA-0(6512|4088): "));
    const auto match = code.match(raw);
    if (match.hasMatch()) {
        const Value message = firstValue(context.connection,
                                         QStringLiteral("SELECT MENSAGEM FROM KORVA.MENSAGEM_ERRO WHERE CODIGO_ORA = :CODIGO"),
                                         {{QStringLiteral("CODIGO"), Value(match.captured(1).toLongLong())}});
        // A code without a message row falls through to the cleaned text below.
        if (!message.isNull())
            return message;
    }
    QStringList lines;
    for (QString line : raw.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // Must come before the codes are removed, since the code is what marks a stack line.
        if (stackLine.match(line).hasMatch())
            continue;
        // Removes every code in the line, not just a leading one. With no message row for 20901,
        // "ORA-20901: Nota fiscal 7 não encontrada." followed by an ORA-06512 line becomes "Nota
        // fiscal 7 não encontrada."
        line.remove(code);
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines.isEmpty() ? Value() : Value(lines.join(u'\n'));
}

// Turns each pending entry into a table row; an absent list inserts nothing. The list itself stays
// in the session, so a second call without zeraInconsistencia in between inserts the same rows
// again.
Value gravaInconsistencia(RoutineContext &context, const Arguments &)
{
    const QVariantList pending = context.session.variables.value(pendingKey).toList();
    for (const QVariant &item : pending) {
        // The keys must be spelled as contabilizaNota writes them: an unknown key gives no error
        // here but reads as 0 or an empty text.
        const QVariantMap row = item.toMap();
        context.connection.execute(QStringLiteral("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"
                                                  " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
                                                  " VALUES (:EMPRESA, :DATA, :CHAVE, :ESPECIE, :DOCUMENTO, :DESCRICAO)"),
                                   {{QStringLiteral("EMPRESA"), Value(row.value("empresa").toLongLong())},
                                    {QStringLiteral("DATA"), Value::date(row.value("data").toDateTime())},
                                    {QStringLiteral("CHAVE"), Value(row.value("chave").toLongLong())},
                                    {QStringLiteral("ESPECIE"), Value(row.value("especie").toString())},
                                    {QStringLiteral("DOCUMENTO"), Value(row.value("documento").toString())},
                                    {QStringLiteral("DESCRICAO"), Value(row.value("descricao").toString())}});
    }
    return {};
}

// Forgets the session's pending list only; rows already written by gravaInconsistencia stay in the
// table.
Value zeraInconsistencia(RoutineContext &context, const Arguments &)
{
    context.session.variables.remove(pendingKey);
    return {};
}

// The online accounting posting of an outgoing invoice. The demo's chart of
// accounts lacks the sales accounts, so every posting leaves inconsistencies
// behind and fails with the CTB_ONLINE marker the client looks for.
Value contabilizaNota(RoutineContext &context, const Arguments &arguments)
{
    // The outer join keeps an invoice whose order has no region. The order itself is required:
    // without its row the invoice counts as not found.
    auto cursor = context.connection.query(
        QStringLiteral("SELECT N.CODIGO_EMPRESA, N.DATA_EMISSAO, R.NOME FROM KORVA_MAT.NOTA_SAIDA N, KORVA_VEN.PEDIDO P,"
                       " KORVA_FIN.REGIAO_VENDA R WHERE N.NOTA_SAIDA = :NOTA AND P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO"
                       " AND P.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA(+)"),
        {{QStringLiteral("NOTA"), arguments[0]}});
    const QString invoice = arguments[0].toText();
    if (!cursor->next())
        throw SqlError(20901, QStringLiteral("Nota fiscal %1 não encontrada.").arg(invoice));
    const qlonglong company = cursor->value(0).toInteger();
    const QDateTime date = cursor->value(1).toDateTime();
    const QString region = cursor->value(2).isNull() ? QStringLiteral("sem região") : cursor->value(2).toText();
    // Continues the list already in the session, so two postings in a row leave four entries, two
    // for each invoice.
    QVariantList pending = context.session.variables.value(pendingKey).toList();
    auto add = [&](const QString &description) {
        pending << QVariantMap{{"empresa", company}, {"data", date}, {"chave", qlonglong(arguments[0].toInteger())},
                               {"especie", QStringLiteral("NOTA FISCAL SAÍDA")}, {"documento", invoice},
                               {"descricao", description}};
    };
    add(QStringLiteral("Conta contábil de receita não configurada para o CFOP 5.101."));
    add(QStringLiteral("Centro de custo não informado para a região de venda %1.").arg(region));
    // Stored before the throw, which ends the routine; a later gravaInconsistencia call takes the
    // entries from the session.
    context.session.variables.insert(pendingKey, pending);
    throw SqlError(20900, QStringLiteral("CTB_ONLINE: a contabilização online da nota fiscal %1 encontrou inconsistências.").arg(invoice));
}

// The printed form of a trace code: the company's mask places the code's
// characters ('#') between its separators; without a mask the code stands as is.
Value reformataCodRastreabilidade(RoutineContext &context, const Arguments &arguments)
{
    if (arguments[1].isNull())
        return {};
    const QString code = arguments[1].toText();
    // The mask is the company's: a statement reads it once, not once per row.
    const QString key = QStringLiteral("REFORMATA_COD_RASTREABILIDADE:") + arguments[0].toText();
    // The key joins the routine's name and the company, so masks of different companies do not mix
    // and other entries of the cache are not hit.
    auto cached = context.session.statementCache.constFind(key);
    if (cached == context.session.statementCache.cend()) {
        const Value mask = firstValue(context.connection,
                                      QStringLiteral("SELECT MASCARA FROM KORVA_PCP.PARAMETROS_RASTREABILIDADE WHERE CODIGO_EMPRESA = :EMPRESA"),
                                      {{QStringLiteral("EMPRESA"), arguments[0]}});
        // A company without a mask is cached too, as an invalid QVariant. The key then exists, so
        // the missing mask is not queried again.
        cached = context.session.statementCache.insert(key, mask.isNull() ? QVariant() : QVariant(mask.toText()));
    }
    if (cached->isNull())
        return Value(code);
    QString printed;
    qsizetype next = 0;
    // With the mask "##.###" the code "12345" prints as "12.345". The code "12" ends the loop
    // before the dot, so a short code gets no trailing separator.
    for (QChar c : cached->toString()) {
        if (next >= code.size())
            break;
        printed += c == u'#' ? code[next++] : c;
    }
    // Characters beyond the mask's places are kept: "1234567" with "##.###" prints as "12.34567".
    printed += code.mid(next);
    return Value(printed);
}

// The bodies index their arguments without a check, so the count given here must cover the highest
// index read: reformataCodRastreabilidade reads arguments[1] and is registered with 2.
sql::Routine function(const char *name, Type type, int arguments, Value (*body)(RoutineContext &, const Arguments &))
{
    return {QString::fromLatin1(name), true, type, arguments, arguments, body};
}

sql::Routine procedure(const char *name, int arguments, Value (*body)(RoutineContext &, const Arguments &))
{
    return {QString::fromLatin1(name), false, Type::Unknown, arguments, arguments, body};
}

} // namespace

// The names also decide the grants of installErpSchema. It cuts a three-part name to its package,
// so KORVA.PKG_KORVA.GET_EMPRESA leads to one grant on KORVA.PKG_KORVA, while
// KORVA.PERMISSAO_EMPRESA is granted as it stands. A routine added here is therefore granted by
// the next installation.
void registerErpRoutines(sql::RoutineRegistry &registry)
{
    registry.add(function("KORVA.PKG_KORVA.GET_EMPRESA", Type::Number, 0, getEmpresa));
    registry.add(procedure("KORVA.PKG_KORVA.SET_EMPRESA", 1, setEmpresa));
    registry.add(procedure("KORVA.SET_NLS_PARAMETERS", 0, setNlsParameters));
    registry.add(function("KORVA.PERMISSAO_EMPRESA", Type::Number, 1, permissaoEmpresa));
    registry.add(function("KORVA.PKG_ERRO.MENSAGEM_ERRO", Type::Text, 1, mensagemErro));
    registry.add(procedure("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, gravaInconsistencia));
    registry.add(procedure("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, zeraInconsistencia));
    registry.add(procedure("KORVA_FIS.PKG_CONTABILIZACAO.CONTABILIZA_NOTA", 1, contabilizaNota));
    registry.add(function("KORVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE", Type::Text, 2, reformataCodRastreabilidade));
}

void registerErpRoutines()
{
    // The static's initializer runs on the first call only, even with several threads, so
    // korva_db_open can call this on each open.
    static const bool registered = [] {
        registerErpRoutines(*sql::RoutineRegistry::global());
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace korva::database

/*
 * Runs short Oracle statements that read session and company data, and rewrites SQL text. A
 * database helper builds a HelperQuery on the stack, opens it and copies the result out before the
 * query is destroyed. Exceptions pass to the caller, except in the logo lookup, which turns
 * standard exceptions into a null image. SubstituiTexto is the replacement routine behind
 * SubstituiSQL and SincronizaSessao.
 */
#include "session/korvahelpers.h"

#include "platform/data/query.h"

namespace korva::session {

namespace {

// A query on the module's database that lives for one helper call.
class HelperQuery : public data::Query
{
public:
    explicit HelperQuery(const QStringList &lines, const QString &database = QStringLiteral("Data_Base"))
    {
        setDatabaseName(database);
        setSql(lines);
    }
};

} // namespace

QVariant GetEmpresa()
{
    HelperQuery query({QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")});
    query.open();
    return QVariant(qint32(query.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

QString GetNomeEmpresa(double codigoEmpresa)
{
    // GetEmpresa's 0 for a session without a company ends here, so no query runs for it.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    HelperQuery query({QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    query.open();
    return query.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

QImage GetLogotipoEmpresa()
{
    try {
        HelperQuery query({QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
                           QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")});
        query.open();
        // The row is tested before the field. Bytes that QImage cannot decode also give a null
        // image, so the caller has one case to check.
        if (query.isEmpty() || query.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return {};
        return QImage::fromData(query.fieldByName(QStringLiteral("LOGOTIPO")).value().toByteArray());
    } catch (const std::exception &) {
        // A missing logo never stops a report.
        return {};
    }
}

QString GetUsuario()
{
    HelperQuery query({QStringLiteral("select user \"USER\" from dual")});
    query.open();
    return query.fieldByName(QStringLiteral("USER")).asString();
}

QVariant GetValorCampo(const QString &sources, const QString &expression, const QString &keyColumn,
                       const QString &condition, const QVariant &key)
{
    QStringList lines{QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(expression, sources, keyColumn)};
    // The parentheses keep an OR inside the condition from widening the search beyond the key.
    if (!condition.isEmpty())
        lines << QStringLiteral("AND (%1)").arg(condition);
    HelperQuery query(lines, QStringLiteral("data_base"));
    // A null key is bound as an empty text, which Oracle treats as NULL; equality with NULL
    // matches no row, so the result is Null.
    query.paramByName(QStringLiteral("1")).setAsString(key.isNull() ? QString() : key.toString());
    query.open();
    if (query.isEmpty())
        return {};
    return query.field(0).value();
}

QDateTime GetDataServidor()
{
    HelperQuery query({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString SubstituiTexto(const QString &text, const QString &oldText, const QString &newText)
{
    // An empty search text would match at the same position for ever, because from would not
    // advance.
    if (oldText.isEmpty())
        return text;
    QString result;
    qsizetype from = 0;
    // With "aaa", "aa" and "b", the match at 0 appends "b" and moves from to 2; no further match
    // is found and the tail "a" gives "ba".
    for (qsizetype at = text.indexOf(oldText, from, Qt::CaseSensitive); at >= 0;
         at = text.indexOf(oldText, from, Qt::CaseSensitive)) {
        result += text.mid(from, at - from) + newText;
        from = at + oldText.size();
    }
    return result + text.mid(from);
}

void SubstituiSQL(data::Query &query, const QString &oldText, const QString &newText)
{
    QStringList lines = query.sql();
    for (QString &line : lines)
        line = SubstituiTexto(line, oldText, newText);
    query.setSql(lines);
}

QString SincronizaSessao()
{
    HelperQuery query({QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value")});
    query.open();
    QString parameters;
    for (; !query.eof(); query.next()) {
        // The marker is cut from the name, so "*BDE*SERVER NAME" becomes "SERVER NAME".
        const QString name = SubstituiTexto(query.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("*BDE*"), QString());
        parameters += name + u'=' + query.fieldByName(QStringLiteral("c_value")).asString() + u'\n';
    }
    // Deleted only after the loop has copied the rows into parameters.
    query.setSql({QStringLiteral("delete korva.korva_session where name like '*BDE*%'")});
    query.execSql();
    return parameters;
}

} // namespace korva::session

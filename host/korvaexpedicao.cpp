// korva-expedicao: the shipping-conference report without a screen, for
// scheduled reports and for support. It logs in as the ERP does, builds the
// request from its options, runs the report window's checks and statements,
// and prints the statement, its parameters and the rows, or, with --pdf,
// has the shipping report the window uses write the report to a PDF file;
// --xlsx writes the rows to a workbook as the export does.
//
//   korva-expedicao --db FILE|URI --user NAME --empresa N [filters] [options] [--show-sql] [--rows] [--pdf FILE] [--xlsx FILE]
//
// Exit status: 0 rows found, 1 login or database failure, 2 a refused request
// (usage, company, checks), 3 nothing to print. Passwords come from
// KORVA_PASSWORD / KORVA_ROLE_PASSWORD or the local settings file.
#include "host/erpsession.h"

#include "database/erpdatabase.h"
#include "expedicao/filterlookups.h"
#include "expedicao/requestchecks.h"
#include "expedicao/requestrefused.h"
#include "expedicao/shippingreport.h"
#include "expedicao/statementassembly.h"
#include "platform/data/database.h"
#include "platform/data/databaseerror.h"
#include "platform/data/localsettings.h"
#include "platform/data/query.h"
#include "platform/report/pdfdevice.h"
#include "platform/spreadsheet/queryworkbook.h"
#include "session/korvahelpers.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace korva;
using namespace korva::expedicao;

namespace {

// Unscoped, so that the functions returning int can return these values as the exit status.
enum Exit { Ok = 0, Failure = 1, Refused = 2, Empty = 3 };

// A command line that cannot be used. The message is kept as UTF-8, and main prints it with the
// usage text and returns Refused.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const char usageText[] =
    "uso: korva-expedicao --db ARQUIVO|URI --user NOME --empresa N [filtros] [opções] [saída]\n"
    "filtros: --romaneio N --pedido N --agente N --cliente N --produto N --linhas \"3, 12\" --caixa TEXTO\n"
    "         --op N --regiao N (região ou equipe, conforme a empresa) --unidade TEXTO\n"
    "         --producao DD/MM/AAAA:DD/MM/AAAA --embalagem DD/MM/AAAA:DD/MM/AAAA\n"
    "         --movimento \"DD/MM/AAAA HH:MM:SS:DD/MM/AAAA HH:MM:SS\" --faturamento DD/MM/AAAA:DD/MM/AAAA\n"
    "opções:  --tipo analitico|sintetico --quebra linha|pedido --rastreabilidade --observacao\n"
    "saída:   --show-sql --rows --xlsx ARQUIVO (as linhas em planilha), ou --pdf ARQUIVO (o relatório em PDF)\n"
    "A senha vem de KORVA_PASSWORD ou do arquivo de configurações local.\n";

// The whole text must be a number once the spaces around it are cut: " 12 " gives 12, while "12a"
// and an empty text throw. A negative number passes.
qint64 number(const QString &option, const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("%1: número inválido \"%2\"").arg(option, text).toStdString());
    return value;
}

QDateTime dateTime(const QString &option, const QString &text)
{
    // fromString must match the whole text, so just one format can fit: "05/01/2024 10:30" fails
    // the first and is read by the second. A date alone gets midnight. A day such as 31/02/2024
    // fits none and throws.
    for (const char *format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime value = QDateTime::fromString(text, QString::fromLatin1(format));
        if (value.isValid())
            return value;
    }
    throw UsageError(QStringLiteral("%1: data inválida \"%2\"").arg(option, text).toStdString());
}

// START:END, where each side is a date with an optional time of day.
std::pair<QDateTime, QDateTime> range(const QString &option, const QString &text, bool withTime)
{
    // The colon that parts the two sides also stands inside the times, and backtracking sorts them
    // out. In "01/02/2024 08:00:05/02/2024" the time first takes "08:00:05", finds "/" where the
    // parting colon must be, gives ":05" back, and the end becomes 05/02/2024.
    static const QRegularExpression dates(QStringLiteral("^(\\d{2}/\\d{2}/\\d{4})(?: (\\d{2}:\\d{2}(?::\\d{2})?))?"
                                                         ":(\\d{2}/\\d{2}/\\d{4})(?: (\\d{2}:\\d{2}(?::\\d{2})?))?$"));
    const auto match = dates.match(text.trimmed());
    // Groups 2 and 4 are the times of day; an option that takes dates only refuses the text when
    // either is there.
    if (!match.hasMatch() || (!withTime && (match.hasCaptured(2) || match.hasCaptured(4))))
        throw UsageError(QStringLiteral("%1: intervalo inválido \"%2\"; use %3").arg(option, text,
                         withTime ? QStringLiteral("\"DD/MM/AAAA HH:MM:SS:DD/MM/AAAA HH:MM:SS\"") : QStringLiteral("DD/MM/AAAA:DD/MM/AAAA")).toStdString());
    // The time is added only when it was typed, so withTime allows a time but does not demand one:
    // an end without it is the midnight at which that day begins. The two sides are not compared
    // with each other here.
    const auto side = [&](int date, int time) {
        return dateTime(option, match.captured(date) + (match.hasCaptured(time) ? u' ' + match.captured(time) : QString()));
    };
    return {side(1, 2), side(3, 4)};
}

struct Options {
    QString db;
    QString user;
    bool empresaGiven = false;
    bool tipoGiven = false;
    bool showSql = false;
    bool rows = false;
    QString pdf;
    QString xlsx;
    ReportRequest request;
};

// Walks the arguments once and throws UsageError at the first that does not fit. What depends on
// several options is checked after the loop, so their order does not matter. An option given twice
// keeps its last value.
Options parse(const QStringList &args)
{
    Options o;
    ReportRequest &r = o.request;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Moves i on, so that the loop does not read the value as an option. The next argument is
        // taken whatever it looks like: "--db --user" makes "--user" the database. arg stays bound
        // to the option itself, so the messages still name it.
        const auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                throw UsageError(QStringLiteral("%1: falta o valor").arg(arg).toStdString());
            return args[++i];
        };
        const auto numberFilter = [&](NumberFilter &filter) {
            filter.on = true;
            filter.value = number(arg, value());
        };
        const auto textFilter = [&](TextFilter &filter) {
            filter.on = true;
            filter.text = value();
        };
        const auto dateRange = [&](DateRange &filter) {
            const auto [start, end] = range(arg, value(), false);
            filter = {true, start.date(), end.date()};
        };
        if (arg == u"--db") o.db = value();
        else if (arg == u"--user") o.user = value();
        else if (arg == u"--empresa") { r.empresa = number(arg, value()); o.empresaGiven = true; }
        else if (arg == u"--romaneio") numberFilter(r.romaneio);
        else if (arg == u"--pedido") numberFilter(r.pedido);
        else if (arg == u"--agente") numberFilter(r.agente);
        else if (arg == u"--cliente") numberFilter(r.cliente);
        else if (arg == u"--produto") numberFilter(r.produto);
        else if (arg == u"--linhas") textFilter(r.linhas);
        else if (arg == u"--caixa") textFilter(r.caixa);
        else if (arg == u"--op") numberFilter(r.op);
        else if (arg == u"--regiao") numberFilter(r.regiao);
        else if (arg == u"--unidade") textFilter(r.unidadeFabril);
        else if (arg == u"--producao") dateRange(r.producao);
        else if (arg == u"--embalagem") dateRange(r.embalagem);
        else if (arg == u"--faturamento") dateRange(r.faturamento);
        else if (arg == u"--movimento") {
            const auto [start, end] = range(arg, value(), true);
            r.movimento = {true, start, end};
        } else if (arg == u"--tipo") {
            const QString tipo = value();
            if (tipo != u"analitico" && tipo != u"sintetico")
                throw UsageError("--tipo: analitico ou sintetico");
            // Anything but the two words was refused above, so what is not sintetico here is
            // analitico.
            r.tipoImpressao = tipo == u"sintetico" ? PrintType::Sintetico : PrintType::Analitico;
            o.tipoGiven = true;
        } else if (arg == u"--quebra") {
            const QString quebra = value();
            if (quebra != u"linha" && quebra != u"pedido")
                throw UsageError("--quebra: linha ou pedido");
            r.quebra = quebra == u"pedido" ? Quebra::Pedido : Quebra::Linha;
        } else if (arg == u"--rastreabilidade") r.codRastreabilidade = true;
        else if (arg == u"--observacao") r.observacao = true;
        else if (arg == u"--show-sql") o.showSql = true;
        else if (arg == u"--rows") o.rows = true;
        else if (arg == u"--pdf") o.pdf = value();
        else if (arg == u"--xlsx") o.xlsx = value();
        else throw UsageError(QStringLiteral("opção desconhecida: %1").arg(arg).toStdString());
    }
    // For --empresa a flag tells whether it was given, not the number, so a typed 0 counts as
    // given and is left to the company lookup in run.
    if (o.db.isEmpty() || o.user.isEmpty() || !o.empresaGiven)
        throw UsageError("--db, --user e --empresa são obrigatórios");
    // As in the report window, a production order prints only the analytic type.
    if (r.op.on) {
        // tipoGiven tells a typed type from the default. --op 5 with --tipo sintetico is refused
        // in either order, while --op 5 alone is set to analitico below.
        if (o.tipoGiven && r.synthetic())
            throw UsageError("--op: a Ordem de Produção só é impressa no tipo analitico");
        r.tipoImpressao = PrintType::Analitico;
    }
    return o;
}

QString paramText(const data::Param &param)
{
    if (param.isNull())
        return QStringLiteral("NULL");
    switch (param.type()) {
    case data::ParamType::String: return u'\'' + param.value().toString() + u'\'';
    case data::ParamType::Date: return param.value().toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    case data::ParamType::DateTime: return param.value().toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // Fifteen significant digits without trailing zeros: 12.50 is shown as 12.5, and a whole
    // number keeps all its digits up to fifteen of them.
    default: return QString::number(param.value().toDouble(), 'g', 15);
    }
}

// The title and the parameters are written as SQL comments, so the output can still be read as a
// statement. The parameters stand below it, one to a line.
void printStatement(QTextStream &out, const QString &title, data::Query &query)
{
    out << "-- " << title << '\n' << query.sqlText() << '\n';
    for (const data::Param &param : query.params())
        out << "-- :" << param.name() << " = " << paramText(param) << '\n';
}

// One field as a cell of the tab-separated output. A null gives an empty cell, the same as an
// empty string.
QString fieldText(data::Field &field)
{
    if (field.isNull())
        return {};
    switch (field.dataType()) {
    case data::FieldType::Float: return QString::number(field.asFloat(), 'g', 15);
    case data::FieldType::DateTime: {
        const QDateTime value = field.asDateTime();
        // A value at exactly midnight is shown as a date alone, whether its column holds times or
        // not.
        return value.toString(value.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default: {
        QString text = field.asString();
        // A tab would start a new column and a line break a new row, so each becomes a space.
        text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
        return text;
    }
    }
}

// Needs an open query. It goes back to the first row before reading, so the position left by
// earlier code does not matter, and it leaves the query at its end.
void printRows(QTextStream &out, data::Query &query)
{
    QStringList header;
    for (int i = 0; i < query.fieldCount(); ++i)
        header << query.field(i).fieldName();
    out << header.join(u'\t') << '\n';
    for (query.first(); !query.eof(); query.next()) {
        QStringList fields;
        for (int i = 0; i < query.fieldCount(); ++i)
            fields << fieldText(query.field(i));
        out << fields.join(u'\t') << '\n';
    }
}

// The company as the report window lists it, when the user may see it.
std::optional<QString> visibleCompany(qint64 empresa)
{
    // Queries reach the session by the name "Data_Base", so run must have set up the database of
    // that name before this is called.
    data::Query Q_Empresa;
    Q_Empresa.setDatabaseName(QStringLiteral("Data_Base"));
    Q_Empresa.setSql({QStringLiteral("select * from("), QStringLiteral("select codigo_empresa,"),
                      QStringLiteral("'('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,"), QStringLiteral("uf,"),
                      QStringLiteral("cidade ||' - ' ||uf cidade,"), QStringLiteral("razao_social nome_empresa"),
                      QStringLiteral("from korva_fis.empresa"), QStringLiteral("where korva.permissao_empresa(empresa.codigo_empresa) = 1"),
                      QStringLiteral(")order by razao_social")});
    Q_Empresa.open();
    // RAZAO_SOCIAL is the alias made in the inner select, code and name together: company 1 comes
    // back as "( 01) " and its name, the space being the one to_char keeps for the sign. A company
    // that does not exist and one the user may not see both end in nullopt, so run gives the same
    // message for both.
    for (; !Q_Empresa.eof(); Q_Empresa.next())
        if (Q_Empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger() == empresa)
            return Q_Empresa.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    return std::nullopt;
}

// What the report window's headers would print for the request: the descriptions beside its codes.
ReportCaptions captionsFor(const ReportRequest &request, const QString &empresa)
{
    ReportCaptions c;
    c.usuario = session::GetUsuario();
    c.empresa = empresa;
    // The entries hold references, so a description set in the loop lands in c itself. A new
    // filter needs its lookup, its filter and its caption in one entry.
    const struct {
        LookupFilter lookup;
        const NumberFilter &filter;
        QString &description;
    } codes[] = {
        {LookupFilter::Regiao, request.regiao, c.regiao},   {LookupFilter::Romaneio, request.romaneio, c.romaneio},
        {LookupFilter::Pedido, request.pedido, c.pedido},   {LookupFilter::Agente, request.agente, c.agente},
        {LookupFilter::Cliente, request.cliente, c.cliente}, {LookupFilter::Produto, request.produto, c.produto},
        {LookupFilter::Op, request.op, c.op},
    };
    // A filter that is off is not looked up, and its caption stays as it was made.
    for (const auto &code : codes)
        if (code.filter.on)
            code.description = codeDescription(code.lookup, request.regionMode(), code.filter.value);
    return c;
}

void reportEmpty(QTextStream &out, QTextStream &err)
{
    // The two streams are buffered apart, so out is emptied first to keep a statement already
    // printed ahead of the message.
    out.flush();
    // A terminal would let the CR overwrite the first sentence.
    err << QString(emptyReportMessage()).replace(u'\r', u'\n') << '\n';
}

int writePdf(const ReportRequest &request, const ReportCaptions &captions, const QString &file, QTextStream &out,
             QTextStream &err)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    ShippingReport shipping;
    // False means there is nothing to print. The PDF device is made only after this, so nothing is
    // written to the path in that case.
    if (!shipping.open(request, captions)) {
        reportEmpty(out, err);
        return Empty;
    }
    report::PdfDevice(path, shipping.title()).write(*shipping.report());
    out << path << '\n';
    return Ok;
}

// Logs in, checks the company and the request, then writes the PDF or runs the two queries. The
// order matters: the company lookup needs the session, and the request is checked only once its
// filter mode is loaded. A refusal is returned as a status, while a failed login leaves as an
// exception for main.
int run(const Options &options, QTextStream &out, QTextStream &err)
{
    // A copy, as the filter mode is filled in below and the options are const.
    ReportRequest request = options.request;
    const data::LocalSettings settings;
    host::ErpLogin login;
    login.databaseFile = options.db;
    login.user = options.user;
    login.readPasswords(settings);
    login.company = int(request.empresa);
    // Declared before Data_Base and the queries, so it is destroyed after them and the handle they
    // use is closed last.
    host::ErpSession session(login);
    data::Database Data_Base(QStringLiteral("Data_Base"));
    Data_Base.adoptHandle(session.handle());

    const std::optional<QString> empresa = visibleCompany(request.empresa);
    if (!empresa) {
        err << QStringLiteral("A empresa %1 não está liberada para o usuário %2.").arg(request.empresa).arg(options.user.toUpper()) << '\n';
        return Refused;
    }
    // Must come before checkRequest, the captions and the statements, which are all given this
    // request.
    request.Filtro_Digitacao_Pedido = LoadFilterMode(double(request.empresa));
    if (const auto problem = checkRequest(request)) {
        err << problem->message << '\n';
        return Refused;
    }

    // With --pdf the run ends here, so --show-sql, --rows and --xlsx have no effect beside it.
    if (!options.pdf.isEmpty())
        return writePdf(request, captionsFor(request, *empresa), options.pdf, out, err);

    data::Query Q_Expedicao;
    Q_Expedicao.setDatabaseName(QStringLiteral("Data_Base"));
    AssembleReportStatement(Q_Expedicao, request);
    // Printed before the query is opened, so the statement can be seen even when the database
    // refuses it or no row comes back.
    if (options.showSql)
        printStatement(out, QStringLiteral("Q_Expedicao"), Q_Expedicao);
    Q_Expedicao.open();
    // Without rows the summary is not run and no workbook is written, even when --xlsx was given.
    if (Q_Expedicao.isEmpty()) {
        reportEmpty(out, err);
        return Empty;
    }
    data::Query Q_ResumoAbate;
    Q_ResumoAbate.setDatabaseName(QStringLiteral("Data_Base"));
    AssembleSlaughterSummary(Q_ResumoAbate, request);
    if (options.showSql)
        printStatement(out, QStringLiteral("Q_ResumoAbate"), Q_ResumoAbate);
    Q_ResumoAbate.open();
    // With --rows an empty line parts the two tables, each with its own header; without it only
    // the row counts are printed.
    if (options.rows) {
        printRows(out, Q_Expedicao);
        out << '\n';
        printRows(out, Q_ResumoAbate);
    } else {
        out << "Q_Expedicao: " << Q_Expedicao.recordCount() << " linhas\n"
            << "Q_ResumoAbate: " << Q_ResumoAbate.recordCount() << " linhas\n";
    }
    if (!options.xlsx.isEmpty()) {
        // The workbook gets the rows of Q_Expedicao only, not the summary.
        spreadsheet::writeQueryWorkbook(Q_Expedicao, options.xlsx);
        out << "Planilha gravada: " << options.xlsx << '\n';
    }
    return Ok;
}

} // namespace

// Qt's notice that no runtime folder is set says nothing about the report; the rest passes on.
static QtMessageHandler qtMessages = nullptr;
static void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    qtMessages(type, context, message);
}

int main(int argc, char **argv)
{
    // Returns the handler in place until now, Qt's own default if none was installed, so
    // quietMessages has one to pass messages on to.
    qtMessages = qInstallMessageHandler(quietMessages);
    // Only a PDF needs fonts, which a GUI application object without a display gives.
    const bool pdf = std::any_of(argv + 1, argv + argc, [](const char *arg) { return qstrcmp(arg, "--pdf") == 0; });
    // The platform is chosen while the application object is constructed, so this must come before
    // it. That is why --pdf is looked for in argv and not in the parsed options. A platform
    // already set in the environment is kept.
    if (pdf && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(pdf ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    app->setApplicationName(QStringLiteral("korva-expedicao"));
    database::registerErpRoutines();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Answered before parse, which would refuse a command line without --db, --user and --empresa.
    if (app->arguments().contains(QStringLiteral("--help")) || app->arguments().contains(QStringLiteral("-h"))) {
        out << usageText;
        return Ok;
    }
    if (app->arguments().contains(QStringLiteral("--version"))) {
        out << "korva-expedicao " KORVA_VERSION "\n";
        return Ok;
    }
    try {
        // parse finishes before run starts, so a usage error is reported without a login.
        return run(parse(app->arguments()), out, err);
    } catch (const UsageError &error) {
        // UsageError is itself a std::runtime_error, so its handler must stay above the one for
        // std::exception, or it would end as a Failure without the usage text.
        err << QString::fromUtf8(error.what()) << '\n' << usageText;
        return Refused;
    } catch (const RequestRefused &refused) {
        err << refused.message() << '\n';
        return Refused;
    } catch (const data::DatabaseError &error) {
        // What was already printed, such as the statement from --show-sql, goes out ahead of the
        // error.
        out.flush();
        err << QString::fromUtf8(error.what()) << '\n';
        return Failure;
    } catch (const std::exception &error) {
        // The std::runtime_error thrown by ErpSession for a failed login ends here, with status 1.
        out.flush();
        err << QString::fromUtf8(error.what()) << '\n';
        return Failure;
    }
}

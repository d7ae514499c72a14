// korva-expedicao as a scheduled job or a support person runs it: a process
// with options, the password in the environment, rows on standard output or
// in a workbook.
#include "reportfixture.h"

#include "xlsxreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <poppler-qt6.h>

#include <cerrno>
#include <cstring>

using namespace korva::expedicao::test;

namespace {

// The test parameter chooses the backend, so a test written once runs on the file database and on
// the server. Tests start the tool as a separate process and see its exit code and its two output
// streams.
class KorvaExpedicao : public ReportDatabase
{
protected:
    // The default is the password the seeded users share; the login test passes another one.
    ToolOutcome run(const QString &user, const QStringList &arguments, const QString &password = QString::fromLatin1(korva::test::erpUserPassword))
    {
        return runKorvaExpedicao(user, arguments, password);
    }
};

TEST_P(KorvaExpedicao, PrintsTheReportRowsThenTheSummaryRows)
{
    const ToolOutcome r = run("ana", {"--empresa", "1", "--pedido", "8000", "--rows"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A blank line separates the two result sets. The split takes the report's last line break
    // with it, while the summary keeps its own, which is why the expected summary text ends in a
    // line break.
    const QStringList sections = r.out.split("\n\n");
    ASSERT_EQ(sections.size(), 2) << r.out.toStdString();
    const QStringList report = sections[0].split('\n');
    EXPECT_TRUE(report[0].startsWith("NUMERO_PEDIDO\tNUMERO_ROMANEIO\tDATA_PEDIDO\tDATA_FATURAMENTO\tRAZAO_CLIENTE\tCAIXA\t"))
        << report[0].toStdString();
    // Columns are found by their heading, so the checks on values do not depend on how many
    // columns come before.
    const int caixa = int(report[0].split('\t').indexOf("CAIXA"));
    const int trace = int(report[0].split('\t').indexOf("RASTREABILIDADE"));
    // The heading and six rows.
    ASSERT_EQ(report.size(), 7);
    QStringList boxes;
    for (const QString &line : report.mid(1))
        boxes << line.split('\t').value(caixa);
    // The order is the statement's sort order, and the repeated boxes are expected rows, not
    // duplicates to be removed.
    EXPECT_EQ(boxes, QStringList({"00012345678903002", "00012345678903002", "00012345678901001", "00012345678901001",
                                  "0001234567890201", "0001234567890201"}));
    // Index 0 is the heading, so this is the third row, the first one for box 00012345678901001.
    EXPECT_EQ(report[3].split('\t').value(trace), "BR12.30712");
    EXPECT_EQ(sections[1], "DATA_PRODUCAO\tDATA_ABATE\tNUMERO_LOTE\tORIGEM\tMENOR_DATA_VALIDADE\tMAIOR_DATA_VALIDADE\n"
                           "07/12/2026\t05/12/2026\t2612\tFazenda Santa Rita - Barretos/SP\t05/01/2027\t20/01/2027\n"
                           "07/12/2026\t05/12/2026\t2612\tFazenda Santa Rita - Barretos/SP\t05/01/2027\t20/01/2027\n"
                           "06/12/2026\t06/12/2026\t2613\tFazenda Boa Vista - Olímpia/SP\t05/01/2027\t20/01/2027\n");
}

TEST_P(KorvaExpedicao, ShowsTheAssembledStatementAndItsBinds)
{
    // The movement range uses a colon between its two moments and also inside their times, so it
    // cannot be cut at the first colon. Here the start has seconds and the end does not; the end
    // must come out as 08:00:00.
    const ToolOutcome r = run("ana", {"--empresa", "1", "--tipo", "sintetico", "--quebra", "pedido", "--linhas", "3, 12",
                                  "--movimento", "10/12/2026 07:01:00:11/12/2026 08:00", "--show-sql"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("-- Q_Expedicao\nSELECT\n")) << r.out.toStdString();
    // The two filter lines must be neighbours and run straight into GROUP BY, which shows that no
    // inactive filter left a line between them.
    EXPECT_TRUE(r.out.contains("\n  AND LIN.CODIGO_LINHA IN (:LINHA_1, :LINHA_2)\n"
                               "  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM\n GROUP BY "));
    // Numbers are printed without decimals although they are bound as floating point, and dates in
    // the day-first form with seconds.
    for (const char *bind : {"-- :EMPRESA = 1\n", "-- :QUEBRA = 1\n", "-- :LINHA_1 = 3\n", "-- :LINHA_2 = 12\n",
                             "-- :DT_MOVIM_INI = 10/12/2026 07:01:00\n", "-- :DT_MOVIM_FIM = 11/12/2026 08:00:00\n"})
        EXPECT_TRUE(r.out.contains(bind)) << bind;
    EXPECT_TRUE(r.out.contains("-- Q_ResumoAbate\nSELECT v.data_impressa data_producao,\n"));
    // The summary filters on the view's line, the shipped product's: the hindquarter (line 20) drops out there.
    EXPECT_TRUE(r.out.endsWith("Q_Expedicao: 5 linhas\nQ_ResumoAbate: 2 linhas\n")) << r.out.toStdString();
}

TEST_P(KorvaExpedicao, RefusedRequestsExitWithStatusTwoAndTheMessage)
{
    // A region alone does not narrow the report enough to be accepted. The synthetic type clears
    // the box filter, so that request counts as having no filter and gets a second line saying
    // why. The two date cases end a day before they start. Production order 0 counts as no order
    // number and asks for another filter. The last case passes the filter check but names a
    // company this user may not open.
    const std::pair<QStringList, QString> cases[] = {
        {{"--empresa", "1"}, "É Necessário escolher uma das opções!!!\n"},
        {{"--empresa", "1", "--regiao", "10"}, "É Necessário escolher uma das opções!!!\n"},
        {{"--empresa", "1", "--tipo", "sintetico", "--caixa", "00012345678901001"},
         "É Necessário escolher uma das opções!!!\n"
         "O relatório Sintético não filtra por No. Caixa: escolha outra opção ou o tipo Analítico.\n"},
        {{"--empresa", "1", "--producao", "02/12/2026:01/12/2026"}, "Data de Produção Inválida!!!\n"},
        {{"--empresa", "1", "--faturamento", "02/12/2026:01/12/2026"}, "Data de Faturamento Inválida!!!\n"},
        {{"--empresa", "1", "--op", "0"}, "É Necessário escolher mais uma das opções ou informar um número de Ordem de Produção!!!\n"},
        {{"--empresa", "1", "--pedido", "8001"}, "Atenção! O Romaneio ou Pedido não possui itens expedidos. Por favor, verifique!\n"},
        {{"--empresa", "1", "--linhas", "3) OR (1=1"}, "O filtro Linhas tem um elemento inválido: \"3) OR (1=1\". "
                                                      "Informe apenas códigos numéricos de linha separados por vírgula (ex.: 3, 12).\n"},
        {{"--empresa", "2", "--romaneio", "7100"}, "A empresa 2 não está liberada para o usuário BRUNO.\n"},
    };
    for (const auto &[arguments, message] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ToolOutcome r = run("bruno", arguments);
        EXPECT_EQ(r.exitCode, 2);
        // The whole error text is compared, so nothing else may be written there, and standard
        // output must stay empty for a job that reads it.
        EXPECT_EQ(r.err, message);
        EXPECT_EQ(r.out, "");
    }
    // A single date is no range. This is caught while reading the options and shares status 2, but
    // its message starts with the option's name.
    const ToolOutcome usage = run("bruno", {"--empresa", "1", "--producao", "01/12/2026"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.startsWith("--producao: intervalo inválido")) << usage.err.toStdString();
}

TEST_P(KorvaExpedicao, AnEmptyReportExitsWithStatusThree)
{
    // The request itself is valid and the statement runs, but this user gets no rows. Status 3
    // lets a scheduled job tell that from a refused request, which is 2.
    const ToolOutcome r = run("diego", {"--empresa", "1", "--unidade", "001", "--rows"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "Não há nada para Imprimir ou Usuário sem permissões!\n"
                     "Por favor verifique se seu usuário pode visualizar todas as regiões de venda ou se tem permissão em pelo menos uma!\n");
    EXPECT_EQ(r.out, "");
}

TEST_P(KorvaExpedicao, TeamModeAndTheUsersTeams)
{
    // Company 2 works by team, so the rows depend on the user's teams and not on sales regions.
    const ToolOutcome r = run("carla", {"--empresa", "2", "--romaneio", "7100", "--rows"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // value(0) gives an empty text when there is no section; the size check then fails cleanly
    // before report[1] is read.
    const QStringList report = r.out.split("\n\n").value(0).split('\n');
    ASSERT_EQ(report.size(), 2) << r.out.toStdString();
    // The tabs on both sides make the match cover the whole column, not part of a longer number.
    EXPECT_TRUE(report[1].contains("\t00045600000006003\t"));
}

TEST_P(KorvaExpedicao, WritesTheReportAsAPdfWithoutAScreen)
{
    const QString file = dir.filePath("expedicao.pdf");
    const ToolOutcome r = run("ana", {"--empresa", "1", "--romaneio", "7000", "--tipo", "sintetico", "--pdf", file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The file's path is the whole output, so a script can take it from there.
    EXPECT_EQ(r.out, file + '\n');
    const auto pdf = Poppler::Document::load(file);
    // Stops the test here if the file cannot be read as a PDF, since the lines below use the
    // document.
    ASSERT_TRUE(pdf);
    const QString text = pdf->page(0)->text(QRectF());
    EXPECT_TRUE(text.contains("Conferência de Expedição - Sintético"));
    EXPECT_TRUE(text.contains("7000 - FRB2A34 - 10/12/2026")) << text.toStdString();
    EXPECT_EQ(pdf->info("Title"), "Conferência de Expedição - Sintético"); // the title it prints

    // A folder that does not exist is named, and an empty report writes nothing.
    const QString missing = dir.filePath("nao-existe/expedicao.pdf");
    // A file that cannot be written is a failure with status 1, not a refused request with status
    // 2.
    const ToolOutcome refused = run("ana", {"--empresa", "1", "--romaneio", "7000", "--pdf", missing});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("não existe")) << refused.err.toStdString();
    const QString empty = dir.filePath("vazio.pdf");
    // The report is found empty before any file is made, so no blank PDF is left for someone to
    // print.
    const ToolOutcome nothing = run("diego", {"--empresa", "1", "--unidade", "001", "--pdf", empty});
    EXPECT_EQ(nothing.exitCode, 3);
    EXPECT_TRUE(nothing.err.contains("Não há nada para Imprimir")) << nothing.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(empty));
}

TEST_P(KorvaExpedicao, AWrongPasswordFailsTheLogin)
{
    const ToolOutcome r = run("ana", {"--empresa", "1", "--pedido", "8000"}, "errada");
    // A failed login shares status 1 with the other failures, and the database's own message is
    // passed on.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("ORA-01017")) << r.err.toStdString();
}

TEST_P(KorvaExpedicao, WritesTheReportRowsToAWorkbook)
{
    const QString workbook = dir.filePath("expedicao.xlsx");
    const ToolOutcome r = run("ana", {"--empresa", "1", "--pedido", "8000", "--xlsx", workbook});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("Planilha gravada: " + workbook + "\n")) << r.out.toStdString();

    const korva::test::XlsxReader reader(workbook);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader.sheetNames(), QStringList{"Relatório"});
    const QList<QStringList> rows = reader.rows(1);
    ASSERT_EQ(rows.size(), 7);
    // The reader puts the cell's kind before its value: s for text, n for a number.
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{"s:NUMERO_PEDIDO", "s:NUMERO_ROMANEIO", "s:DATA_PEDIDO"}));
    const int caixa = int(rows[0].indexOf("s:CAIXA"));
    QStringList boxes;
    for (const QStringList &row : rows.mid(1)) {
        // The order number is a true number, while the box number further down is text. As a
        // number, 00012345678903002 would lose its leading zeros.
        EXPECT_EQ(row[0], "n:8000");
        // For a date cell the text ends with its display format, so this checks that the date will
        // be shown as one.
        EXPECT_TRUE(row[2].endsWith(" dd/mm/yyyy")) << row[2].toStdString();
        boxes << row.value(caixa);
    }
    EXPECT_EQ(boxes, QStringList({"s:00012345678903002", "s:00012345678903002", "s:00012345678901001",
                                  "s:00012345678901001", "s:0001234567890201", "s:0001234567890201"}));

    // The missing folder makes the save fail after a request that is otherwise the same as the one
    // that worked.
    const ToolOutcome failed = run("ana", {"--empresa", "1", "--pedido", "8000", "--xlsx", dir.filePath("nao-existe/x.xlsx")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains("nao-existe")) << failed.err.toStdString();
}

// What the tool does with its output files, which the database plays no part in.
class KorvaExpedicaoOutputs : public KorvaExpedicao
{
};

// Both outputs under one rule: a link at the output's name is replaced by the
// new file, and whatever the link pointed to stays as it was.
TEST_P(KorvaExpedicaoOutputs, AnOutputOntoALinkReplacesTheLinkNotWhatItPointsTo)
{
    const QString elsewhere = dir.filePath("alheio.txt");
    {
        // The inner block closes this file, so its text is on disk before the tool runs.
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("someone else's file");
    }
    const struct
    {
        const char *option;
        const char *name;
    } outputs[] = {{"--pdf", "expedicao.pdf"}, {"--xlsx", "expedicao.xlsx"}};
    for (const auto &output : outputs) {
        SCOPED_TRACE(output.option);
        const QString file = dir.filePath(output.name);
        // The link already holds the output's name when the tool starts; writing through it would
        // overwrite the other file.
        ASSERT_TRUE(QFile::link(elsewhere, file));
        const ToolOutcome r = run("ana", {"--empresa", "1", "--pedido", "8000", output.option, file});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        // The linked file holds 19 bytes, so a size above 1000 shows that a real report now stands
        // at this name.
        EXPECT_GT(QFileInfo(file).size(), 1000);
        QFile untouched(elsewhere);
        ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
        EXPECT_EQ(untouched.readAll(), "someone else's file");
    }
}

// A full disk, as a file-size limit the tool cannot pass (32 KiB: the
// database's shared-memory file fits, the report does not): one message naming
// the file and the system's reason, and nothing left beside the file. The
// workbook's case is the workbook writer's own test.
TEST_P(KorvaExpedicaoOutputs, APdfOnAFullDiskGivesOneClearMessageAndLeavesNothing)
{
    // Going over the limit normally ends a process by signal. The empty trap makes the shell
    // ignore that signal, and the tool inherits this, so its write fails with EFBIG and it can
    // report the error.
    shellPrefix = "trap '' XFSZ; ulimit -f 64";
    // A folder of its own for the output, because the fixture's directory holds other files and
    // the listing below must find nothing.
    ASSERT_TRUE(QDir(dir.path()).mkdir("saida"));
    const QString file = dir.filePath("saida/expedicao.pdf");
    const ToolOutcome r = run("ana", {"--empresa", "1", "--pedido", "8000", "--pdf", file});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.err.trimmed().split('\n');
    // Checked before lines[0] is read, and it also rules out a second message from another layer.
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Não foi possível gravar o arquivo \"" + file + "\": ")) << r.err.toStdString();
    // The test asks the system for the text of the same error code, so the reason is not tied to
    // one wording.
    EXPECT_TRUE(lines[0].endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << r.err.toStdString();
    // Hidden entries are listed too, so a temporary file whose name starts with a dot would be
    // noticed.
    EXPECT_EQ(QDir(dir.filePath("saida")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

// A parameterized suite runs only where it is instantiated. The derived outputs suite needs its
// own line and does not repeat the tests of its base; it runs on the file backend alone, since the
// database makes no difference to it.
INSTANTIATE_TEST_SUITE_P(OnBoth, KorvaExpedicao, korva::test::bothBackends(), backendName);
INSTANTIATE_TEST_SUITE_P(OnFile, KorvaExpedicaoOutputs, testing::Values(Backend::File), backendName);

} // namespace

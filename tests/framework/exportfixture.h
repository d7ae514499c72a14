// What the export tests share: a database with a table of every field type
// the data layer gives (number, date, text) and a row of nulls, the message
// and program-launcher services replaced, settings in a private file, and
// errors that reach the module's handler collected.
#pragma once

#include "reportfixture.h"

#include "platform/data/localsettings.h"
#include "platform/spreadsheet/spreadsheetopener.h"
#include "platform/ui/moduleapplication.h"
#include "recordingmessageservice.h"

#include "recordinglauncher.h"

#include <QDir>
#include <QFile>

namespace korva::framework::test {

// Gives the export tests a known starting point and undoes it afterwards. SetUp fills a table with
// one complete row and one row of nulls, points the settings at a file in the test's folder, and
// swaps the process-wide message service and program launcher for recorders. A test then runs
// openTypes() through an export into the exports folder and checks the outcome with shown(),
// files(), readFile(), launcher and errors. Because the replaced services are global, TearDown
// must put the previous ones back while the recorders still exist.
class ExportFixture : public report::test::ReportFixture
{
protected:
    void SetUp() override
    {
        // Comes first because the statements below run through owner, which the base provides.
        ReportFixture::SetUp();
        owner->execute("CREATE TABLE TIPOS (SEQ NUMBER(4), PESO NUMBER(12,3), PRODUCAO DATE, MOVIMENTO DATE, "
                       "PRODUTO VARCHAR2(40), CAIXA VARCHAR2(20))");
        owner->execute("INSERT INTO TIPOS SELECT 1, 1234.5, TO_DATE('2026-12-07', 'YYYY-MM-DD'), "
                       "TO_DATE('2026-12-07 06:00', 'YYYY-MM-DD HH24:MI'), 'Picanha', '00012345678903002' FROM DUAL");
        owner->execute("INSERT INTO TIPOS SELECT 2, NULL, NULL, NULL, NULL, NULL FROM DUAL");

        previousSettings = qgetenv("KORVA_SETTINGS");
        qputenv("KORVA_SETTINGS", dir.filePath("korva.ini").toLocal8Bit());
        // The setter returns the service it replaces, which is kept so that TearDown can put it
        // back.
        previousMessages = ui::setMessageService(&messages);
        previousLauncher = spreadsheet::setProgramLauncher(&launcher);
        ui::ModuleApplication::instance()->setExceptionHandler(
            [this](QObject *, const std::exception &error) { errors << QString::fromUtf8(error.what()); });
    }
    void TearDown() override
    {
        // The handler set in SetUp captures this fixture, so the application holding it has to go
        // before the fixture does.
        ui::ModuleApplication::destroy();
        spreadsheet::setProgramLauncher(previousLauncher);
        ui::setMessageService(previousMessages);
        qputenv("KORVA_SETTINGS", previousSettings);
        ReportFixture::TearDown();
    }

    std::unique_ptr<data::Query> openTypes()
    {
        // The order puts the filled row first and the row of nulls second. Fields count from 0, so
        // field 1 is PESO.
        auto query = open("SELECT SEQ, PESO, PRODUCAO, MOVIMENTO, PRODUTO, CAIXA FROM TIPOS ORDER BY SEQ");
        query->field(1).setDisplayLabel("Peso");
        query->field(1).setDisplayFormat("#,0.000");
        return query;
    }

    void configureSpreadsheetProgram(const QString &program)
    {
        // Call this after SetUp, once KORVA_SETTINGS names the private file; save() is what puts
        // the value there for code that opens the settings anew.
        data::LocalSettings settings;
        settings.setValue(spreadsheet::spreadsheetProgramSetting, program);
        settings.save();
    }

    // Each box the user saw, as "caption | text".
    QStringList shown() const
    {
        QStringList boxes;
        for (const ui::MessageRequest &request : messages.requests())
            boxes << request.caption + " | " + request.text;
        return boxes;
    }

    static void writeFile(const QString &path, const QByteArray &data)
    {
        QFile file(path);
        // A failed ASSERT_TRUE returns from this function alone: the test is marked failed, but
        // its body goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // The marker tells a file that cannot be opened from an empty one, which gives an empty
        // array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A path in the folder the exports write to, and everything in it, hidden files too.
    QString out(const QString &name) const { return exports.filePath(name); }
    QStringList files() const
    {
        // Without NoDotAndDotDot the list would hold the entries . and .. even for an untouched
        // folder.
        return QDir(exports.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Kept apart from dir, where the settings file is placed, so that files() does not list it.
    QTemporaryDir exports;
    korva::test::RecordingMessageService messages;
    korva::test::RecordingLauncher launcher;
    QStringList errors;

private:
    QByteArray previousSettings;
    ui::MessageService *previousMessages = nullptr;
    spreadsheet::ProgramLauncher *previousLauncher = nullptr;
};

// These texts follow the form of shown(), caption, bar, text, so a test can compare a whole box;
// the line break inside is part of the match.
inline const QString workbookDone =
    ".:: Processo Concluído ::. | Exportação concluída! \r\nDeseja visualizar a planilha?";
inline const QString workbookFailed = "Information | Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                      "programa: Office ou OpenOffice.";
inline const QString fileExists =
    "Warning | O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
inline const QString exported = "Information | Relatório exportado com sucesso";
inline const QString noSpreadsheetProgram = ".:: Advertência ::. | Não foi possível iniciar o Microsoft Excel ou o "
                                            "OpenOffice.\r\nVerifique se algum destes softwares estão instalado!";

} // namespace korva::framework::test

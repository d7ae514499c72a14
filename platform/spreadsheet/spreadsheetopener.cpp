/*
 * Finds a spreadsheet program through the installed launcher and starts it with the file. Both
 * public functions end in start(), so a program that is found but does not start raises the same
 * error for either.
 */
#include "platform/spreadsheet/spreadsheetopener.h"

#include "platform/data/localsettings.h"
#include "platform/spreadsheet/programlauncher.h"
#include "platform/spreadsheet/spreadsheeterror.h"

#include <QDir>
#include <QFileInfo>

namespace korva::spreadsheet {

static void start(const QString &program, const QString &fileName)
{
    // A relative name is resolved against this process's current folder before the other program
    // sees it.
    const QString file = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    if (!programLauncher().startDetached(program, {file}))
        throw SpreadsheetError(QStringLiteral("Não foi possível iniciar \"%1\".").arg(program));
}

void openInConfiguredProgram(const QString &fileName)
{
    // Trimming makes a setting of blanks count as none.
    const QString named = data::LocalSettings().value(QLatin1String(spreadsheetProgramSetting)).trimmed();
    if (named.isEmpty())
        throw SpreadsheetError(QStringLiteral("Nenhum programa de planilhas foi configurado."));
    const QString program = programLauncher().findProgram(named);
    // The message shows the name from the settings, as program is empty here.
    if (program.isEmpty())
        throw SpreadsheetError(QStringLiteral("O programa de planilhas \"%1\" não foi encontrado.").arg(named));
    start(program, fileName);
}

void openInLibreOffice(const QString &fileName)
{
    // The first name found decides: if soffice exists but fails to start, start() throws and
    // localc is not tried.
    for (const QString &name : {QStringLiteral("soffice"), QStringLiteral("localc")}) {
        const QString program = programLauncher().findProgram(name);
        if (!program.isEmpty())
            return start(program, fileName);
    }
    throw SpreadsheetError(QStringLiteral("O LibreOffice não foi encontrado."));
}

} // namespace korva::spreadsheet

/*
 * Finds and starts programs through Qt, behind a pointer that can be swapped at run time.
 * programLauncher() reads the pointer on every call, so a replacement takes effect at once for
 * callers that do not keep the reference.
 */
#include "platform/spreadsheet/programlauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace korva::spreadsheet {

namespace {

class SystemLauncher : public ProgramLauncher
{
public:
    QString findProgram(const QString &program) override
    {
        // A name with a separator is a path and is never looked up on the PATH.
        if (program.contains(u'/') || program.contains(u'\\')) {
            const QFileInfo file(program);
            return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
        }
        return QStandardPaths::findExecutable(program);
    }

    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

// Returns a reference to the pointer itself, so setProgramLauncher can write to it.
ProgramLauncher *&installedLauncher()
{
    static ProgramLauncher *launcher = nullptr;
    return launcher;
}

} // namespace

ProgramLauncher &programLauncher()
{
    if (ProgramLauncher *launcher = installedLauncher())
        return *launcher;
    static SystemLauncher systemLauncher;
    return systemLauncher;
}

ProgramLauncher *setProgramLauncher(ProgramLauncher *launcher)
{
    return std::exchange(installedLauncher(), launcher);
}

} // namespace korva::spreadsheet

// A program launcher for tests: knows the programs it is told exist, starts
// nothing, and records what would have started.
#pragma once

#include "platform/spreadsheet/programlauncher.h"

#include <QMap>
#include <QSet>

namespace korva::test {

class RecordingLauncher : public spreadsheet::ProgramLauncher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
    };

    // name (or path) to the file findProgram gives for it.
    QMap<QString, QString> installed;
    // Programs that are found but fail to start.
    QSet<QString> broken;
    QList<Start> started;

    QString findProgram(const QString &program) override { return installed.value(program); }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        if (broken.contains(program))
            return false;
        started.append({program, arguments});
        return true;
    }
};

// Installs a launcher for the lifetime of the guard.
class LauncherGuard
{
public:
    explicit LauncherGuard(spreadsheet::ProgramLauncher *launcher)
        : m_previous(spreadsheet::setProgramLauncher(launcher))
    {
    }
    ~LauncherGuard() { spreadsheet::setProgramLauncher(m_previous); }

private:
    spreadsheet::ProgramLauncher *m_previous;
};

} // namespace korva::test

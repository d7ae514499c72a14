// Starting another program for the user goes through a replaceable service,
// so tests choose which programs exist and see what would have started
// without starting anything.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::spreadsheet {

class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;
    // The program's file: a path to an executable as given, or a name looked
    // up on the PATH. Empty when there is none.
    virtual QString findProgram(const QString &program) = 0;
    // Starts the program on its own, each argument passed as it is (no
    // shell); false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

// The process-wide service; the system's unless one was installed.
ProgramLauncher &programLauncher();
// Does not take ownership; nullptr restores the system's. Returns the
// previous one (nullptr when it was the system's).
ProgramLauncher *setProgramLauncher(ProgramLauncher *launcher);

} // namespace korva::spreadsheet

// The report module as a host sees it: a shared library with three exports,
// loaded at run time.
#pragma once

#include "database/korvadb.h"

#include <QLibrary>
#include <QString>

namespace korva::host {

class ModuleLibrary
{
public:
    // The library where KORVA_MODULE points, else where the build or the installation put it.
    static QString defaultPath();

    explicit ModuleLibrary(const QString &path = defaultPath());
    ~ModuleLibrary();

    // Loads the library (its start-up runs) and finds the exports; false with errorString() when it cannot.
    bool load();
    QString errorString() const { return m_library.errorString(); }

    void dbSync(KorvaDbHandle handle);
    void showReport(bool modal);
    // LibExit, then unloads.
    void unload();

private:
    QLibrary m_library;
    void (*m_dbSync)(void *, KorvaDbHandle, void *) = nullptr;
    void (*m_showReport)(void *, unsigned char) = nullptr;
    void (*m_libExit)() = nullptr;
};

} // namespace korva::host

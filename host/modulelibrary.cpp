/*
 * Finds the report module, loads it at run time and forwards calls to its three exports through
 * function pointers. load() has to return true before dbSync() or showReport() is called, since
 * both use their pointer unchecked. unload() ends the cycle and also runs from the destructor.
 */
#include "host/modulelibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace korva::host {

QString ModuleLibrary::defaultPath()
{
    const QString fromEnvironment = qEnvironmentVariable("KORVA_MODULE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // In the build tree the module sits in a sibling folder of the host's;
    // installed, in the module folder of the library directory.
    const QDir hostDir(QCoreApplication::applicationDirPath());
    // The check needs the real file name, but the path handed on has neither "lib" nor ".so":
    // QLibrary adds the platform's prefix and suffix itself.
    return QFile::exists(hostDir.filePath(QStringLiteral("../module/libkorva_expedicao.so")))
        ? hostDir.filePath(QStringLiteral("../module/korva_expedicao"))
        : hostDir.filePath(QStringLiteral(KORVA_INSTALLED_MODULE_DIR "/korva_expedicao"));
}

ModuleLibrary::ModuleLibrary(const QString &path) : m_library(path) {}

ModuleLibrary::~ModuleLibrary()
{
    unload();
}

bool ModuleLibrary::load()
{
    if (!m_library.load())
        return false;
    m_dbSync = reinterpret_cast<decltype(m_dbSync)>(m_library.resolve("DBSync"));
    m_showReport = reinterpret_cast<decltype(m_showReport)>(m_library.resolve("Ex_F_RExpedicao"));
    m_libExit = reinterpret_cast<decltype(m_libExit)>(m_library.resolve("LibExit"));
    if (m_dbSync && m_showReport && m_libExit)
        return true;
    m_library.unload();
    return false;
}

void ModuleLibrary::dbSync(KorvaDbHandle handle)
{
    m_dbSync(nullptr, handle, nullptr);
}

void ModuleLibrary::showReport(bool modal)
{
    m_showReport(nullptr, modal ? 1 : 0);
}

void ModuleLibrary::unload()
{
    if (!m_library.isLoaded())
        return;
    // LibExit lives in the library, so it has to run while that is still loaded.
    m_libExit();
    m_library.unload();
    m_dbSync = nullptr;
    m_showReport = nullptr;
    m_libExit = nullptr;
}

} // namespace korva::host

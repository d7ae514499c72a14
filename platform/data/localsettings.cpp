/*
 * Reads settings from an ini file and holds changes in memory until they are saved. Lookups go
 * through stored(), where a pending change hides the file's value; the login and role lookups ask
 * the environment before that. The setters touch only m_changes, so nothing reaches the disk
 * before save(). That method merges the file's entries and the changes into a temporary file,
 * renames it over the target and starts again from the new file with no changes pending.
 */
#include "platform/data/localsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <filesystem>
#include <stdexcept>

namespace korva::data {

static constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString LocalSettings::defaultPath()
{
    // A variable that is set but empty counts as unset, here and in the two password lookups
    // below.
    const QString fromEnvironment = qEnvironmentVariable("KORVA_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/korva/korva.ini");
}

LocalSettings::LocalSettings(const QString &path)
    : m_path(path), m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

LocalSettings::~LocalSettings() = default;

QString LocalSettings::loginPassword(const QString &user) const
{
    const QString fromEnvironment = qEnvironmentVariable("KORVA_PASSWORD");
    return fromEnvironment.isEmpty() ? storedPassword(user) : fromEnvironment;
}

QString LocalSettings::rolePassword(const QString &role) const
{
    const QString fromEnvironment = qEnvironmentVariable("KORVA_ROLE_PASSWORD");
    return fromEnvironment.isEmpty() ? storedRolePassword(role) : fromEnvironment;
}

QString LocalSettings::stored(const QString &key) const
{
    // A pending change wins even when it is an empty string; a key found in neither place reads as
    // an empty string.
    if (auto it = m_changes.constFind(key); it != m_changes.constEnd())
        return *it;
    return m_settings->value(key).toString();
}

QString LocalSettings::storedPassword(const QString &user) const
{
    // Lower case here and in setPassword(), so "Ana" and "ANA" share the entry passwords/ana.
    return stored(QStringLiteral("passwords/") + user.toLower());
}

QString LocalSettings::storedRolePassword(const QString &role) const
{
    return stored(QStringLiteral("roles/") + role.toLower());
}

void LocalSettings::setPassword(const QString &user, const QString &password)
{
    m_changes.insert(QStringLiteral("passwords/") + user.toLower(), password);
}

void LocalSettings::setRolePassword(const QString &role, const QString &password)
{
    m_changes.insert(QStringLiteral("roles/") + role.toLower(), password);
}

QString LocalSettings::value(const QString &key) const
{
    return stored(key);
}

void LocalSettings::setValue(const QString &key, const QString &value)
{
    m_changes.insert(key, value);
}

void LocalSettings::save()
{
    const QFileInfo target(m_path);
    const auto failed = [&](const QString &why) {
        return std::runtime_error(QStringLiteral("cannot write the settings file %1: %2").arg(QDir::toNativeSeparators(m_path), why).toStdString());
    };
    if (!QDir().mkpath(target.absolutePath()))
        throw failed(QStringLiteral("cannot create its folder"));
    // A temporary file is its owner's alone from the moment it exists; the
    // settings are written there and the finished file takes the target's name.
    QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        throw failed(temporary.errorString());
    temporary.close();
    {
        QSettings written(temporary.fileName(), QSettings::IniFormat);
        for (const QString &key : m_settings->allKeys())
            written.setValue(key, m_settings->value(key));
        // The changes go in after the file's own entries, so they replace those with the same key.
        for (auto it = m_changes.constBegin(); it != m_changes.constEnd(); ++it)
            written.setValue(it.key(), it.value());
        // setValue() only caches; sync() writes now, so that status() can report a failure while
        // the old file is still in place.
        written.sync();
        if (written.status() != QSettings::NoError)
            throw failed(QStringLiteral("writing failed (is the disk full?)"));
    }
    // A permission bit beyond read and write for the owner stops the save: 0600 passes, 0644 does
    // not.
    if (QFile::permissions(temporary.fileName()) & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))
        throw failed(QStringLiteral("its temporary file is readable by others"));
    std::error_code error;
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system.
    std::filesystem::rename(QFile::encodeName(temporary.fileName()).toStdString(), QFile::encodeName(target.absoluteFilePath()).toStdString(), error);
    if (error)
        throw failed(QString::fromStdString(error.message()));
    // The temporary name no longer exists after the rename; on the earlier throws the destructor
    // still deletes the file.
    temporary.setAutoRemove(false);
    m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    m_changes.clear();
}

QString randomPassword(int length)
{
    // I, O, l, 0 and 1 are absent, which leaves 57 characters, so bounded() picks an index from 0
    // to 56.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < length; ++i)
        password += alphabet[int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))];
    return password;
}

} // namespace korva::data

#include "platform/data/localsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>

namespace korva::data {

static constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString LocalSettings::defaultPath()
{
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

QString LocalSettings::storedPassword(const QString &user) const
{
    return m_settings->value(QStringLiteral("passwords/") + user.toLower()).toString();
}

QString LocalSettings::storedRolePassword(const QString &role) const
{
    return m_settings->value(QStringLiteral("roles/") + role.toLower()).toString();
}

void LocalSettings::setPassword(const QString &user, const QString &password)
{
    m_settings->setValue(QStringLiteral("passwords/") + user.toLower(), password);
}

void LocalSettings::setRolePassword(const QString &role, const QString &password)
{
    m_settings->setValue(QStringLiteral("roles/") + role.toLower(), password);
}

QString LocalSettings::value(const QString &key) const
{
    return m_settings->value(key).toString();
}

void LocalSettings::setValue(const QString &key, const QString &value)
{
    m_settings->setValue(key, value);
}

void LocalSettings::save()
{
    // Created empty and private first: QSettings keeps an existing file's permissions.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    QFile::setPermissions(m_path, ownerOnly);
    m_settings->sync();
    QFile::setPermissions(m_path, ownerOnly);
}

QString randomPassword(int length)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < length; ++i)
        password += alphabet[int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))];
    return password;
}

} // namespace korva::data

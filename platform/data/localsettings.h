// The installation's settings on this machine: connection parameters and
// the passwords of the demo users and roles. One ini file per user, readable
// by that user only; the environment overrides it.
//
//   file      $KORVA_SETTINGS, else <user config dir>/korva/korva.ini
//   [database] file, server_name, user_name (the module's own login)
//   [passwords] one entry per user, [roles] one entry per role (names in lower case)
//   KORVA_PASSWORD       overrides the password of the user who logs in
//   KORVA_ROLE_PASSWORD  overrides the password of the role
#pragma once

#include <QHash>
#include <QString>

#include <memory>

class QSettings;

namespace korva::data {

class LocalSettings
{
public:
    static QString defaultPath();

    explicit LocalSettings(const QString &path = defaultPath());
    ~LocalSettings();

    QString path() const { return m_path; }

    QString loginPassword(const QString &user) const; // environment first
    QString rolePassword(const QString &role) const;  // environment first
    QString storedPassword(const QString &user) const;
    QString storedRolePassword(const QString &role) const;
    void setPassword(const QString &user, const QString &password);
    void setRolePassword(const QString &role, const QString &password);

    QString value(const QString &key) const; // "database/file", "database/server_name", "database/user_name"
    void setValue(const QString &key, const QString &value);

    // Writes the file, readable and writable by its owner only from its first
    // byte, and atomically: the new content replaces the old one whole, or the
    // old file stays as it was. Throws std::runtime_error when it cannot.
    void save();

private:
    QString stored(const QString &key) const;

    QString m_path;
    std::unique_ptr<QSettings> m_settings; // the file as last read; never written through
    QHash<QString, QString> m_changes;     // set since, written by save()
};

// A random password of letters and digits, for installations that set none.
QString randomPassword(int length = 16);

} // namespace korva::data

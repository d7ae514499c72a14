// Salted password hashes (PBKDF2-HMAC-SHA256) for users and roles.
#pragma once

#include <QByteArray>
#include <QString>

namespace korva::sql {

struct PasswordHash {
    QByteArray salt;
    QByteArray hash;
};

PasswordHash hashPassword(const QString &password);
// The hash of password with a salt already chosen, for a check made elsewhere.
PasswordHash hashPassword(const QString &password, const QByteArray &salt);
bool verifyPassword(const QString &password, const QByteArray &salt, const QByteArray &hash);

} // namespace korva::sql

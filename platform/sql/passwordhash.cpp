// Users' and roles' passwords are stored only as salted PBKDF2 hashes, so a
// copy of the database file gives nobody a password; checks take constant time.
#include "platform/sql/passwordhash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace korva::sql {

static constexpr int iterations = 20000;

static QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt)
{
    // One block of PBKDF2 is all a 32-byte key needs.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray result = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < result.size(); ++j)
            result[j] = char(result[j] ^ u[j]);
    }
    return result;
}

PasswordHash hashPassword(const QString &password)
{
    QByteArray salt(16, Qt::Uninitialized);
    for (auto &byte : salt)
        byte = char(QRandomGenerator::system()->bounded(256));
    return hashPassword(password, salt);
}

PasswordHash hashPassword(const QString &password, const QByteArray &salt)
{
    return PasswordHash{salt, pbkdf2(password.toUtf8(), salt)};
}

bool verifyPassword(const QString &password, const QByteArray &salt, const QByteArray &hash)
{
    const QByteArray candidate = pbkdf2(password.toUtf8(), salt);
    if (candidate.size() != hash.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < hash.size(); ++i)
        difference |= static_cast<unsigned char>(candidate[i] ^ hash[i]);
    return difference == 0;
}

} // namespace korva::sql

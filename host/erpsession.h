// The host's side of the hand-over: its own database session on the ERP,
// prepared as the ERP prepares it, and the parameter rows it leaves for the
// module in korva.korva_session.
#pragma once

#include "database/korvadb.h"

#include <QString>

namespace korva::data {
class LocalSettings;
}

namespace korva::host {

struct ErpLogin {
    QString databaseFile;
    QString user;
    QString password;     // a setting, never shown or handed over
    QString rolePassword; // a setting, never shown or handed over
    int company = 1;
    int language = 1;

    // The user's password and the ERP role's, from the local settings.
    void readPasswords(const data::LocalSettings &settings);
};

class ErpSession
{
public:
    // Logs in, enables KORVA_USER, sets the ERP's NLS parameters and the company.
    // Throws std::runtime_error with the server's text.
    explicit ErpSession(const ErpLogin &login);
    ~ErpSession();
    ErpSession(const ErpSession &) = delete;
    ErpSession &operator=(const ErpSession &) = delete;

    KorvaDbHandle handle() const { return m_handle; }
    // The hand-over rows: LANGUAGE and the connection parameters, no password.
    void writeHandOver();

private:
    void exec(const QString &statement);

    ErpLogin m_login;
    KorvaDbHandle m_handle = nullptr;
};

} // namespace korva::host

/*
 * Opens the host's database session and prepares it in a fixed order: connection, role, NLS
 * parameters, company. Each statement goes through exec, which turns a failure into an exception
 * with the database's message, so a failed step stops the ones after it. The handle is closed with
 * the session object, so its borrowers must be done by then.
 */
#include "host/erpsession.h"

#include "database/erpdatabase.h"
#include "platform/data/localsettings.h"

#include <QStringList>

#include <stdexcept>

namespace korva::host {

static QString textLiteral(const QString &value)
{
    QString escaped = value;
    escaped.replace(u'\'', QLatin1String("''"));
    return u'\'' + escaped + u'\'';
}

// The user must be set first, as the password is looked up by it.
void ErpLogin::readPasswords(const data::LocalSettings &settings)
{
    password = settings.loginPassword(user);
    rolePassword = settings.rolePassword(QLatin1String(database::erpRole));
}

ErpSession::ErpSession(const ErpLogin &login) : m_login(login)
{
    m_handle = korva_db_open(login.databaseFile.toUtf8().constData(), login.user.toUtf8().constData(),
                             login.password.toUtf8().constData());
    if (!m_handle)
        throw std::runtime_error(korva_db_last_error());
    // The role password is put between double quotes in the next statement, where a quote inside
    // it would end it early.
    if (login.rolePassword.contains(u'"'))
        throw std::runtime_error("ORA-01979: missing or invalid password for role 'KORVA_USER'");
    exec(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY \"%1\"").arg(login.rolePassword));
    exec(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
    exec(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(%1); END;").arg(login.company));
}

ErpSession::~ErpSession()
{
    korva_db_close(m_handle);
}

void ErpSession::exec(const QString &statement)
{
    if (korva_db_exec(m_handle, statement.toUtf8().constData()) != 0)
        throw std::runtime_error(korva_db_last_error());
}

void ErpSession::writeHandOver()
{
    const QList<std::pair<QString, QString>> parameters = {
        {QStringLiteral("SERVER NAME"), m_login.databaseFile},
        {QStringLiteral("USER NAME"), m_login.user},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(m_login.company)},
        {QStringLiteral("LANGUAGE"), QString::number(m_login.language)},
    };
    int order = 0;
    // The names get the *BDE* prefix and the rows are numbered 1 to 4 in list order. The
    // three-argument arg fills its places in one pass, so a "%2" inside a value stays as it is.
    for (const auto &[name, value] : parameters)
        exec(QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES (%1, %2, %3)")
                 .arg(textLiteral(QStringLiteral("*BDE*") + name), textLiteral(value), QString::number(++order)));
}

} // namespace korva::host

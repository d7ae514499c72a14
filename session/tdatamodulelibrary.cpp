/*
 * Sets up the connection that queries name as "Data_Base" and prepares the session opened through
 * it. The constructor gives Database1 its parameters and its after-connect callback without
 * connecting, then loads the grid translation if its file is present. On connecting, the callback
 * enables the role, sets the NLS parameters and selects the company, in that order. SetEmpresa
 * repeats the last step for another company.
 */
#include "session/tdatamodulelibrary.h"

#include "platform/data/database.h"
#include "platform/data/databaseerror.h"
#include "platform/data/localsettings.h"
#include "platform/data/query.h"
#include "platform/ui/languagedispatcher.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace korva::session {

TDataModule_Library *DataModule_Library = nullptr;

// The design-time login, for installations that name none of their own.
static const QString defaultUser = QStringLiteral("korva$admin");
static const QString userRole = QStringLiteral("KORVA_USER");

TDataModule_Library::TDataModule_Library(QObject *owner)
    : QObject(owner)
    , siLangDispatcher_Main(new ui::LanguageDispatcher(this))
    , Database1(new data::Database(QStringLiteral("Data_Base"), this))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setParams(designTimeParams());
    // Set before anything can open Database1, so that the first session is prepared too.
    Database1->setAfterConnect([this] { Database1AfterConnect(); });
    DataModuleCreate();
}

// Database1 is a child object, deleted by the QObject base destructor after this body, so the
// pointer is still valid here.
TDataModule_Library::~TDataModule_Library()
{
    // The adopted handle is the host's: dropped, never closed.
    Database1->close();
}

// Each entry is one "NAME=value" line. The server name falls back from one setting to another, and
// the user to defaultUser. The user must be settled before the password lookup, which is made for
// that final name.
QStringList TDataModule_Library::designTimeParams()
{
    const data::LocalSettings settings;
    QString server = settings.value(QStringLiteral("database/server_name"));
    if (server.isEmpty())
        server = settings.value(QStringLiteral("database/file"));
    QString user = settings.value(QStringLiteral("database/user_name"));
    if (user.isEmpty())
        user = defaultUser;
    return {QStringLiteral("SERVER NAME=") + server,
            QStringLiteral("NET PROTOCOL=TNS"),
            QStringLiteral("OPEN MODE=READ/WRITE"),
            QStringLiteral("SCHEMA CACHE SIZE=8"),
            QStringLiteral("LANGDRIVER=BLLT1PT0"),
            QStringLiteral("SQLQRYMODE=SERVER"),
            QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
            QStringLiteral("SCHEMA CACHE TIME=-1"),
            QStringLiteral("MAX ROWS=-1"),
            QStringLiteral("BATCH COUNT=200"),
            QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
            QStringLiteral("SCHEMA CACHE DIR="),
            QStringLiteral("ENABLE BCD=FALSE"),
            QStringLiteral("ENABLE INTEGERS=FALSE"),
            QStringLiteral("LIST SYNONYMS=NONE"),
            QStringLiteral("ROWSET SIZE=20"),
            QStringLiteral("BLOBS TO CACHE=6144"),
            QStringLiteral("BLOB SIZE=8192"),
            QStringLiteral("USER NAME=") + user,
            QStringLiteral("PASSWORD=") + settings.loginPassword(user),
            QStringLiteral("DEFAULT COMPANY=1")};
}

QString TDataModule_Library::hostDirectory()
{
    return QCoreApplication::applicationDirPath();
}

// Without the file, or when it does not load, the localizer is not activated and construction
// carries on. The language is chosen before activation.
void TDataModule_Library::DataModuleCreate()
{
    const QString path = hostDirectory() + QStringLiteral("/traducaodevexpress.ini");
    if (!QFileInfo::exists(path))
        return;
    if (!cxLocalizer.loadFromFile(path))
        return;
    cxLocalizer.selectLanguage(1);
    cxLocalizer.setActive(true);
}

// The order matters: SET ROLE leaves only the named role enabled in the Oracle session, and the
// KORVA calls after it run with that role. An exception at one step skips the rest, so a refused
// role means no company is selected.
void TDataModule_Library::Database1AfterConnect()
{
    const QString rolePassword = data::LocalSettings().rolePassword(userRole);
    // The password travels as a quoted name, the only form SET ROLE takes; a quote cannot be part of it.
    if (rolePassword.contains(u'"'))
        throw data::DatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(userRole));
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(userRole, rolePassword)});
    query.execSql();
    query.setSql({QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;")});
    query.execSql();
    bool numeric = false;
    // "12" gives company 12; an empty or non-numeric text leaves numeric false, and company
    // becomes 1.
    double company = Database1->paramValue(QStringLiteral("DEFAULT COMPANY")).toDouble(&numeric);
    if (!numeric)
        company = 1;
    query.setSql({QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;")});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    query.execSql();
}

// The choice lasts for the current session: a new connection runs Database1AfterConnect, which
// goes back to the DEFAULT COMPANY parameter.
void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;")});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    query.execSql();
}

} // namespace korva::session

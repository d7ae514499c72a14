// The module's data module: the database component every statement runs on,
// the language dispatcher of the module's forms and the grid localizer.
#pragma once

#include "platform/ui/localizer.h"

#include <QObject>
#include <QStringList>

namespace korva::data {
class Database;
}
namespace korva::ui {
class LanguageDispatcher;
}

namespace korva::session {

class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *owner = nullptr);
    ~TDataModule_Library() override;

    ui::LanguageDispatcher *siLangDispatcher_Main;
    data::Database *Database1;
    ui::Localizer cxLocalizer;

    // The parameters Database1 connects with by itself; the server name, the
    // login (user name and password) and the role password are the
    // installation's settings.
    static QStringList designTimeParams();
    // The folder of the host executable, where the grid translation file lives.
    static QString hostDirectory();

    void DataModuleCreate();
    void Database1AfterConnect();
    void SetEmpresa(double codigo_empresa);
};

extern TDataModule_Library *DataModule_Library;

} // namespace korva::session

// korva-sql's command line.
#pragma once

#include "platform/sql/bindlookup.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace korva::host {

struct KorvaSqlOptions {
    QString db;
    QString user;
    QString role;
    bool create = false; // --create: a new database file, the only way one is made
    QString demoTarget;  // --create-demo FILE|URI
    int boxes = 0;       // of the demo; 0 for its default
    sql::Binds binds;
    QStringList statements; // -e, in order
    QString scriptFile;     // -f
    bool translateOnly = false;
    bool help = false;
    bool version = false;
};

// The command line is wrong; the message names what.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The options after the program's name. Throws UsageError.
KorvaSqlOptions parseKorvaSqlOptions(const QStringList &arguments);

extern const char korvaSqlUsage[];

} // namespace korva::host

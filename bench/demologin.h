// A demo database made for a bench, and the log-in of ANA_SOUZA (every region
// and company) to it in company 1, as the host logs in.
#pragma once

#include "host/erpsession.h"

#include <QString>

namespace korva::bench {

// Makes folder/demo.db of `boxes` boxes, its passwords in folder/korva.ini.
host::ErpLogin createDemoLogin(const QString &folder, int boxes);

} // namespace korva::bench

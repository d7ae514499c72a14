// The demo database's rows: a month of shipping of a Brazilian meat
// processor, generated deterministically from a seed and a size.
#pragma once

#include <QtGlobal>

namespace korva::sql {
class Connection;
}

namespace korva::database {

struct DemoSize {
    int boxes = 600;            // shipped boxes (ITEM_PEDIDO_LOTE rows)
    quint32 seed = 20261215;
};

// Fills an installed, empty ERP schema (installErpSchema) on a DBA session,
// in one transaction, through the database's bulk load (COPY on a server).
// The same size and seed give the same rows on every database.
void generateDemoData(sql::Connection &dba, const DemoSize &size);

} // namespace korva::database

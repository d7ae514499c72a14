// The ERP's rows that the report tests read: three companies, one filtering
// by sales region and one by sales team; their users' regions, teams and
// companies (ANA, BRUNO, CARLA, DIEGO, whose accounts the caller creates);
// customers, agents, product lines and products; manifests, orders with their
// items and shipped boxes, invoices, production orders, slaughter and entry
// lots. Among them a box without a shelf, an order without a manifest and a
// company without shipments.
#pragma once

namespace korva::sql {
class Connection;
}

namespace korva::test {

// Inserts the rows as the owner of a database that holds the ERP's schema.
void insertErpSeedRows(sql::Connection &owner);

} // namespace korva::test

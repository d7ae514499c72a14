// The handle hosts hold on a connection of the default session. The C
// interface (database/korvadb.h) declares the same type for C hosts.
#pragma once

struct KorvaDbConnection;
typedef struct KorvaDbConnection *KorvaDbHandle;

/* The C interface through which any host opens the database connection it
 * hands to the module, and closes it when done. Handles opened here belong
 * to the process's default session. Hosts link libkorvadb, which implements
 * it and brings the ERP's server routines. Plain C, needing no other header. */
#ifndef KORVA_DB_H
#define KORVA_DB_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KorvaDbConnection *KorvaDbHandle;

/* NULL on failure; korva_db_last_error() then tells why. */
KorvaDbHandle korva_db_open(const char *database_file, const char *user, const char *password);
/* 0 on success; otherwise korva_db_last_error() tells why and nothing changed. */
int korva_db_exec(KorvaDbHandle handle, const char *statement);
void korva_db_close(KorvaDbHandle handle);
/* The last failure of this thread, UTF-8, valid until the next call. */
const char *korva_db_last_error(void);

#ifdef __cplusplus
}
#endif

#endif

/* A host written in C, without Qt: it opens the ERP database through
 * korvadb.h, prepares its session as the ERP does, leaves the hand-over rows,
 * loads the report module, calls its three exports, unloads it and goes on
 * using its own handle.
 *
 *   chost DATABASE USER MODULE      passwords: KORVA_PASSWORD, KORVA_ROLE_PASSWORD */
#include <korvadb.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static int run(KorvaDbHandle handle, const char *statement)
{
    if (korva_db_exec(handle, statement) == 0)
        return 1;
    fprintf(stderr, "%s: %s\n", statement, korva_db_last_error());
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: chost DATABASE USER MODULE\n");
        return 2;
    }
    const char *password = getenv("KORVA_PASSWORD");
    const char *rolePassword = getenv("KORVA_ROLE_PASSWORD");
    KorvaDbHandle handle = korva_db_open(argv[1], argv[2], password ? password : "");
    if (!handle) {
        fprintf(stderr, "%s\n", korva_db_last_error());
        return 1;
    }
    char setRole[200];
    snprintf(setRole, sizeof setRole, "SET ROLE KORVA_USER IDENTIFIED BY \"%s\"", rolePassword ? rolePassword : "");
    if (!run(handle, setRole) || !run(handle, "BEGIN KORVA.SET_NLS_PARAMETERS; END;")
        || !run(handle, "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;")
        || !run(handle, "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"))
        return 1;

    void *module = dlopen(argv[3], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    void (*dbSync)(void *, KorvaDbHandle, void *) = (void (*)(void *, KorvaDbHandle, void *))dlsym(module, "DBSync");
    void (*showReport)(void *, unsigned char) = (void (*)(void *, unsigned char))dlsym(module, "Ex_F_RExpedicao");
    void (*libExit)(void) = (void (*)(void))dlsym(module, "LibExit");
    if (!dbSync || !showReport || !libExit) {
        fprintf(stderr, "the module lacks an export\n");
        return 1;
    }
    dbSync(NULL, handle, NULL);
    showReport(NULL, 0);
    libExit();
    if (dlclose(module) != 0) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }

    /* The handle, and the server's routines, outlive the module; DBSync consumed
     * the hand-over rows of this session. The check writes a row without a name,
     * which NAME refuses, unless all of that holds. */
    if (!run(handle, "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(2); END;")
        || !run(handle, "INSERT INTO korva.korva_session (name, c_value, n_value) "
                        "SELECT 'C-HOST', 'depois', KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL")
        || !run(handle, "INSERT INTO korva.korva_session (name) SELECT NULL FROM DUAL "
                        "WHERE (SELECT COUNT(*) FROM korva.korva_session WHERE name LIKE '*BDE*%') > 0 "
                        "OR (SELECT n_value FROM korva.korva_session WHERE name = 'C-HOST') <> 2"))
        return 1;
    korva_db_close(handle);
    puts("done");
    return 0;
}

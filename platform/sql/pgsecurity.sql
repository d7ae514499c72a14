-- What the engine keeps of the ERP's accounts on a server database, run by the
-- superuser who prepares it. The server's CREATEROLE would let an ERP DBA
-- grant itself any role, those that read server files and run programs
-- among them; so a DBA holds none of the server's own powers, and makes and
-- changes accounts only through the functions below. They run as their owner,
-- check who calls them, and touch only accounts the ERP made: the members of
-- "korva$account", a mark only these functions give.

CREATE TABLE IF NOT EXISTS sys."korva$roles" (name text PRIMARY KEY, salt bytea, hash bytea);
REVOKE ALL ON sys."korva$roles" FROM PUBLIC;
-- Which names are Oracle roles is no secret; their hashes are.
GRANT SELECT (name) ON sys."korva$roles" TO PUBLIC;

-- Roles belong to the whole server; several databases may be prepared at once.
DO $$
BEGIN
  BEGIN
    CREATE ROLE "korva$account" NOLOGIN;
  EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
  END;
  BEGIN
    CREATE ROLE "korva$dba" NOLOGIN;
  EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
  END;
END$$;
-- What Oracle's DBA holds over the ERP's data; nothing of the server's own.
GRANT pg_read_all_data, pg_write_all_data TO "korva$dba";
DO $$BEGIN EXECUTE format('GRANT CREATE ON DATABASE %I TO "korva$dba"', current_database()); END$$;

CREATE OR REPLACE FUNCTION sys."korva$keep_role"(text, bytea, bytea) RETURNS void LANGUAGE sql
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$INSERT INTO sys."korva$roles" (name, salt, hash) VALUES ($1, $2, $3)
  ON CONFLICT (name) DO UPDATE SET salt = EXCLUDED.salt, hash = EXCLUDED.hash$$;
CREATE OR REPLACE FUNCTION sys."korva$role_salt"(text) RETURNS bytea LANGUAGE sql STABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$SELECT salt FROM sys."korva$roles" WHERE name = $1$$;
CREATE OR REPLACE FUNCTION sys."korva$role_password_matches"(text, bytea) RETURNS boolean LANGUAGE sql STABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$SELECT EXISTS (SELECT 1 FROM sys."korva$roles" WHERE name = $1 AND (hash IS NULL OR hash = $2))$$;
REVOKE EXECUTE ON FUNCTION sys."korva$keep_role"(text, bytea, bytea), sys."korva$role_salt"(text),
  sys."korva$role_password_matches"(text, bytea) FROM PUBLIC;

-- The one who logged in, whatever role the session took since.
CREATE OR REPLACE FUNCTION sys."korva$require_dba"() RETURNS void LANGUAGE plpgsql STABLE
  SET search_path = pg_catalog, pg_temp AS
$$BEGIN
  IF NOT pg_has_role(session_user, 'korva$dba', 'MEMBER') THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges';
  END IF;
END$$;

-- An account the ERP made, holding nothing of the server's own. The mark is
-- read from the catalog: pg_has_role would say yes for any superuser.
CREATE OR REPLACE FUNCTION sys."korva$require_account"(account text, is_role boolean) RETURNS void LANGUAGE plpgsql STABLE
  SET search_path = pg_catalog, pg_temp AS
$$BEGIN
  IF NOT EXISTS (
      SELECT 1 FROM pg_roles r
      WHERE r.rolname = account AND r.oid >= 16384
        AND NOT (r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls)
        AND EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.member = r.oid AND m.roleid = 'korva$account'::regrole)
        AND NOT EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.member = r.oid AND m.roleid < 16384))
     OR is_role <> EXISTS (SELECT 1 FROM sys."korva$roles" k WHERE k.name = account) THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges';
  END IF;
END$$;

-- A user: a login role (or, without verifier nor login, a schema account) with its schema.
CREATE OR REPLACE FUNCTION sys."korva$create_user"(account text, home text, verifier text, login boolean)
  RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$BEGIN
  PERFORM sys."korva$require_dba"();
  -- NOINHERIT: the ERP's rights stay off until SET ROLE asks for them.
  EXECUTE format('CREATE ROLE %I NOINHERIT %s', account,
                 CASE WHEN verifier IS NOT NULL THEN format('LOGIN PASSWORD %L', verifier)
                      WHEN login THEN 'LOGIN' ELSE 'NOLOGIN' END);
  EXECUTE format('GRANT "korva$account" TO %I', account);
  EXECUTE format('CREATE SCHEMA %I AUTHORIZATION %I', home, account);
END$$;

CREATE OR REPLACE FUNCTION sys."korva$create_role"(account text, salt bytea, hash bytea)
  RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$BEGIN
  PERFORM sys."korva$require_dba"();
  EXECUTE format('CREATE ROLE %I NOLOGIN', account);
  EXECUTE format('GRANT "korva$account" TO %I', account);
  PERFORM sys."korva$keep_role"(account, salt, hash);
END$$;

CREATE OR REPLACE FUNCTION sys."korva$grant_role"(role text, grantee text, granted boolean)
  RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$BEGIN
  PERFORM sys."korva$require_dba"();
  PERFORM sys."korva$require_account"(role, true);
  PERFORM sys."korva$require_account"(grantee, EXISTS (SELECT 1 FROM sys."korva$roles" k WHERE k.name = grantee));
  IF granted THEN
    EXECUTE format('GRANT %I TO %I', role, grantee);
    -- Members check the role's password in SET ROLE.
    EXECUTE format('GRANT EXECUTE ON FUNCTION sys."korva$role_salt"(text), sys."korva$role_password_matches"(text, bytea) TO %I',
                   grantee);
  ELSE
    EXECUTE format('REVOKE %I FROM %I', role, grantee);
  END IF;
END$$;

-- INHERIT while a DBA: its rights hold from log-in, as Oracle's DBA role does.
CREATE OR REPLACE FUNCTION sys."korva$grant_dba"(grantee text, granted boolean)
  RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$BEGIN
  PERFORM sys."korva$require_dba"();
  PERFORM sys."korva$require_account"(grantee, false);
  IF granted THEN
    EXECUTE format('GRANT "korva$dba" TO %I', grantee);
    EXECUTE format('ALTER ROLE %I INHERIT', grantee);
  ELSE
    EXECUTE format('REVOKE "korva$dba" FROM %I', grantee);
    EXECUTE format('ALTER ROLE %I NOINHERIT', grantee);
  END IF;
END$$;

-- With cascade, what the account owns in this database goes with it.
CREATE OR REPLACE FUNCTION sys."korva$drop_account"(account text, home text, cascade boolean)
  RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS
$$BEGIN
  PERFORM sys."korva$require_dba"();
  PERFORM sys."korva$require_account"(account, EXISTS (SELECT 1 FROM sys."korva$roles" k WHERE k.name = account));
  IF cascade THEN
    EXECUTE format('DROP OWNED BY %I CASCADE', account);
  ELSE
    EXECUTE format('DROP SCHEMA IF EXISTS %I', home);
    EXECUTE format('DROP OWNED BY %I', account);
  END IF;
  EXECUTE format('DROP ROLE %I', account);
  DELETE FROM sys."korva$roles" k WHERE k.name = account;
END$$;

REVOKE EXECUTE ON FUNCTION sys."korva$require_dba"(), sys."korva$require_account"(text, boolean),
  sys."korva$create_user"(text, text, text, boolean), sys."korva$create_role"(text, bytea, bytea),
  sys."korva$grant_role"(text, text, boolean), sys."korva$grant_dba"(text, boolean),
  sys."korva$drop_account"(text, text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sys."korva$create_user"(text, text, text, boolean), sys."korva$create_role"(text, bytea, bytea),
  sys."korva$grant_role"(text, text, boolean), sys."korva$grant_dba"(text, boolean),
  sys."korva$drop_account"(text, text, boolean) TO "korva$dba";

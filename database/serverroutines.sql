-- The ERP's routines that statements call, as functions of a PostgreSQL
-- server; the engine runs the procedures itself. Each function runs with the
-- rights of the schema that owns it, and only those granted EXECUTE may call
-- it. The session's company is the setting the engine keeps from SET_EMPRESA.

CREATE OR REPLACE FUNCTION korva.pkg_korva_get_empresa() RETURNS numeric
  LANGUAGE sql STABLE SET search_path = pg_catalog
  AS $$ SELECT CAST(nullif(current_setting('korva.korva_pkg_korva_empresa', true), '') AS numeric) $$;

CREATE OR REPLACE FUNCTION korva.permissao_empresa(empresa numeric) RETURNS numeric
  LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog
  AS $$ SELECT CASE WHEN EXISTS (SELECT 1 FROM korva.usuario_empresa u
                                  WHERE u.username = session_user AND u.codigo_empresa = empresa) THEN 1 ELSE 0 END $$;

-- The printed form of a trace code: the company's mask places the code's
-- characters ('#') between its separators; without a mask the code stands as is.
CREATE OR REPLACE FUNCTION korva_pcp.pkg_parametros_reformata_cod_rastreabilidade(empresa numeric, codigo text) RETURNS text
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog
  AS $$
DECLARE
  mascara text;
  impresso text := '';
  proximo integer := 1;
  c text;
BEGIN
  IF codigo IS NULL OR codigo = '' THEN
    RETURN NULL;
  END IF;
  SELECT p.mascara INTO mascara FROM korva_pcp.parametros_rastreabilidade p WHERE p.codigo_empresa = empresa;
  IF mascara IS NULL THEN
    RETURN codigo;
  END IF;
  FOREACH c IN ARRAY regexp_split_to_array(mascara, '') LOOP
    EXIT WHEN proximo > length(codigo);
    IF c = '#' THEN
      impresso := impresso || substr(codigo, proximo, 1);
      proximo := proximo + 1;
    ELSE
      impresso := impresso || c;
    END IF;
  END LOOP;
  RETURN impresso || substr(codigo, proximo);
END $$;

ALTER FUNCTION korva.pkg_korva_get_empresa() OWNER TO "KORVA";
ALTER FUNCTION korva.permissao_empresa(numeric) OWNER TO "KORVA";
ALTER FUNCTION korva_pcp.pkg_parametros_reformata_cod_rastreabilidade(numeric, text) OWNER TO "KORVA_PCP";
REVOKE EXECUTE ON FUNCTION korva.pkg_korva_get_empresa(), korva.permissao_empresa(numeric),
  korva_pcp.pkg_parametros_reformata_cod_rastreabilidade(numeric, text) FROM PUBLIC;

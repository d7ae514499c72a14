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

-- The user's message for a raw error: the ERP's own text for a known ORA code,
-- otherwise the error's text without its codes and without the call stack.
CREATE OR REPLACE FUNCTION korva.pkg_erro_mensagem_erro(bruto text) RETURNS text
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog
  AS $$
DECLARE
  texto text := btrim(bruto, E' \t\r\n\f\v');
  codigo text;
  mensagem text;
  linha text;
  linhas text[] := '{}';
BEGIN
  IF texto IS NULL OR texto = '' THEN
    RETURN NULL;
  END IF;
  codigo := substring(texto from 'ORA-(\d{5}): ?');
  IF codigo IS NOT NULL THEN
    SELECT m.mensagem INTO mensagem FROM korva.mensagem_erro m WHERE m.codigo_ora = CAST(codigo AS numeric);
    IF mensagem IS NOT NULL THEN
      RETURN mensagem;
    END IF;
  END IF;
  FOREACH linha IN ARRAY regexp_split_to_array(texto, E'\r\n|\r|\n') LOOP
    CONTINUE WHEN linha ~ '^ORA-0(6512|4088): ';
    linha := btrim(regexp_replace(linha, 'ORA-\d{5}: ?', '', 'g'), E' \t\r\n\f\v');
    IF linha <> '' THEN
      linhas := linhas || linha;
    END IF;
  END LOOP;
  RETURN nullif(array_to_string(linhas, E'\n'), '');
END $$;

ALTER FUNCTION korva.pkg_korva_get_empresa() OWNER TO "KORVA";
ALTER FUNCTION korva.permissao_empresa(numeric) OWNER TO "KORVA";
ALTER FUNCTION korva.pkg_erro_mensagem_erro(text) OWNER TO "KORVA";
ALTER FUNCTION korva_pcp.pkg_parametros_reformata_cod_rastreabilidade(numeric, text) OWNER TO "KORVA_PCP";
REVOKE EXECUTE ON FUNCTION korva.pkg_korva_get_empresa(), korva.permissao_empresa(numeric), korva.pkg_erro_mensagem_erro(text),
  korva_pcp.pkg_parametros_reformata_cod_rastreabilidade(numeric, text) FROM PUBLIC;

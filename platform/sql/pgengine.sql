-- What the engine's statements need on a server database besides its own
-- tables, run by the superuser who prepares it.

CREATE SCHEMA IF NOT EXISTS sys;
CREATE TABLE IF NOT EXISTS sys.dual (dummy varchar(1));
INSERT INTO sys.dual SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM sys.dual);
GRANT USAGE ON SCHEMA sys TO PUBLIC;
GRANT SELECT ON sys.dual TO PUBLIC;

-- A text read as Oracle reads a number: the server's numeric also takes NaN,
-- infinities and numbers far past Oracle's range.
CREATE OR REPLACE FUNCTION sys."korva$number"(text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS
$$DECLARE
  n numeric := $1::numeric;
BEGIN
  IF n = 'NaN' OR n IN ('Infinity', '-Infinity') THEN
    RAISE EXCEPTION 'ORA-01722: invalid number';
  END IF;
  IF abs(n) >= 1e126 THEN
    RAISE EXCEPTION 'ORA-01426: numeric overflow';
  END IF;
  RETURN n;
END$$;
GRANT EXECUTE ON FUNCTION sys."korva$number"(text) TO PUBLIC;

-- A date read from text with a year format: the server reads year 0 as 1 BC,
-- which Oracle refuses.
CREATE OR REPLACE FUNCTION sys."korva$date"(timestamp(0)) RETURNS timestamp(0) LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS
$$BEGIN
  IF $1 < TIMESTAMP '0001-01-01 00:00:00' THEN
    RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
  END IF;
  RETURN $1;
END$$;
GRANT EXECUTE ON FUNCTION sys."korva$date"(timestamp(0)) TO PUBLIC;

-- Version 6 of the diary schema: the computed columns of the trips and of
-- the work rows are filled by the trigger that stamps the row version, not
-- by STORED generated columns. PostgreSQL reads the expression of every
-- generated column of a table anew at each statement that writes the table
-- (a trip with its work row costs some twenty such readings); a trip and its
-- work rows are written at every post of the diary, by every workstation.
-- The columns keep their values (DROP EXPRESSION rewrites no row) and their
-- comment names them computed, so they are read but never written.
-- Statements end with ";" at the end of a line; they run in one transaction.

CREATE OR REPLACE FUNCTION vyjezdy_row() RETURNS trigger AS $$
BEGIN
    NEW.rowver := pg_current_xact_id()::text::bigint;
    NEW.mesic := CAST(EXTRACT(MONTH FROM NEW.datum) AS integer);
    NEW.rok := CAST(EXTRACT(YEAR FROM NEW.datum) AS integer);
    NEW.den := CAST(EXTRACT(DAY FROM NEW.datum) AS integer);
    NEW.oblast := CAST(substr(NEW.ds, 1, 1) AS varchar(1));
    NEW.oblastdsp := CAST(substr(NEW.dsp, 1, 1) AS varchar(1));
    RETURN NEW;
END $$ LANGUAGE plpgsql;

CREATE OR REPLACE FUNCTION vykony_row() RETURNS trigger AS $$
BEGIN
    NEW.rowver := pg_current_xact_id()::text::bigint;
    NEW.ujeto := CAST(COALESCE(NEW.km, 0) + COALESCE(NEW.popl, 0) + COALESCE(NEW.pluzenikm, 0)
                      + COALESCE(NEW.jinekm, 0) + COALESCE(NEW.prejezd, 0) + COALESCE(NEW.sipkm, 0) AS numeric(10,1));
    NEW.tridac := CASE WHEN NEW.csilnice ~ '^ *[+]?[0-9]{1,9} *$' THEN CASE WHEN CAST(trim(NEW.csilnice) AS integer) > 0 THEN 1 ELSE 2 END ELSE 2 END;
    NEW.trida := CAST(CASE WHEN NEW.tridac = 1 THEN 'I.' ELSE 'II.-III.' END AS varchar(8));
    NEW.sul := CAST(CASE WHEN NEW.mat = '1' OR NEW.mat2 = '1' THEN CASE WHEN NEW.mat = '1' THEN COALESCE(NEW.tuny, 0) ELSE 0 END + CASE WHEN NEW.mat2 = '1' THEN COALESCE(NEW.tuny2, 0) ELSE 0 END END AS numeric(7,1));
    NEW.solanka := CAST(CASE WHEN NEW.mat = '2' OR NEW.mat2 = '2' THEN CASE WHEN NEW.mat = '2' THEN COALESCE(NEW.tuny, 0) ELSE 0 END + CASE WHEN NEW.mat2 = '2' THEN COALESCE(NEW.tuny2, 0) ELSE 0 END END AS numeric(7,1));
    NEW.struska := CAST(CASE WHEN NEW.mat = '3' OR NEW.mat2 = '3' THEN CASE WHEN NEW.mat = '3' THEN COALESCE(NEW.tuny, 0) ELSE 0 END + CASE WHEN NEW.mat2 = '3' THEN COALESCE(NEW.tuny2, 0) ELSE 0 END END AS numeric(7,1));
    NEW.skvara := CAST(CASE WHEN NEW.mat = '4' OR NEW.mat2 = '4' THEN CASE WHEN NEW.mat = '4' THEN COALESCE(NEW.tuny, 0) ELSE 0 END + CASE WHEN NEW.mat2 = '4' THEN COALESCE(NEW.tuny2, 0) ELSE 0 END END AS numeric(7,1));
    NEW.drt := CAST(CASE WHEN NEW.mat = '5' OR NEW.mat2 = '5' THEN CASE WHEN NEW.mat = '5' THEN COALESCE(NEW.tuny, 0) ELSE 0 END + CASE WHEN NEW.mat2 = '5' THEN COALESCE(NEW.tuny2, 0) ELSE 0 END END AS numeric(7,1));
    NEW.pisek := CAST(CASE WHEN NEW.mat = '6' OR NEW.mat2 = '6' THEN CASE WHEN NEW.mat = '6' THEN COALESCE(NEW.tuny, 0) ELSE 0 END + CASE WHEN NEW.mat2 = '6' THEN COALESCE(NEW.tuny2, 0) ELSE 0 END END AS numeric(7,1));
    NEW.cacl2 := CAST(CASE WHEN NEW.mat = '7' OR NEW.mat2 = '7' THEN CASE WHEN NEW.mat = '7' THEN COALESCE(NEW.tuny, 0) ELSE 0 END + CASE WHEN NEW.mat2 = '7' THEN COALESCE(NEW.tuny2, 0) ELSE 0 END END AS numeric(7,1));
    RETURN NEW;
END $$ LANGUAGE plpgsql;

ALTER TABLE vyjezdy ALTER COLUMN mesic DROP EXPRESSION, ALTER COLUMN rok DROP EXPRESSION,
    ALTER COLUMN den DROP EXPRESSION, ALTER COLUMN oblast DROP EXPRESSION, ALTER COLUMN oblastdsp DROP EXPRESSION;
ALTER TABLE vykony ALTER COLUMN ujeto DROP EXPRESSION, ALTER COLUMN trida DROP EXPRESSION,
    ALTER COLUMN sul DROP EXPRESSION, ALTER COLUMN solanka DROP EXPRESSION, ALTER COLUMN struska DROP EXPRESSION,
    ALTER COLUMN skvara DROP EXPRESSION, ALTER COLUMN drt DROP EXPRESSION, ALTER COLUMN pisek DROP EXPRESSION,
    ALTER COLUMN cacl2 DROP EXPRESSION, ALTER COLUMN tridac DROP EXPRESSION;

COMMENT ON COLUMN vyjezdy.mesic IS 'computed';
COMMENT ON COLUMN vyjezdy.rok IS 'computed';
COMMENT ON COLUMN vyjezdy.den IS 'computed';
COMMENT ON COLUMN vyjezdy.oblast IS 'computed';
COMMENT ON COLUMN vyjezdy.oblastdsp IS 'computed';
COMMENT ON COLUMN vykony.ujeto IS 'computed';
COMMENT ON COLUMN vykony.trida IS 'computed';
COMMENT ON COLUMN vykony.sul IS 'computed';
COMMENT ON COLUMN vykony.solanka IS 'computed';
COMMENT ON COLUMN vykony.struska IS 'computed';
COMMENT ON COLUMN vykony.skvara IS 'computed';
COMMENT ON COLUMN vykony.drt IS 'computed';
COMMENT ON COLUMN vykony.pisek IS 'computed';
COMMENT ON COLUMN vykony.cacl2 IS 'computed';
COMMENT ON COLUMN vykony.tridac IS 'computed';

DROP TRIGGER vyjezdy_rowver ON vyjezdy;
CREATE TRIGGER vyjezdy_row BEFORE INSERT OR UPDATE ON vyjezdy FOR EACH ROW EXECUTE FUNCTION vyjezdy_row();
DROP TRIGGER vykony_rowver ON vykony;
CREATE TRIGGER vykony_row BEFORE INSERT OR UPDATE ON vykony FOR EACH ROW EXECUTE FUNCTION vykony_row();

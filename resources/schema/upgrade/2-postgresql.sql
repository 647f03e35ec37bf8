-- Version 2 of the diary schema: the database records its schema version,
-- and the rows of a shift carry a row version that the engine sets on every
-- insert and update (a number that only grows, from one sequence), so that
-- a workstation re-reads only the rows changed since it last read them.
-- Rows that exist when the step runs keep version 0.
-- Statements end with ";" at the end of a line; they run in one transaction.

CREATE TABLE schemaversion (
    version integer NOT NULL
);
CREATE SEQUENCE rowversion_seq;
CREATE FUNCTION next_rowversion() RETURNS trigger AS $$
BEGIN
    NEW.rowver := nextval('rowversion_seq');
    RETURN NEW;
END $$ LANGUAGE plpgsql;
ALTER TABLE sluzba ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER sluzba_rowver BEFORE INSERT OR UPDATE ON sluzba FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE disp ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER disp_rowver BEFORE INSERT OR UPDATE ON disp FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE exdisp ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER exdisp_rowver BEFORE INSERT OR UPDATE ON exdisp FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE pocasi ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER pocasi_rowver BEFORE INSERT OR UPDATE ON pocasi FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE prubeh ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER prubeh_rowver BEFORE INSERT OR UPDATE ON prubeh FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE vyjezdy ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER vyjezdy_rowver BEFORE INSERT OR UPDATE ON vyjezdy FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE vykony ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER vykony_rowver BEFORE INSERT OR UPDATE ON vykony FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE nakladka ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER nakladka_rowver BEFORE INSERT OR UPDATE ON nakladka FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE pohot ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER pohot_rowver BEFORE INSERT OR UPDATE ON pohot FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE sjizdnost ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER sjizdnost_rowver BEFORE INSERT OR UPDATE ON sjizdnost FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE dilny ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER dilny_rowver BEFORE INSERT OR UPDATE ON dilny FOR EACH ROW EXECUTE FUNCTION next_rowversion();
ALTER TABLE poznamka ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
CREATE TRIGGER poznamka_rowver BEFORE INSERT OR UPDATE ON poznamka FOR EACH ROW EXECUTE FUNCTION next_rowversion();

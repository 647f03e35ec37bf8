-- Version 3 of the diary schema: the row version of an entry row is the id
-- of the transaction that wrote it (64 bits with the epoch, so it only grows),
-- no longer a number drawn from a sequence when the write happened. A reader
-- takes with its rows the oldest transaction its snapshot may have missed;
-- every write it did not see has a version from there on, even one that
-- started before the read and committed after it.
-- The versions drawn from the sequence mean nothing next to transaction ids:
-- the column is made anew (no row is rewritten), every row at version 0.
-- Statements end with ";" at the end of a line; they run in one transaction.

CREATE OR REPLACE FUNCTION next_rowversion() RETURNS trigger AS $$
BEGIN
    NEW.rowver := pg_current_xact_id()::text::bigint;
    RETURN NEW;
END $$ LANGUAGE plpgsql;
DROP SEQUENCE rowversion_seq;
ALTER TABLE sluzba DROP COLUMN rowver;
ALTER TABLE sluzba ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE disp DROP COLUMN rowver;
ALTER TABLE disp ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE exdisp DROP COLUMN rowver;
ALTER TABLE exdisp ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE pocasi DROP COLUMN rowver;
ALTER TABLE pocasi ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE prubeh DROP COLUMN rowver;
ALTER TABLE prubeh ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE vyjezdy DROP COLUMN rowver;
ALTER TABLE vyjezdy ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE vykony DROP COLUMN rowver;
ALTER TABLE vykony ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE nakladka DROP COLUMN rowver;
ALTER TABLE nakladka ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE pohot DROP COLUMN rowver;
ALTER TABLE pohot ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE sjizdnost DROP COLUMN rowver;
ALTER TABLE sjizdnost ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE dilny DROP COLUMN rowver;
ALTER TABLE dilny ADD COLUMN rowver bigint NOT NULL DEFAULT 0;
ALTER TABLE poznamka DROP COLUMN rowver;
ALTER TABLE poznamka ADD COLUMN rowver bigint NOT NULL DEFAULT 0;

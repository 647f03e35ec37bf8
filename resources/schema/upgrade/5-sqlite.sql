-- Version 5 of the diary schema: the history tables of the shift's entries
-- get an index of the deletions by shift, for the list of a shift's deleted
-- rows (the index holds only the copies marked "-", so the copies written by
-- every post do not feed it).
-- The index by which a shift's rows are read stays as it is here: it ends
-- with the row's key, so it gives the rows in the order of their ID without
-- sorting them (PostgreSQL sorts them anyway and gets the row version there).
-- The trips of a shift get a second index ending in the row version instead:
-- the re-read of what changed in a busy shift (hundreds of trips) searches
-- it from the lowest version it can need, not every trip of the shift.
-- Statements end with ";" at the end of a line; they run in one transaction.

CREATE INDEX Vyjezdy_RowVer ON Vyjezdy (DS, Zaznam, IDZ, RowVer);
CREATE INDEX Disp_Shadow_Deleted ON Disp_Shadow (DS, Zaznam) WHERE sUPD = '-';
CREATE INDEX ExDisp_Shadow_Deleted ON ExDisp_Shadow (DS, Zaznam) WHERE sUPD = '-';
CREATE INDEX Pocasi_Shadow_Deleted ON Pocasi_Shadow (DS, Zaznam) WHERE sUPD = '-';
CREATE INDEX Prubeh_Shadow_Deleted ON Prubeh_Shadow (DS, Zaznam) WHERE sUPD = '-';
CREATE INDEX Vyjezdy_Shadow_Deleted ON Vyjezdy_Shadow (DS, Zaznam) WHERE sUPD = '-';
CREATE INDEX Vykony_Shadow_Deleted ON Vykony_Shadow (DS, Zaznam) WHERE sUPD = '-';
CREATE INDEX Nakladka_Shadow_Deleted ON Nakladka_Shadow (DS, Zaznam) WHERE sUPD = '-';
CREATE INDEX Pohot_Shadow_Deleted ON Pohot_Shadow (DS, Zaznam) WHERE sUPD = '-';
CREATE INDEX Sjizdnost_Shadow_Deleted ON Sjizdnost_Shadow (DS, Zaznam) WHERE sUPD = '-';
CREATE INDEX Dilny_Shadow_Deleted ON Dilny_Shadow (DS, Zaznam) WHERE sUPD = '-';

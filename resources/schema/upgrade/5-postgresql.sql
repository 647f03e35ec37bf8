-- Version 5 of the diary schema: the index by which a shift's trips are read
-- carries the row version last, so that the re-read of the trips after a
-- write finds only the rows written since it last read them, without visiting
-- every trip of the shift (a busy shift holds hundreds of them; the other
-- entries of a shift and the work rows of a trip are a few rows, whose index
-- stays without it: an index that holds the row version is written anew at
-- every update of the row).
-- The history tables of the shift's entries get an index of the deletions by
-- shift, for the list of a shift's deleted rows (the index holds only the
-- copies marked "-", so the copies written by every post do not feed it).
-- Statements end with ";" at the end of a line; they run in one transaction.

DROP INDEX Vyjezdy_link;
CREATE INDEX Vyjezdy_link ON vyjezdy (ds, zaznam, idz, rowver);

CREATE INDEX Disp_Shadow_Deleted ON disp_shadow (ds, zaznam) WHERE supd = '-';
CREATE INDEX ExDisp_Shadow_Deleted ON exdisp_shadow (ds, zaznam) WHERE supd = '-';
CREATE INDEX Pocasi_Shadow_Deleted ON pocasi_shadow (ds, zaznam) WHERE supd = '-';
CREATE INDEX Prubeh_Shadow_Deleted ON prubeh_shadow (ds, zaznam) WHERE supd = '-';
CREATE INDEX Vyjezdy_Shadow_Deleted ON vyjezdy_shadow (ds, zaznam) WHERE supd = '-';
CREATE INDEX Vykony_Shadow_Deleted ON vykony_shadow (ds, zaznam) WHERE supd = '-';
CREATE INDEX Nakladka_Shadow_Deleted ON nakladka_shadow (ds, zaznam) WHERE supd = '-';
CREATE INDEX Pohot_Shadow_Deleted ON pohot_shadow (ds, zaznam) WHERE supd = '-';
CREATE INDEX Sjizdnost_Shadow_Deleted ON sjizdnost_shadow (ds, zaznam) WHERE supd = '-';
CREATE INDEX Dilny_Shadow_Deleted ON dilny_shadow (ds, zaznam) WHERE supd = '-';

-- Version 4 of the diary schema:
-- - every history table records the workstation that wrote the copy (sPC);
-- - GramazPasmo keeps the target band of spreading density (g/m2) per
--   material, audited like a code list (history in GramazPasmo_Shadow); salt
--   starts at the common 10-20 g/m2, the other materials are unset;
-- - the restore stamp's table exists from now on (empty until the first
--   restore), so a write can read the stamp in its own statement;
-- - UzavreniSmeny keeps the sealed printout of a closed shift: who closed it
--   and when, the PDF and its SHA-256 digest (hex), one row per shift.
-- Statements end with ";" at the end of a line; they run in one transaction.

ALTER TABLE OS_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE DS_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE CV_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Okruhy_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE MzdyKmen_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Ciselnik_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE CSilnic_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Odber_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE MNakl_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE CPrubeh_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Oblast_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Internet_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Sluzba_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Disp_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE ExDisp_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Pocasi_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Prubeh_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Vyjezdy_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Vykony_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Nakladka_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Pohot_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Sjizdnost_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Dilny_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE Poznamka_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);
ALTER TABLE PohotH_Shadow ADD COLUMN sPC VARCHAR(40) CHECK (length(sPC) <= 40);

CREATE TABLE GramazPasmo (
    MAT SMALLINT NOT NULL,
    GramazOd DECIMAL(5,1),
    GramazDo DECIMAL(5,1),
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE UNIQUE INDEX GramazPasmo_MAT ON GramazPasmo (MAT);
CREATE TABLE GramazPasmo_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    MAT SMALLINT,
    GramazOd DECIMAL(5,1),
    GramazDo DECIMAL(5,1),
    ID INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1),
    sPC VARCHAR(40) CHECK (length(sPC) <= 40)
);
CREATE INDEX GramazPasmo_Shadow_ID ON GramazPasmo_Shadow (ID);
INSERT INTO GramazPasmo (MAT, GramazOd, GramazDo) VALUES (1, 10, 20);

CREATE TABLE UzavreniSmeny (
    DS VARCHAR(2) NOT NULL CHECK (length(DS) <= 2),
    Zaznam INTEGER NOT NULL,
    Kdo VARCHAR(20) CHECK (length(Kdo) <= 20),
    Kdy TIMESTAMP NOT NULL,
    Pdf BLOB NOT NULL,
    Digest VARCHAR(64) NOT NULL CHECK (length(Digest) = 64),
    ID INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE UNIQUE INDEX UzavreniSmeny_DS_Zaznam ON UzavreniSmeny (DS, Zaznam);

CREATE TABLE IF NOT EXISTS Obnova (Razitko VARCHAR(64) NOT NULL);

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

ALTER TABLE [OS_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [DS_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [CV_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Okruhy_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [MzdyKmen_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Ciselnik_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [CSilnic_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Odber_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [MNakl_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [CPrubeh_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Oblast_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Internet_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Sluzba_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Disp_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [ExDisp_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Pocasi_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Prubeh_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Vyjezdy_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Vykony_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Nakladka_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Pohot_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Sjizdnost_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Dilny_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [Poznamka_Shadow] ADD [sPC] nvarchar(40);
ALTER TABLE [PohotH_Shadow] ADD [sPC] nvarchar(40);

CREATE TABLE [GramazPasmo] (
    [MAT] smallint NOT NULL,
    [GramazOd] decimal(5,1),
    [GramazDo] decimal(5,1),
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1)
);
CREATE UNIQUE INDEX GramazPasmo_MAT ON [GramazPasmo] ([MAT]);
CREATE TABLE [GramazPasmo_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [MAT] smallint,
    [GramazOd] decimal(5,1),
    [GramazDo] decimal(5,1),
    [ID] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1),
    [sPC] nvarchar(40)
);
CREATE INDEX GramazPasmo_Shadow_ID ON [GramazPasmo_Shadow] ([ID]);
INSERT INTO [GramazPasmo] ([MAT], [GramazOd], [GramazDo]) VALUES (1, 10, 20);

CREATE TABLE [UzavreniSmeny] (
    [DS] nvarchar(2) NOT NULL,
    [Zaznam] int NOT NULL,
    [Kdo] nvarchar(20),
    [Kdy] datetime NOT NULL,
    [Pdf] varbinary(max) NOT NULL,
    [Digest] nvarchar(64) NOT NULL,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY
);
CREATE UNIQUE INDEX UzavreniSmeny_DS_Zaznam ON [UzavreniSmeny] ([DS], [Zaznam]);

IF OBJECT_ID('Obnova') IS NULL CREATE TABLE [Obnova] ([Razitko] nvarchar(64) NOT NULL);

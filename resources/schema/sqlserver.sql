-- Schema of the winter-maintenance diary for Microsoft SQL Server 2012 or later.
-- Statements end with ";" at the end of a line; denik-admin runs them one by one.
-- Texts are nvarchar (Unicode); computed columns are PERSISTED computed columns.
-- History tables (<table>_Shadow) carry the data columns, the computed ones as plain
-- columns that the history copy leaves empty, the marker sUPD and their own key IDShadow.

CREATE SEQUENCE PASS_sID AS int START WITH 1 INCREMENT BY 1;

-- Road-maintenance centres (owners of staff and vehicles with SUS true).
CREATE TABLE [OS] (
    [OS] nvarchar(2),
    [Sidlo] nvarchar(30),
    [Poznamka] nvarchar(50),
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1)
);
CREATE UNIQUE INDEX OS_OS ON [OS] ([OS]) WHERE [OS] IS NOT NULL;

-- Dispatch centres; the first character of the code is the area.
CREATE TABLE [DS] (
    [DS] nvarchar(2),
    [Sidlo] nvarchar(30),
    [Poznamka] nvarchar(50),
    [KM] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1)
);
CREATE UNIQUE INDEX DS_DS ON [DS] ([DS]) WHERE [DS] IS NOT NULL;

-- Suppliers (owners of staff and vehicles with SUS false).
CREATE TABLE [CV] (
    [CD] nvarchar(2),
    [Vlastnik] nvarchar(20),
    [OSV] smallint,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(1),
    [sKod] nvarchar(1)
);
CREATE UNIQUE INDEX CV_CD ON [CV] ([CD]) WHERE [CD] IS NOT NULL;

-- Gritting materials; codes 1-7 have a fixed meaning.
CREATE TABLE [Material] (
    [MAT] smallint NOT NULL PRIMARY KEY,
    [Material] nvarchar(15),
    [D] nvarchar(1),
    [Procento] decimal(3,2),
    [AK] bit
);

-- Maintenance circuits with the road width of each.
CREATE TABLE [Okruhy] (
    [DS] nvarchar(2),
    [Okruh] nvarchar(10),
    [Mistopis] nvarchar(30),
    [Sirka] decimal(2,1),
    [Poznamka] nchar(10),
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [IM] bit,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1)
);
CREATE UNIQUE INDEX Okruhy_Okruh ON [Okruhy] ([Okruh]) WHERE [Okruh] IS NOT NULL;
CREATE INDEX Okruhy_DS ON [Okruhy] ([DS]);

-- Staff.
CREATE TABLE [MzdyKmen] (
    [DS] nvarchar(2),
    [OSCISLO] nvarchar(4),
    [Jmeno] nvarchar(20),
    [Telefon] nvarchar(20),
    [Disp] bit,
    [SUS] bit,
    [CV] nvarchar(2),
    [Poznamka] nvarchar(70),
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [AK] bit,
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [IM] bit,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1)
);
CREATE UNIQUE INDEX MzdyKmen_OSCISLO ON [MzdyKmen] ([OSCISLO]) WHERE [OSCISLO] IS NOT NULL;
CREATE INDEX MzdyKmen_DS ON [MzdyKmen] ([DS]);
CREATE INDEX MzdyKmen_Jmeno ON [MzdyKmen] ([Jmeno]);

-- Vehicles.
CREATE TABLE [Ciselnik] (
    [SPZ] nvarchar(4),
    [DS] nvarchar(2),
    [SPZZ] nvarchar(10),
    [Typ_Vozidla] nvarchar(20),
    [SUS] bit,
    [CV] nvarchar(2),
    [Poznamka] nvarchar(60),
    [Ak] bit,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [Im] bit,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Osobni] bit
);
CREATE UNIQUE INDEX Ciselnik_SPZ ON [Ciselnik] ([SPZ]) WHERE [SPZ] IS NOT NULL;
CREATE INDEX Ciselnik_DS ON [Ciselnik] ([DS]);

-- First-class roads.
CREATE TABLE [CSilnic] (
    [CSilnice] int,
    [Silnice] nvarchar(8),
    [OSV] nvarchar(2),
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Im] bit,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1)
);
CREATE UNIQUE INDEX CSilnic_CSilnice ON [CSilnic] ([CSilnice]) WHERE [CSilnice] IS NOT NULL;

-- Customers of material.
CREATE TABLE [Odber] (
    [ODB] nvarchar(2),
    [Odberatel] nvarchar(20),
    [Poznamka] nvarchar(60),
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1)
);
CREATE UNIQUE INDEX Odber_ODB ON [Odber] ([ODB]) WHERE [ODB] IS NOT NULL;

-- Loading places (depots).
CREATE TABLE [MNAKL] (
    [SK] nvarchar(2),
    [Nazev_Nakl] nvarchar(15),
    [DS] nvarchar(2),
    [Poznamka] nvarchar(60),
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1)
);
CREATE UNIQUE INDEX MNAKL_SK ON [MNAKL] ([SK]) WHERE [SK] IS NOT NULL;
CREATE INDEX MNAKL_DS ON [MNAKL] ([DS]);

-- Event texts of the course of a shift.
CREATE TABLE [CPrubeh] (
    [PR] nvarchar(3),
    [Popis] nvarchar(100),
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1)
);
CREATE UNIQUE INDEX CPrubeh_PR ON [CPrubeh] ([PR]) WHERE [PR] IS NOT NULL;

-- Standby kinds with their usual times.
CREATE TABLE [CPohot] (
    [VV] nvarchar(2),
    [Popis] nvarchar(20),
    [OD] datetime,
    [DO] datetime,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(50),
    [sKod] nvarchar(50)
);
CREATE UNIQUE INDEX CPohot_VV ON [CPohot] ([VV]) WHERE [VV] IS NOT NULL;

-- Weather: cloud cover.
CREATE TABLE [Oblacno] (
    [Oblacnost] nvarchar(20),
    [Kod] nvarchar(1) NOT NULL PRIMARY KEY
);

-- Weather: kind of precipitation.
CREATE TABLE [Srazky_D] (
    [KOD] nvarchar(1) NOT NULL PRIMARY KEY,
    [DRUH] nvarchar(20)
);

-- Weather: character of precipitation.
CREATE TABLE [Srazky_C] (
    [Charakter] nvarchar(20),
    [KOD] nvarchar(1) NOT NULL PRIMARY KEY
);

-- Weather: intensity of precipitation.
CREATE TABLE [Srazky_I] (
    [Intenzita] nvarchar(20),
    [Kod] nvarchar(1) NOT NULL PRIMARY KEY
);

-- Weather: wind direction.
CREATE TABLE [Vitr_Smer] (
    [Kod] nvarchar(1) NOT NULL PRIMARY KEY,
    [Smer] nvarchar(25),
    [ZK] nvarchar(10)
);

-- Weather: wind speed.
CREATE TABLE [Vitr_Ryc] (
    [Kod] nvarchar(1) NOT NULL PRIMARY KEY,
    [Rychlost] nvarchar(25),
    [Projev] nvarchar(25)
);

-- Dispatch areas.
CREATE TABLE [Oblast] (
    [Oblast] nvarchar(1),
    [Oblast_Popis] nvarchar(20),
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Im] bit,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1)
);
CREATE INDEX Oblast_Oblast ON [Oblast] ([Oblast]);

-- Web pages.
CREATE TABLE [Internet] (
    [Id] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Poradi] int,
    [DS] nvarchar(2),
    [Popis] nvarchar(50),
    [www] nvarchar(100),
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Im] bit
);

-- Shifts: one row per duty shift of a centre.
CREATE TABLE [Sluzba] (
    [DS] nvarchar(2) NOT NULL,
    [Zaznam] int NOT NULL,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [ZDne] datetime,
    [OdHod] datetime,
    [Noc] nvarchar(250),
    [Den] nvarchar(250),
    [XHeslo] bit,
    [PocetV] bigint,
    [PocetZ] bigint,
    [NDne] AS (CASE WHEN DATEPART(HOUR, [OdHod]) = 0 AND DATEPART(MINUTE, [OdHod]) = 0 THEN [ZDne] ELSE DATEADD(DAY, 1, [ZDne]) END) PERSISTED,
    [DoHod] AS (DATEADD(MINUTE, -1, [OdHod])) PERSISTED,
    [Mesic] AS (MONTH([ZDne])) PERSISTED,
    [Rok] AS (YEAR([ZDne])) PERSISTED,
    [IM] bit,
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [xx] AS (DATEADD(MINUTE, DATEPART(HOUR, [OdHod]) * 60 + DATEPART(MINUTE, [OdHod]), CONVERT(datetime, CONVERT(date, [ZDne])))) PERSISTED,
    CONSTRAINT Sluzba_key UNIQUE ([DS], [Zaznam])
);
CREATE INDEX Sluzba_ZDne ON [Sluzba] ([ZDne]);
CREATE INDEX Sluzba_Rok_Mesic ON [Sluzba] ([Rok], [Mesic]);

-- Duties of the centre's own dispatchers.
CREATE TABLE [Disp] (
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [IDZ] int,
    [OsCislo] nvarchar(4),
    [Datum] datetime,
    [Od] datetime,
    [Do] datetime,
    [Mesic] AS (MONTH([Datum])) PERSISTED,
    [Rok] AS (YEAR([Datum])) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [Im] bit
);
CREATE INDEX Disp_link ON [Disp] ([DS], [Zaznam], [IDZ]);
CREATE INDEX Disp_Datum ON [Disp] ([Datum]);

-- Duties of external dispatchers.
CREATE TABLE [ExDisp] (
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [IDZ] int,
    [DSP] nvarchar(2),
    [OsCislo] nvarchar(4),
    [Datum] datetime,
    [Od] datetime,
    [Do] datetime,
    [Mesic] AS (MONTH([Datum])) PERSISTED,
    [Rok] AS (YEAR([Datum])) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [OblastDSP] AS (CONVERT(nvarchar(1), LEFT([DSP], 1))) PERSISTED,
    [Im] bit
);
CREATE INDEX ExDisp_link ON [ExDisp] ([DS], [Zaznam], [IDZ]);
CREATE INDEX ExDisp_Datum ON [ExDisp] ([Datum]);

-- Weather reports.
CREATE TABLE [Pocasi] (
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [IDZ] int,
    [Datum] datetime,
    [Cas] datetime,
    [Predal] nvarchar(20),
    [DSP] nvarchar(2),
    [Teplota] nvarchar(5),
    [Kod_o] nvarchar(1),
    [Kod_VS] nvarchar(1),
    [Kod_VR] nvarchar(1),
    [Narazy] bit,
    [Kod_I] nvarchar(1),
    [Kod_C] nvarchar(1),
    [Kod_D] nvarchar(1),
    [Poznamka] nvarchar(50),
    [Mesic] AS (MONTH([Datum])) PERSISTED,
    [Rok] AS (YEAR([Datum])) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [OblastDSP] AS (CONVERT(nvarchar(1), LEFT([DSP], 1))) PERSISTED,
    [Im] bit
);
CREATE INDEX Pocasi_link ON [Pocasi] ([DS], [Zaznam], [IDZ]);
CREATE INDEX Pocasi_Datum ON [Pocasi] ([Datum]);

-- Events of the course of a shift.
CREATE TABLE [Prubeh] (
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [IDZ] int,
    [Datum] datetime,
    [Cas] datetime,
    [DSP] nvarchar(2),
    [Predal] nvarchar(20),
    [Prevzal] nvarchar(20),
    [Popis] nvarchar(160),
    [Poznamka] nvarchar(50),
    [Dul] bit,
    [SPZ] nvarchar(4),
    [SPZZ] nvarchar(4),
    [Mesic] AS (MONTH([Datum])) PERSISTED,
    [Rok] AS (YEAR([Datum])) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [IDV] int,
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [OblastDSP] AS (CONVERT(nvarchar(1), LEFT([DSP], 1))) PERSISTED,
    [IMP] bit,
    [Im] bit
);
CREATE INDEX Prubeh_link ON [Prubeh] ([DS], [Zaznam], [IDZ]);
CREATE INDEX Prubeh_Datum ON [Prubeh] ([Datum]);
CREATE INDEX Prubeh_IDV ON [Prubeh] ([IDV]);

-- Trips of vehicles.
CREATE TABLE [Vyjezdy] (
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [IDZ] int,
    [DSP] nvarchar(2),
    [CV] nvarchar(2),
    [Datum] datetime,
    [Od] datetime,
    [DO] datetime,
    [Oznameni] datetime,
    [Nakladka] datetime,
    [OsCislo] nvarchar(4),
    [SPZ] nvarchar(4),
    [Okruh] nvarchar(10),
    [Porucha] nvarchar(50),
    [Stazka] nvarchar(50),
    [SUS] bit,
    [Poznamka] nvarchar(50),
    [Vlastnik] nvarchar(20),
    [Mesic] AS (MONTH([Datum])) PERSISTED,
    [Rok] AS (YEAR([Datum])) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [OznameniB] bit,
    [NakladkaB] bit,
    [Navrat] bit,
    [PocetV] int,
    [Den] AS (DAY([Datum])) PERSISTED,
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [OblastDSP] AS (CONVERT(nvarchar(1), LEFT([DSP], 1))) PERSISTED,
    [Im] bit
);
CREATE INDEX Vyjezdy_link ON [Vyjezdy] ([DS], [Zaznam], [IDZ]);
CREATE INDEX Vyjezdy_Datum ON [Vyjezdy] ([Datum]);
CREATE INDEX Vyjezdy_Rok_Mesic_Den ON [Vyjezdy] ([Rok], [Mesic], [Den]);
CREATE INDEX Vyjezdy_SPZ ON [Vyjezdy] ([SPZ]);

-- Work rows of a trip: one road section each.
CREATE TABLE [Vykony] (
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [IDZ] int,
    [IDV] int,
    [cSilnice] nvarchar(2),
    [Mat] nvarchar(1),
    [Tuny] decimal(18,3),
    [Tuny2] decimal(18,3),
    [Mat2] nvarchar(1),
    [km] decimal(18,3),
    [PluzeniKM] decimal(18,3),
    [Traktor] decimal(18,3),
    [Sip] datetime,
    [Freza] datetime,
    [PoPl] decimal(18,3),
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [JineKM] decimal(6,1),
    [Prejezd] decimal(6,1),
    [Ujeto] AS (CONVERT(decimal(10,1), COALESCE([km], 0) + COALESCE([PoPl], 0) + COALESCE([PluzeniKM], 0) + COALESCE([JineKM], 0) + COALESCE([Prejezd], 0) + COALESCE([SipKM], 0))) PERSISTED,
    [Trida] AS (CONVERT(nvarchar(8), CASE WHEN TRY_CONVERT(int, [cSilnice]) > 0 THEN N'I.' ELSE N'II.-III.' END)) PERSISTED,
    [Sul] AS (CONVERT(decimal(7,1), CASE WHEN [Mat] = N'1' OR [Mat2] = N'1' THEN CASE WHEN [Mat] = N'1' THEN COALESCE([Tuny], 0) ELSE 0 END + CASE WHEN [Mat2] = N'1' THEN COALESCE([Tuny2], 0) ELSE 0 END END)) PERSISTED,
    [Solanka] AS (CONVERT(decimal(7,1), CASE WHEN [Mat] = N'2' OR [Mat2] = N'2' THEN CASE WHEN [Mat] = N'2' THEN COALESCE([Tuny], 0) ELSE 0 END + CASE WHEN [Mat2] = N'2' THEN COALESCE([Tuny2], 0) ELSE 0 END END)) PERSISTED,
    [Struska] AS (CONVERT(decimal(7,1), CASE WHEN [Mat] = N'3' OR [Mat2] = N'3' THEN CASE WHEN [Mat] = N'3' THEN COALESCE([Tuny], 0) ELSE 0 END + CASE WHEN [Mat2] = N'3' THEN COALESCE([Tuny2], 0) ELSE 0 END END)) PERSISTED,
    [Skvara] AS (CONVERT(decimal(7,1), CASE WHEN [Mat] = N'4' OR [Mat2] = N'4' THEN CASE WHEN [Mat] = N'4' THEN COALESCE([Tuny], 0) ELSE 0 END + CASE WHEN [Mat2] = N'4' THEN COALESCE([Tuny2], 0) ELSE 0 END END)) PERSISTED,
    [Drt] AS (CONVERT(decimal(7,1), CASE WHEN [Mat] = N'5' OR [Mat2] = N'5' THEN CASE WHEN [Mat] = N'5' THEN COALESCE([Tuny], 0) ELSE 0 END + CASE WHEN [Mat2] = N'5' THEN COALESCE([Tuny2], 0) ELSE 0 END END)) PERSISTED,
    [Pisek] AS (CONVERT(decimal(7,1), CASE WHEN [Mat] = N'6' OR [Mat2] = N'6' THEN CASE WHEN [Mat] = N'6' THEN COALESCE([Tuny], 0) ELSE 0 END + CASE WHEN [Mat2] = N'6' THEN COALESCE([Tuny2], 0) ELSE 0 END END)) PERSISTED,
    [CaCl2] AS (CONVERT(decimal(7,1), CASE WHEN [Mat] = N'7' OR [Mat2] = N'7' THEN CASE WHEN [Mat] = N'7' THEN COALESCE([Tuny], 0) ELSE 0 END + CASE WHEN [Mat2] = N'7' THEN COALESCE([Tuny2], 0) ELSE 0 END END)) PERSISTED,
    [TridaC] AS (CASE WHEN TRY_CONVERT(int, [cSilnice]) > 0 THEN 1 ELSE 2 END) PERSISTED,
    [Okruh] nvarchar(10),
    [Im] bit,
    [SipKM] decimal(6,3),
    [NAKLADAC] datetime
);
CREATE INDEX Vykony_link ON [Vykony] ([DS], [Zaznam], [IDZ], [IDV]);
CREATE INDEX Vykony_IDV ON [Vykony] ([IDV]);

-- Loading of material at depots.
CREATE TABLE [Nakladka] (
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [IDZ] int,
    [OsCislo] nvarchar(4),
    [SK] nvarchar(2),
    [Mat] int,
    [Mnozstvi] decimal(7,1),
    [SPZ] nvarchar(4),
    [ODB] nvarchar(2),
    [Datum] datetime,
    [Cas] datetime,
    [Poznamka] nvarchar(50),
    [Mesic] AS (MONTH([Datum])) PERSISTED,
    [Rok] AS (YEAR([Datum])) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [SUS] bit,
    [IM] bit
);
CREATE INDEX Nakladka_link ON [Nakladka] ([DS], [Zaznam], [IDZ]);
CREATE INDEX Nakladka_Datum ON [Nakladka] ([Datum]);

-- Standby of staff during a shift.
CREATE TABLE [Pohot] (
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [IDZ] int,
    [DSP] nvarchar(2),
    [OsCislo] nvarchar(4),
    [OdP] datetime,
    [DoP] datetime,
    [OdD] datetime,
    [DoD] datetime,
    [Datum] datetime,
    [V1] nvarchar(1),
    [V2] nvarchar(1),
    [Mesic] AS (MONTH([Datum])) PERSISTED,
    [Rok] AS (YEAR([Datum])) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [OblastDSP] AS (CONVERT(nvarchar(1), LEFT([DSP], 1))) PERSISTED,
    [IM] bit,
    [TRI] bit
);
CREATE INDEX Pohot_link ON [Pohot] ([DS], [Zaznam], [IDZ]);
CREATE INDEX Pohot_Datum_OdP ON [Pohot] ([Datum], [OdP]);

-- Road passability reports.
CREATE TABLE [Sjizdnost] (
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [IDZ] int,
    [Datum] datetime,
    [Cas] datetime,
    [Jmeno] nvarchar(20),
    [Popis] nvarchar(max),
    [Poznamka] nvarchar(50),
    [Mesic] AS (MONTH([Datum])) PERSISTED,
    [Rok] AS (YEAR([Datum])) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [Im] bit
);
CREATE INDEX Sjizdnost_link ON [Sjizdnost] ([DS], [Zaznam], [IDZ]);
CREATE INDEX Sjizdnost_Datum ON [Sjizdnost] ([Datum]);

-- Workshop work.
CREATE TABLE [Dilny] (
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [IDZ] int,
    [OsCislo] nvarchar(4),
    [Datum] datetime,
    [Od] datetime,
    [Do] datetime,
    [Popis] nvarchar(60),
    [Mesic] AS (MONTH([Datum])) PERSISTED,
    [Rok] AS (YEAR([Datum])) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUSER] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [OblastDSP] AS (CONVERT(nvarchar(1), LEFT([DSP], 1))) PERSISTED,
    [DSP] nvarchar(2),
    [Hod] datetime,
    [Im] bit
);
CREATE INDEX Dilny_link ON [Dilny] ([DS], [Zaznam], [IDZ]);
CREATE INDEX Dilny_Datum ON [Dilny] ([Datum]);

-- Notices for all users.
CREATE TABLE [Poznamka] (
    [Datum] datetime,
    [Cas] datetime,
    [Text] nvarchar(max),
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Im] bit
);
CREATE INDEX Poznamka_Datum ON [Poznamka] ([Datum]);

-- Planned standby schedule.
CREATE TABLE [PohotH] (
    [DS] nvarchar(2),
    [DSP] nvarchar(2),
    [OsCislo] nvarchar(4),
    [OdP] datetime,
    [DoP] datetime,
    [Datum] datetime,
    [V1] nvarchar(1),
    [Mesic] AS (MONTH([Datum])) PERSISTED,
    [Id] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Rok] AS (YEAR([Datum])) PERSISTED,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Poznamka] nvarchar(50),
    [Im] bit,
    [Tyden] AS (DATEPART(ISO_WEEK, [Datum])) PERSISTED,
    [Oblast] AS (CONVERT(nvarchar(1), LEFT([DS], 1))) PERSISTED,
    [OblastDSP] AS (CONVERT(nvarchar(1), LEFT([DSP], 1))) PERSISTED,
    [TRI] bit
);
CREATE INDEX PohotH_DS ON [PohotH] ([DS]);
CREATE INDEX PohotH_Datum ON [PohotH] ([Datum]);
CREATE INDEX PohotH_OsCislo ON [PohotH] ([OsCislo]);

-- User accounts; heslo holds an argon2id hash.
CREATE TABLE [PASS] (
    [userr] nvarchar(15),
    [kod] int,
    [heslo] nvarchar(128),
    [datum] datetime,
    [DS] nvarchar(2),
    [P1] bit,
    [P2] bit,
    [P3] bit,
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Od] datetime,
    [Do] datetime,
    [DST] nvarchar(2),
    [Tisk] nvarchar(100),
    [JenDS] bit,
    [DSB] bit,
    [OB] nvarchar(1),
    [OBB] bit,
    [sID] int NOT NULL CONSTRAINT PASS_sID_default DEFAULT (NEXT VALUE FOR PASS_sID),
    [DatumB] bit,
    [DSXB] bit,
    [DSXT] nvarchar(2),
    [Vse] bit,
    [Filtr] nvarchar(100),
    [Mesic] nvarchar(2),
    [Jmeno] nvarchar(20),
    [OsCislo] nvarchar(4),
    [PCName] nvarchar(30),
    [PCCAS] datetime,
    [Popis] nvarchar(30),
    [sDatumP] datetime
);
CREATE INDEX PASS_userr ON [PASS] ([userr]);

-- One row per login.
CREATE TABLE [UzivatelLog] (
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Uzivatel] nvarchar(20),
    [Od] datetime,
    [Do] datetime,
    [Kod] nvarchar(1)
);
CREATE INDEX UzivatelLog_Od ON [UzivatelLog] ([Od]);

-- Earlier user table, kept.
CREATE TABLE [Uzivatel] (
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Uzivatel] nvarchar(20),
    [Heslo] nvarchar(10),
    [Kod] int,
    [DS] nvarchar(2),
    [OdData] datetime,
    [DoData] datetime,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sKodP] nvarchar(1)
);

-- System settings, one row (ID is a surrogate key).
CREATE TABLE [Nastav] (
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [VyberDS] bit,
    [ExDS] bit,
    [Rok] nvarchar(4),
    [PocDS] datetime,
    [xShadow] bit,
    [xInternet] bit
);

-- The organisation's data, one row (ID is a surrogate key).
CREATE TABLE [Podnik] (
    [ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Podnik] nvarchar(50),
    [IC] nvarchar(8),
    [DIC] nvarchar(10),
    [Adresa] nvarchar(50),
    [IDPRG] nvarchar(10)
);

-- History tables.
CREATE TABLE [OS_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [OS] nvarchar(2),
    [Sidlo] nvarchar(30),
    [Poznamka] nvarchar(50),
    [ID] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1)
);
CREATE INDEX OS_Shadow_ID ON [OS_Shadow] ([ID]);

CREATE TABLE [DS_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Sidlo] nvarchar(30),
    [Poznamka] nvarchar(50),
    [KM] int,
    [ID] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1)
);
CREATE INDEX DS_Shadow_ID ON [DS_Shadow] ([ID]);

CREATE TABLE [CV_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CD] nvarchar(2),
    [Vlastnik] nvarchar(20),
    [OSV] smallint,
    [ID] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(1),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1)
);
CREATE INDEX CV_Shadow_ID ON [CV_Shadow] ([ID]);

CREATE TABLE [Okruhy_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Okruh] nvarchar(10),
    [Mistopis] nvarchar(30),
    [Sirka] decimal(2,1),
    [Poznamka] nchar(10),
    [ID] int,
    [Oblast] nvarchar(1),
    [IM] bit,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1)
);
CREATE INDEX Okruhy_Shadow_ID ON [Okruhy_Shadow] ([ID]);

CREATE TABLE [MzdyKmen_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [OSCISLO] nvarchar(4),
    [Jmeno] nvarchar(20),
    [Telefon] nvarchar(20),
    [Disp] bit,
    [SUS] bit,
    [CV] nvarchar(2),
    [Poznamka] nvarchar(70),
    [ID] int,
    [AK] bit,
    [Oblast] nvarchar(1),
    [IM] bit,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1)
);
CREATE INDEX MzdyKmen_Shadow_ID ON [MzdyKmen_Shadow] ([ID]);

CREATE TABLE [Ciselnik_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [SPZ] nvarchar(4),
    [DS] nvarchar(2),
    [SPZZ] nvarchar(10),
    [Typ_Vozidla] nvarchar(20),
    [SUS] bit,
    [CV] nvarchar(2),
    [Poznamka] nvarchar(60),
    [Ak] bit,
    [ID] int,
    [Oblast] nvarchar(1),
    [Im] bit,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Osobni] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Ciselnik_Shadow_ID ON [Ciselnik_Shadow] ([ID]);

CREATE TABLE [CSilnic_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [CSilnice] int,
    [Silnice] nvarchar(8),
    [OSV] nvarchar(2),
    [ID] int,
    [Im] bit,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1)
);
CREATE INDEX CSilnic_Shadow_ID ON [CSilnic_Shadow] ([ID]);

CREATE TABLE [Odber_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [ODB] nvarchar(2),
    [Odberatel] nvarchar(20),
    [Poznamka] nvarchar(60),
    [ID] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1)
);
CREATE INDEX Odber_Shadow_ID ON [Odber_Shadow] ([ID]);

CREATE TABLE [MNakl_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [SK] nvarchar(2),
    [Nazev_Nakl] nvarchar(15),
    [DS] nvarchar(2),
    [Poznamka] nvarchar(60),
    [ID] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1)
);
CREATE INDEX MNakl_Shadow_ID ON [MNakl_Shadow] ([ID]);

CREATE TABLE [CPrubeh_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [PR] nvarchar(3),
    [Popis] nvarchar(100),
    [ID] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1)
);
CREATE INDEX CPrubeh_Shadow_ID ON [CPrubeh_Shadow] ([ID]);

CREATE TABLE [Oblast_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Oblast] nvarchar(1),
    [Oblast_Popis] nvarchar(20),
    [ID] int,
    [Im] bit,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [sUPD] nvarchar(1)
);
CREATE INDEX Oblast_Shadow_ID ON [Oblast_Shadow] ([ID]);

CREATE TABLE [Internet_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Id] int,
    [Poradi] int,
    [DS] nvarchar(2),
    [Popis] nvarchar(50),
    [www] nvarchar(100),
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Im] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Internet_Shadow_Id ON [Internet_Shadow] ([Id]);

CREATE TABLE [Sluzba_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [ZDne] datetime,
    [OdHod] datetime,
    [Noc] nvarchar(250),
    [Den] nvarchar(250),
    [XHeslo] bit,
    [PocetV] bigint,
    [PocetZ] bigint,
    [NDne] datetime,
    [DoHod] datetime,
    [Mesic] int,
    [Rok] int,
    [IM] bit,
    [Oblast] nvarchar(1),
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [xx] datetime,
    [sUPD] nvarchar(1)
);
CREATE INDEX Sluzba_Shadow_ID ON [Sluzba_Shadow] ([ID]);

CREATE TABLE [Disp_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [IDZ] int,
    [OsCislo] nvarchar(4),
    [Datum] datetime,
    [Od] datetime,
    [Do] datetime,
    [Mesic] int,
    [Rok] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] nvarchar(1),
    [Im] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Disp_Shadow_ID ON [Disp_Shadow] ([ID]);

CREATE TABLE [ExDisp_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [IDZ] int,
    [DSP] nvarchar(2),
    [OsCislo] nvarchar(4),
    [Datum] datetime,
    [Od] datetime,
    [Do] datetime,
    [Mesic] int,
    [Rok] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] nvarchar(1),
    [OblastDSP] nvarchar(1),
    [Im] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX ExDisp_Shadow_ID ON [ExDisp_Shadow] ([ID]);

CREATE TABLE [Pocasi_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [IDZ] int,
    [Datum] datetime,
    [Cas] datetime,
    [Predal] nvarchar(20),
    [DSP] nvarchar(2),
    [Teplota] nvarchar(5),
    [Kod_o] nvarchar(1),
    [Kod_VS] nvarchar(1),
    [Kod_VR] nvarchar(1),
    [Narazy] bit,
    [Kod_I] nvarchar(1),
    [Kod_C] nvarchar(1),
    [Kod_D] nvarchar(1),
    [Poznamka] nvarchar(50),
    [Mesic] int,
    [Rok] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] nvarchar(1),
    [OblastDSP] nvarchar(1),
    [Im] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Pocasi_Shadow_ID ON [Pocasi_Shadow] ([ID]);

CREATE TABLE [Prubeh_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [IDZ] int,
    [Datum] datetime,
    [Cas] datetime,
    [DSP] nvarchar(2),
    [Predal] nvarchar(20),
    [Prevzal] nvarchar(20),
    [Popis] nvarchar(160),
    [Poznamka] nvarchar(50),
    [Dul] bit,
    [SPZ] nvarchar(4),
    [SPZZ] nvarchar(4),
    [Mesic] int,
    [Rok] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [IDV] int,
    [Oblast] nvarchar(1),
    [OblastDSP] nvarchar(1),
    [IMP] bit,
    [Im] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Prubeh_Shadow_ID ON [Prubeh_Shadow] ([ID]);

CREATE TABLE [Vyjezdy_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [IDZ] int,
    [DSP] nvarchar(2),
    [CV] nvarchar(2),
    [Datum] datetime,
    [Od] datetime,
    [DO] datetime,
    [Oznameni] datetime,
    [Nakladka] datetime,
    [OsCislo] nvarchar(4),
    [SPZ] nvarchar(4),
    [Okruh] nvarchar(10),
    [Porucha] nvarchar(50),
    [Stazka] nvarchar(50),
    [SUS] bit,
    [Poznamka] nvarchar(50),
    [Vlastnik] nvarchar(20),
    [Mesic] int,
    [Rok] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [OznameniB] bit,
    [NakladkaB] bit,
    [Navrat] bit,
    [PocetV] int,
    [Den] int,
    [Oblast] nvarchar(1),
    [OblastDSP] nvarchar(1),
    [Im] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Vyjezdy_Shadow_ID ON [Vyjezdy_Shadow] ([ID]);

CREATE TABLE [Vykony_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [IDZ] int,
    [IDV] int,
    [cSilnice] nvarchar(2),
    [Mat] nvarchar(1),
    [Tuny] decimal(18,3),
    [Tuny2] decimal(18,3),
    [Mat2] nvarchar(1),
    [km] decimal(18,3),
    [PluzeniKM] decimal(18,3),
    [Traktor] decimal(18,3),
    [Sip] datetime,
    [Freza] datetime,
    [PoPl] decimal(18,3),
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [JineKM] decimal(6,1),
    [Prejezd] decimal(6,1),
    [Ujeto] decimal(10,1),
    [Trida] nvarchar(8),
    [Sul] decimal(7,1),
    [Solanka] decimal(7,1),
    [Struska] decimal(7,1),
    [Skvara] decimal(7,1),
    [Drt] decimal(7,1),
    [Pisek] decimal(7,1),
    [CaCl2] decimal(7,1),
    [TridaC] int,
    [Okruh] nvarchar(10),
    [Im] bit,
    [SipKM] decimal(6,3),
    [NAKLADAC] datetime,
    [sUPD] nvarchar(1)
);
CREATE INDEX Vykony_Shadow_ID ON [Vykony_Shadow] ([ID]);

CREATE TABLE [Nakladka_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [IDZ] int,
    [OsCislo] nvarchar(4),
    [SK] nvarchar(2),
    [Mat] int,
    [Mnozstvi] decimal(7,1),
    [SPZ] nvarchar(4),
    [ODB] nvarchar(2),
    [Datum] datetime,
    [Cas] datetime,
    [Poznamka] nvarchar(50),
    [Mesic] int,
    [Rok] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] nvarchar(1),
    [SUS] bit,
    [IM] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Nakladka_Shadow_ID ON [Nakladka_Shadow] ([ID]);

CREATE TABLE [Pohot_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [IDZ] int,
    [DSP] nvarchar(2),
    [OsCislo] nvarchar(4),
    [OdP] datetime,
    [DoP] datetime,
    [OdD] datetime,
    [DoD] datetime,
    [Datum] datetime,
    [V1] nvarchar(1),
    [V2] nvarchar(1),
    [Mesic] int,
    [Rok] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] nvarchar(1),
    [OblastDSP] nvarchar(1),
    [IM] bit,
    [TRI] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Pohot_Shadow_ID ON [Pohot_Shadow] ([ID]);

CREATE TABLE [Sjizdnost_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [IDZ] int,
    [Datum] datetime,
    [Cas] datetime,
    [Jmeno] nvarchar(20),
    [Popis] nvarchar(max),
    [Poznamka] nvarchar(50),
    [Mesic] int,
    [Rok] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] nvarchar(1),
    [Im] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Sjizdnost_Shadow_ID ON [Sjizdnost_Shadow] ([ID]);

CREATE TABLE [Dilny_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [Zaznam] int,
    [ID] int,
    [IDZ] int,
    [OsCislo] nvarchar(4),
    [Datum] datetime,
    [Od] datetime,
    [Do] datetime,
    [Popis] nvarchar(60),
    [Mesic] int,
    [Rok] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUSER] nvarchar(20),
    [sKod] nvarchar(1),
    [Oblast] nvarchar(1),
    [OblastDSP] nvarchar(1),
    [DSP] nvarchar(2),
    [Hod] datetime,
    [Im] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Dilny_Shadow_ID ON [Dilny_Shadow] ([ID]);

CREATE TABLE [Poznamka_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [Datum] datetime,
    [Cas] datetime,
    [Text] nvarchar(max),
    [ID] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Im] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX Poznamka_Shadow_ID ON [Poznamka_Shadow] ([ID]);

CREATE TABLE [PohotH_Shadow] (
    [IDShadow] int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    [DS] nvarchar(2),
    [DSP] nvarchar(2),
    [OsCislo] nvarchar(4),
    [OdP] datetime,
    [DoP] datetime,
    [Datum] datetime,
    [V1] nvarchar(1),
    [Mesic] int,
    [Id] int,
    [Rok] int,
    [sDatumP] datetime,
    [sDatumE] datetime,
    [sUser] nvarchar(20),
    [sKod] nvarchar(1),
    [Poznamka] nvarchar(50),
    [Im] bit,
    [Tyden] int,
    [Oblast] nvarchar(1),
    [OblastDSP] nvarchar(1),
    [TRI] bit,
    [sUPD] nvarchar(1)
);
CREATE INDEX PohotH_Shadow_Id ON [PohotH_Shadow] ([Id]);

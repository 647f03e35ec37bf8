-- Schema of the winter-maintenance diary for SQLite 3.40 or later.
-- Statements end with ";" at the end of a line; denik-admin runs them one by one.
-- Date-times are TEXT 'yyyy-MM-dd HH:mm:ss.zzz'; a time of day lies on 1899-12-30.
-- Computed columns are VIRTUAL generated columns; text widths are enforced by CHECK.
-- History tables (<table>_Shadow) carry the data columns, the computed ones as plain
-- columns that the history copy leaves empty, the marker sUPD and their own key IDShadow.

-- Road-maintenance centres (owners of staff and vehicles with SUS true).
CREATE TABLE OS (
    OS VARCHAR(2) CHECK (length(OS) <= 2),
    Sidlo VARCHAR(30) CHECK (length(Sidlo) <= 30),
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE UNIQUE INDEX OS_OS ON OS (OS);

-- Dispatch centres; the first character of the code is the area.
CREATE TABLE DS (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Sidlo VARCHAR(30) CHECK (length(Sidlo) <= 30),
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    KM INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE UNIQUE INDEX DS_DS ON DS (DS);

-- Suppliers (owners of staff and vehicles with SUS false).
CREATE TABLE CV (
    CD VARCHAR(2) CHECK (length(CD) <= 2),
    Vlastnik VARCHAR(20) CHECK (length(Vlastnik) <= 20),
    OSV SMALLINT,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(1) CHECK (length(sUser) <= 1),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE UNIQUE INDEX CV_CD ON CV (CD);

-- Gritting materials; codes 1-7 have a fixed meaning.
CREATE TABLE Material (
    MAT SMALLINT NOT NULL PRIMARY KEY,
    Material VARCHAR(15) CHECK (length(Material) <= 15),
    D VARCHAR(1) CHECK (length(D) <= 1),
    Procento DECIMAL(3,2),
    AK BOOLEAN
);

-- Maintenance circuits with the road width of each.
CREATE TABLE Okruhy (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Okruh VARCHAR(10) CHECK (length(Okruh) <= 10),
    Mistopis VARCHAR(30) CHECK (length(Mistopis) <= 30),
    Sirka DECIMAL(2,1),
    Poznamka VARCHAR(10) CHECK (length(Poznamka) <= 10),
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    IM BOOLEAN,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE UNIQUE INDEX Okruhy_Okruh ON Okruhy (Okruh);
CREATE INDEX Okruhy_DS ON Okruhy (DS);

-- Staff.
CREATE TABLE MzdyKmen (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    OSCISLO VARCHAR(4) CHECK (length(OSCISLO) <= 4),
    Jmeno VARCHAR(20) CHECK (length(Jmeno) <= 20),
    Telefon VARCHAR(20) CHECK (length(Telefon) <= 20),
    Disp BOOLEAN,
    SUS BOOLEAN,
    CV VARCHAR(2) CHECK (length(CV) <= 2),
    Poznamka VARCHAR(70) CHECK (length(Poznamka) <= 70),
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    AK BOOLEAN,
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    IM BOOLEAN,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE UNIQUE INDEX MzdyKmen_OSCISLO ON MzdyKmen (OSCISLO);
CREATE INDEX MzdyKmen_DS ON MzdyKmen (DS);
CREATE INDEX MzdyKmen_Jmeno ON MzdyKmen (Jmeno);

-- Vehicles.
CREATE TABLE Ciselnik (
    SPZ VARCHAR(4) CHECK (length(SPZ) <= 4),
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    SPZZ VARCHAR(10) CHECK (length(SPZZ) <= 10),
    Typ_Vozidla VARCHAR(20) CHECK (length(Typ_Vozidla) <= 20),
    SUS BOOLEAN,
    CV VARCHAR(2) CHECK (length(CV) <= 2),
    Poznamka VARCHAR(60) CHECK (length(Poznamka) <= 60),
    Ak BOOLEAN,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    Im BOOLEAN,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Osobni BOOLEAN
);
CREATE UNIQUE INDEX Ciselnik_SPZ ON Ciselnik (SPZ);
CREATE INDEX Ciselnik_DS ON Ciselnik (DS);

-- First-class roads.
CREATE TABLE CSilnic (
    CSilnice INTEGER,
    Silnice VARCHAR(8) CHECK (length(Silnice) <= 8),
    OSV VARCHAR(2) CHECK (length(OSV) <= 2),
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Im BOOLEAN,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE UNIQUE INDEX CSilnic_CSilnice ON CSilnic (CSilnice);

-- Customers of material.
CREATE TABLE Odber (
    ODB VARCHAR(2) CHECK (length(ODB) <= 2),
    Odberatel VARCHAR(20) CHECK (length(Odberatel) <= 20),
    Poznamka VARCHAR(60) CHECK (length(Poznamka) <= 60),
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE UNIQUE INDEX Odber_ODB ON Odber (ODB);

-- Loading places (depots).
CREATE TABLE MNAKL (
    SK VARCHAR(2) CHECK (length(SK) <= 2),
    Nazev_Nakl VARCHAR(15) CHECK (length(Nazev_Nakl) <= 15),
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Poznamka VARCHAR(60) CHECK (length(Poznamka) <= 60),
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE UNIQUE INDEX MNAKL_SK ON MNAKL (SK);
CREATE INDEX MNAKL_DS ON MNAKL (DS);

-- Event texts of the course of a shift.
CREATE TABLE CPrubeh (
    PR VARCHAR(3) CHECK (length(PR) <= 3),
    Popis VARCHAR(100) CHECK (length(Popis) <= 100),
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE UNIQUE INDEX CPrubeh_PR ON CPrubeh (PR);

-- Standby kinds with their usual times.
CREATE TABLE CPohot (
    VV VARCHAR(2) CHECK (length(VV) <= 2),
    Popis VARCHAR(20) CHECK (length(Popis) <= 20),
    OD TIMESTAMP,
    "DO" TIMESTAMP,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(50) CHECK (length(sUser) <= 50),
    sKod VARCHAR(50) CHECK (length(sKod) <= 50)
);
CREATE UNIQUE INDEX CPohot_VV ON CPohot (VV);

-- Weather: cloud cover.
CREATE TABLE Oblacno (
    Oblacnost VARCHAR(20) CHECK (length(Oblacnost) <= 20),
    Kod VARCHAR(1) NOT NULL PRIMARY KEY CHECK (length(Kod) <= 1)
);

-- Weather: kind of precipitation.
CREATE TABLE Srazky_D (
    KOD VARCHAR(1) NOT NULL PRIMARY KEY CHECK (length(KOD) <= 1),
    DRUH VARCHAR(20) CHECK (length(DRUH) <= 20)
);

-- Weather: character of precipitation.
CREATE TABLE Srazky_C (
    Charakter VARCHAR(20) CHECK (length(Charakter) <= 20),
    KOD VARCHAR(1) NOT NULL PRIMARY KEY CHECK (length(KOD) <= 1)
);

-- Weather: intensity of precipitation.
CREATE TABLE Srazky_I (
    Intenzita VARCHAR(20) CHECK (length(Intenzita) <= 20),
    Kod VARCHAR(1) NOT NULL PRIMARY KEY CHECK (length(Kod) <= 1)
);

-- Weather: wind direction.
CREATE TABLE Vitr_Smer (
    Kod VARCHAR(1) NOT NULL PRIMARY KEY CHECK (length(Kod) <= 1),
    Smer VARCHAR(25) CHECK (length(Smer) <= 25),
    ZK VARCHAR(10) CHECK (length(ZK) <= 10)
);

-- Weather: wind speed.
CREATE TABLE Vitr_Ryc (
    Kod VARCHAR(1) NOT NULL PRIMARY KEY CHECK (length(Kod) <= 1),
    Rychlost VARCHAR(25) CHECK (length(Rychlost) <= 25),
    Projev VARCHAR(25) CHECK (length(Projev) <= 25)
);

-- Dispatch areas.
CREATE TABLE Oblast (
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    Oblast_Popis VARCHAR(20) CHECK (length(Oblast_Popis) <= 20),
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Im BOOLEAN,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1)
);
CREATE INDEX Oblast_Oblast ON Oblast (Oblast);

-- Web pages.
CREATE TABLE Internet (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Poradi INTEGER,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Popis VARCHAR(50) CHECK (length(Popis) <= 50),
    www VARCHAR(100) CHECK (length(www) <= 100),
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Im BOOLEAN
);

-- Shifts: one row per duty shift of a centre.
CREATE TABLE Sluzba (
    DS VARCHAR(2) NOT NULL CHECK (length(DS) <= 2),
    Zaznam INTEGER NOT NULL,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ZDne TIMESTAMP,
    OdHod TIMESTAMP,
    Noc VARCHAR(250) CHECK (length(Noc) <= 250),
    Den VARCHAR(250) CHECK (length(Den) <= 250),
    XHeslo BOOLEAN,
    PocetV BIGINT,
    PocetZ BIGINT,
    NDne TIMESTAMP GENERATED ALWAYS AS (CASE WHEN strftime('%H:%M', OdHod) = '00:00' THEN strftime('%Y-%m-%d %H:%M:%f', ZDne) ELSE strftime('%Y-%m-%d %H:%M:%f', ZDne, '+1 day') END) VIRTUAL,
    DoHod TIMESTAMP GENERATED ALWAYS AS (strftime('%Y-%m-%d %H:%M:%f', OdHod, '-1 minute')) VIRTUAL,
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', ZDne) AS INTEGER)) VIRTUAL,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', ZDne) AS INTEGER)) VIRTUAL,
    IM BOOLEAN,
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    xx TIMESTAMP GENERATED ALWAYS AS (strftime('%Y-%m-%d ', ZDne) || strftime('%H:%M:%f', OdHod)) VIRTUAL,
    CONSTRAINT Sluzba_key UNIQUE (DS, Zaznam)
);
CREATE INDEX Sluzba_ZDne ON Sluzba (ZDne);
CREATE INDEX Sluzba_Rok_Mesic ON Sluzba (Rok, Mesic);

-- Duties of the centre's own dispatchers.
CREATE TABLE Disp (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDZ INTEGER,
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    Datum TIMESTAMP,
    Od TIMESTAMP,
    "Do" TIMESTAMP,
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', Datum) AS INTEGER)) VIRTUAL,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', Datum) AS INTEGER)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    Im BOOLEAN
);
CREATE INDEX Disp_link ON Disp (DS, Zaznam, IDZ);
CREATE INDEX Disp_Datum ON Disp (Datum);

-- Duties of external dispatchers.
CREATE TABLE ExDisp (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDZ INTEGER,
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    Datum TIMESTAMP,
    Od TIMESTAMP,
    "Do" TIMESTAMP,
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', Datum) AS INTEGER)) VIRTUAL,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', Datum) AS INTEGER)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    OblastDSP VARCHAR(1) GENERATED ALWAYS AS (substr(DSP, 1, 1)) VIRTUAL,
    Im BOOLEAN
);
CREATE INDEX ExDisp_link ON ExDisp (DS, Zaznam, IDZ);
CREATE INDEX ExDisp_Datum ON ExDisp (Datum);

-- Weather reports.
CREATE TABLE Pocasi (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDZ INTEGER,
    Datum TIMESTAMP,
    Cas TIMESTAMP,
    Predal VARCHAR(20) CHECK (length(Predal) <= 20),
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    Teplota VARCHAR(5) CHECK (length(Teplota) <= 5),
    Kod_o VARCHAR(1) CHECK (length(Kod_o) <= 1),
    Kod_VS VARCHAR(1) CHECK (length(Kod_VS) <= 1),
    Kod_VR VARCHAR(1) CHECK (length(Kod_VR) <= 1),
    Narazy BOOLEAN,
    Kod_I VARCHAR(1) CHECK (length(Kod_I) <= 1),
    Kod_C VARCHAR(1) CHECK (length(Kod_C) <= 1),
    Kod_D VARCHAR(1) CHECK (length(Kod_D) <= 1),
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', Datum) AS INTEGER)) VIRTUAL,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', Datum) AS INTEGER)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    OblastDSP VARCHAR(1) GENERATED ALWAYS AS (substr(DSP, 1, 1)) VIRTUAL,
    Im BOOLEAN
);
CREATE INDEX Pocasi_link ON Pocasi (DS, Zaznam, IDZ);
CREATE INDEX Pocasi_Datum ON Pocasi (Datum);

-- Events of the course of a shift.
CREATE TABLE Prubeh (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDZ INTEGER,
    Datum TIMESTAMP,
    Cas TIMESTAMP,
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    Predal VARCHAR(20) CHECK (length(Predal) <= 20),
    Prevzal VARCHAR(20) CHECK (length(Prevzal) <= 20),
    Popis VARCHAR(160) CHECK (length(Popis) <= 160),
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Dul BOOLEAN,
    SPZ VARCHAR(4) CHECK (length(SPZ) <= 4),
    SPZZ VARCHAR(4) CHECK (length(SPZZ) <= 4),
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', Datum) AS INTEGER)) VIRTUAL,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', Datum) AS INTEGER)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    IDV INTEGER,
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    OblastDSP VARCHAR(1) GENERATED ALWAYS AS (substr(DSP, 1, 1)) VIRTUAL,
    IMP BOOLEAN,
    Im BOOLEAN
);
CREATE INDEX Prubeh_link ON Prubeh (DS, Zaznam, IDZ);
CREATE INDEX Prubeh_Datum ON Prubeh (Datum);
CREATE INDEX Prubeh_IDV ON Prubeh (IDV);

-- Trips of vehicles.
CREATE TABLE Vyjezdy (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDZ INTEGER,
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    CV VARCHAR(2) CHECK (length(CV) <= 2),
    Datum TIMESTAMP,
    Od TIMESTAMP,
    "DO" TIMESTAMP,
    Oznameni TIMESTAMP,
    Nakladka TIMESTAMP,
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    SPZ VARCHAR(4) CHECK (length(SPZ) <= 4),
    Okruh VARCHAR(10) CHECK (length(Okruh) <= 10),
    Porucha VARCHAR(50) CHECK (length(Porucha) <= 50),
    Stazka VARCHAR(50) CHECK (length(Stazka) <= 50),
    SUS BOOLEAN,
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Vlastnik VARCHAR(20) CHECK (length(Vlastnik) <= 20),
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', Datum) AS INTEGER)) VIRTUAL,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', Datum) AS INTEGER)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    OznameniB BOOLEAN,
    NakladkaB BOOLEAN,
    Navrat BOOLEAN,
    PocetV INTEGER,
    Den INTEGER GENERATED ALWAYS AS (CAST(strftime('%d', Datum) AS INTEGER)) VIRTUAL,
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    OblastDSP VARCHAR(1) GENERATED ALWAYS AS (substr(DSP, 1, 1)) VIRTUAL,
    Im BOOLEAN
);
CREATE INDEX Vyjezdy_link ON Vyjezdy (DS, Zaznam, IDZ);
CREATE INDEX Vyjezdy_Datum ON Vyjezdy (Datum);
CREATE INDEX Vyjezdy_Rok_Mesic_Den ON Vyjezdy (Rok, Mesic, Den);
CREATE INDEX Vyjezdy_SPZ ON Vyjezdy (SPZ);

-- Work rows of a trip: one road section each.
CREATE TABLE Vykony (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDZ INTEGER,
    IDV INTEGER,
    cSilnice VARCHAR(2) CHECK (length(cSilnice) <= 2),
    Mat VARCHAR(1) CHECK (length(Mat) <= 1),
    Tuny DECIMAL(18,3),
    Tuny2 DECIMAL(18,3),
    Mat2 VARCHAR(1) CHECK (length(Mat2) <= 1),
    km DECIMAL(18,3),
    PluzeniKM DECIMAL(18,3),
    Traktor DECIMAL(18,3),
    Sip TIMESTAMP,
    Freza TIMESTAMP,
    PoPl DECIMAL(18,3),
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    JineKM DECIMAL(6,1),
    Prejezd DECIMAL(6,1),
    Ujeto DECIMAL(10,1) GENERATED ALWAYS AS (round(COALESCE(km, 0) + COALESCE(PoPl, 0) + COALESCE(PluzeniKM, 0) + COALESCE(JineKM, 0) + COALESCE(Prejezd, 0) + COALESCE(SipKM, 0), 1)) VIRTUAL,
    Trida VARCHAR(8) GENERATED ALWAYS AS (CASE WHEN (trim(cSilnice) GLOB '[0-9]*' OR trim(cSilnice) GLOB '+[0-9]*') AND substr(trim(cSilnice), 2) NOT GLOB '*[^0-9]*' AND CAST(trim(cSilnice) AS INTEGER) > 0 THEN 'I.' ELSE 'II.-III.' END) VIRTUAL,
    Sul DECIMAL(7,1) GENERATED ALWAYS AS (round(CASE WHEN Mat = '1' OR Mat2 = '1' THEN CASE WHEN Mat = '1' THEN COALESCE(Tuny, 0) ELSE 0 END + CASE WHEN Mat2 = '1' THEN COALESCE(Tuny2, 0) ELSE 0 END END, 1)) VIRTUAL,
    Solanka DECIMAL(7,1) GENERATED ALWAYS AS (round(CASE WHEN Mat = '2' OR Mat2 = '2' THEN CASE WHEN Mat = '2' THEN COALESCE(Tuny, 0) ELSE 0 END + CASE WHEN Mat2 = '2' THEN COALESCE(Tuny2, 0) ELSE 0 END END, 1)) VIRTUAL,
    Struska DECIMAL(7,1) GENERATED ALWAYS AS (round(CASE WHEN Mat = '3' OR Mat2 = '3' THEN CASE WHEN Mat = '3' THEN COALESCE(Tuny, 0) ELSE 0 END + CASE WHEN Mat2 = '3' THEN COALESCE(Tuny2, 0) ELSE 0 END END, 1)) VIRTUAL,
    Skvara DECIMAL(7,1) GENERATED ALWAYS AS (round(CASE WHEN Mat = '4' OR Mat2 = '4' THEN CASE WHEN Mat = '4' THEN COALESCE(Tuny, 0) ELSE 0 END + CASE WHEN Mat2 = '4' THEN COALESCE(Tuny2, 0) ELSE 0 END END, 1)) VIRTUAL,
    Drt DECIMAL(7,1) GENERATED ALWAYS AS (round(CASE WHEN Mat = '5' OR Mat2 = '5' THEN CASE WHEN Mat = '5' THEN COALESCE(Tuny, 0) ELSE 0 END + CASE WHEN Mat2 = '5' THEN COALESCE(Tuny2, 0) ELSE 0 END END, 1)) VIRTUAL,
    Pisek DECIMAL(7,1) GENERATED ALWAYS AS (round(CASE WHEN Mat = '6' OR Mat2 = '6' THEN CASE WHEN Mat = '6' THEN COALESCE(Tuny, 0) ELSE 0 END + CASE WHEN Mat2 = '6' THEN COALESCE(Tuny2, 0) ELSE 0 END END, 1)) VIRTUAL,
    CaCl2 DECIMAL(7,1) GENERATED ALWAYS AS (round(CASE WHEN Mat = '7' OR Mat2 = '7' THEN CASE WHEN Mat = '7' THEN COALESCE(Tuny, 0) ELSE 0 END + CASE WHEN Mat2 = '7' THEN COALESCE(Tuny2, 0) ELSE 0 END END, 1)) VIRTUAL,
    TridaC INTEGER GENERATED ALWAYS AS (CASE WHEN (trim(cSilnice) GLOB '[0-9]*' OR trim(cSilnice) GLOB '+[0-9]*') AND substr(trim(cSilnice), 2) NOT GLOB '*[^0-9]*' AND CAST(trim(cSilnice) AS INTEGER) > 0 THEN 1 ELSE 2 END) VIRTUAL,
    Okruh VARCHAR(10) CHECK (length(Okruh) <= 10),
    Im BOOLEAN,
    SipKM DECIMAL(6,3),
    NAKLADAC TIMESTAMP
);
CREATE INDEX Vykony_link ON Vykony (DS, Zaznam, IDZ, IDV);
CREATE INDEX Vykony_IDV ON Vykony (IDV);

-- Loading of material at depots.
CREATE TABLE Nakladka (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDZ INTEGER,
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    SK VARCHAR(2) CHECK (length(SK) <= 2),
    Mat INTEGER,
    Mnozstvi DECIMAL(7,1),
    SPZ VARCHAR(4) CHECK (length(SPZ) <= 4),
    ODB VARCHAR(2) CHECK (length(ODB) <= 2),
    Datum TIMESTAMP,
    Cas TIMESTAMP,
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', Datum) AS INTEGER)) VIRTUAL,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', Datum) AS INTEGER)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    SUS BOOLEAN,
    IM BOOLEAN
);
CREATE INDEX Nakladka_link ON Nakladka (DS, Zaznam, IDZ);
CREATE INDEX Nakladka_Datum ON Nakladka (Datum);

-- Standby of staff during a shift.
CREATE TABLE Pohot (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDZ INTEGER,
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    OdP TIMESTAMP,
    DoP TIMESTAMP,
    OdD TIMESTAMP,
    DoD TIMESTAMP,
    Datum TIMESTAMP,
    V1 VARCHAR(1) CHECK (length(V1) <= 1),
    V2 VARCHAR(1) CHECK (length(V2) <= 1),
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', Datum) AS INTEGER)) VIRTUAL,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', Datum) AS INTEGER)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    OblastDSP VARCHAR(1) GENERATED ALWAYS AS (substr(DSP, 1, 1)) VIRTUAL,
    IM BOOLEAN,
    TRI BOOLEAN
);
CREATE INDEX Pohot_link ON Pohot (DS, Zaznam, IDZ);
CREATE INDEX Pohot_Datum_OdP ON Pohot (Datum, OdP);

-- Road passability reports.
CREATE TABLE Sjizdnost (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDZ INTEGER,
    Datum TIMESTAMP,
    Cas TIMESTAMP,
    Jmeno VARCHAR(20) CHECK (length(Jmeno) <= 20),
    Popis TEXT,
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', Datum) AS INTEGER)) VIRTUAL,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', Datum) AS INTEGER)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    Im BOOLEAN
);
CREATE INDEX Sjizdnost_link ON Sjizdnost (DS, Zaznam, IDZ);
CREATE INDEX Sjizdnost_Datum ON Sjizdnost (Datum);

-- Workshop work.
CREATE TABLE Dilny (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDZ INTEGER,
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    Datum TIMESTAMP,
    Od TIMESTAMP,
    "Do" TIMESTAMP,
    Popis VARCHAR(60) CHECK (length(Popis) <= 60),
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', Datum) AS INTEGER)) VIRTUAL,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', Datum) AS INTEGER)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUSER VARCHAR(20) CHECK (length(sUSER) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    OblastDSP VARCHAR(1) GENERATED ALWAYS AS (substr(DSP, 1, 1)) VIRTUAL,
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    Hod TIMESTAMP,
    Im BOOLEAN
);
CREATE INDEX Dilny_link ON Dilny (DS, Zaznam, IDZ);
CREATE INDEX Dilny_Datum ON Dilny (Datum);

-- Notices for all users.
CREATE TABLE Poznamka (
    Datum TIMESTAMP,
    Cas TIMESTAMP,
    Text TEXT,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Im BOOLEAN
);
CREATE INDEX Poznamka_Datum ON Poznamka (Datum);

-- Planned standby schedule.
CREATE TABLE PohotH (
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    OdP TIMESTAMP,
    DoP TIMESTAMP,
    Datum TIMESTAMP,
    V1 VARCHAR(1) CHECK (length(V1) <= 1),
    Mesic INTEGER GENERATED ALWAYS AS (CAST(strftime('%m', Datum) AS INTEGER)) VIRTUAL,
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Rok INTEGER GENERATED ALWAYS AS (CAST(strftime('%Y', Datum) AS INTEGER)) VIRTUAL,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Im BOOLEAN,
    Tyden INTEGER GENERATED ALWAYS AS ((CAST(strftime('%j', date(Datum, 'weekday 0', '-3 days')) AS INTEGER) - 1) / 7 + 1) VIRTUAL,
    Oblast VARCHAR(1) GENERATED ALWAYS AS (substr(DS, 1, 1)) VIRTUAL,
    OblastDSP VARCHAR(1) GENERATED ALWAYS AS (substr(DSP, 1, 1)) VIRTUAL,
    TRI BOOLEAN
);
CREATE INDEX PohotH_DS ON PohotH (DS);
CREATE INDEX PohotH_Datum ON PohotH (Datum);
CREATE INDEX PohotH_OsCislo ON PohotH (OsCislo);

-- User accounts; heslo holds an argon2id hash.
CREATE TABLE PASS (
    userr VARCHAR(15) CHECK (length(userr) <= 15),
    kod INTEGER,
    heslo VARCHAR(128) CHECK (length(heslo) <= 128),
    datum TIMESTAMP,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    P1 BOOLEAN,
    P2 BOOLEAN,
    P3 BOOLEAN,
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Od TIMESTAMP,
    "Do" TIMESTAMP,
    DST VARCHAR(2) CHECK (length(DST) <= 2),
    Tisk VARCHAR(100) CHECK (length(Tisk) <= 100),
    JenDS BOOLEAN,
    DSB BOOLEAN,
    OB VARCHAR(1) CHECK (length(OB) <= 1),
    OBB BOOLEAN,
    sID INTEGER,
    DatumB BOOLEAN,
    DSXB BOOLEAN,
    DSXT VARCHAR(2) CHECK (length(DSXT) <= 2),
    Vse BOOLEAN,
    Filtr VARCHAR(100) CHECK (length(Filtr) <= 100),
    Mesic VARCHAR(2) CHECK (length(Mesic) <= 2),
    Jmeno VARCHAR(20) CHECK (length(Jmeno) <= 20),
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    PCName VARCHAR(30) CHECK (length(PCName) <= 30),
    PCCAS TIMESTAMP,
    Popis VARCHAR(30) CHECK (length(Popis) <= 30),
    sDatumP TIMESTAMP
);
CREATE INDEX PASS_userr ON PASS (userr);
-- sID is the second database-assigned number of an account.
CREATE TRIGGER PASS_sID AFTER INSERT ON PASS WHEN NEW.sID IS NULL
BEGIN
    UPDATE PASS SET sID = (SELECT COALESCE(MAX(sID), 0) + 1 FROM PASS) WHERE ID = NEW.ID;
END;

-- One row per login.
CREATE TABLE UzivatelLog (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Uzivatel VARCHAR(20) CHECK (length(Uzivatel) <= 20),
    Od TIMESTAMP,
    "Do" TIMESTAMP,
    Kod VARCHAR(1) CHECK (length(Kod) <= 1)
);
CREATE INDEX UzivatelLog_Od ON UzivatelLog (Od);

-- Earlier user table, kept.
CREATE TABLE Uzivatel (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Uzivatel VARCHAR(20) CHECK (length(Uzivatel) <= 20),
    Heslo VARCHAR(10) CHECK (length(Heslo) <= 10),
    Kod INTEGER,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    OdData TIMESTAMP,
    DoData TIMESTAMP,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sKodP VARCHAR(1) CHECK (length(sKodP) <= 1)
);

-- System settings, one row (ID is a surrogate key).
CREATE TABLE Nastav (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    VyberDS BOOLEAN,
    ExDS BOOLEAN,
    Rok VARCHAR(4) CHECK (length(Rok) <= 4),
    PocDS TIMESTAMP,
    xShadow BOOLEAN,
    xInternet BOOLEAN
);

-- The organisation's data, one row (ID is a surrogate key).
CREATE TABLE Podnik (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Podnik VARCHAR(50) CHECK (length(Podnik) <= 50),
    IC VARCHAR(8) CHECK (length(IC) <= 8),
    DIC VARCHAR(10) CHECK (length(DIC) <= 10),
    Adresa VARCHAR(50) CHECK (length(Adresa) <= 50),
    IDPRG VARCHAR(10) CHECK (length(IDPRG) <= 10)
);

-- History tables.
CREATE TABLE OS_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    OS VARCHAR(2) CHECK (length(OS) <= 2),
    Sidlo VARCHAR(30) CHECK (length(Sidlo) <= 30),
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    ID INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX OS_Shadow_ID ON OS_Shadow (ID);

CREATE TABLE DS_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Sidlo VARCHAR(30) CHECK (length(Sidlo) <= 30),
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    KM INTEGER,
    ID INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX DS_Shadow_ID ON DS_Shadow (ID);

CREATE TABLE CV_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    CD VARCHAR(2) CHECK (length(CD) <= 2),
    Vlastnik VARCHAR(20) CHECK (length(Vlastnik) <= 20),
    OSV SMALLINT,
    ID INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(1) CHECK (length(sUser) <= 1),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX CV_Shadow_ID ON CV_Shadow (ID);

CREATE TABLE Okruhy_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Okruh VARCHAR(10) CHECK (length(Okruh) <= 10),
    Mistopis VARCHAR(30) CHECK (length(Mistopis) <= 30),
    Sirka DECIMAL(2,1),
    Poznamka VARCHAR(10) CHECK (length(Poznamka) <= 10),
    ID INTEGER,
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    IM BOOLEAN,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Okruhy_Shadow_ID ON Okruhy_Shadow (ID);

CREATE TABLE MzdyKmen_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    OSCISLO VARCHAR(4) CHECK (length(OSCISLO) <= 4),
    Jmeno VARCHAR(20) CHECK (length(Jmeno) <= 20),
    Telefon VARCHAR(20) CHECK (length(Telefon) <= 20),
    Disp BOOLEAN,
    SUS BOOLEAN,
    CV VARCHAR(2) CHECK (length(CV) <= 2),
    Poznamka VARCHAR(70) CHECK (length(Poznamka) <= 70),
    ID INTEGER,
    AK BOOLEAN,
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    IM BOOLEAN,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX MzdyKmen_Shadow_ID ON MzdyKmen_Shadow (ID);

CREATE TABLE Ciselnik_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    SPZ VARCHAR(4) CHECK (length(SPZ) <= 4),
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    SPZZ VARCHAR(10) CHECK (length(SPZZ) <= 10),
    Typ_Vozidla VARCHAR(20) CHECK (length(Typ_Vozidla) <= 20),
    SUS BOOLEAN,
    CV VARCHAR(2) CHECK (length(CV) <= 2),
    Poznamka VARCHAR(60) CHECK (length(Poznamka) <= 60),
    Ak BOOLEAN,
    ID INTEGER,
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    Im BOOLEAN,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Osobni BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Ciselnik_Shadow_ID ON Ciselnik_Shadow (ID);

CREATE TABLE CSilnic_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    CSilnice INTEGER,
    Silnice VARCHAR(8) CHECK (length(Silnice) <= 8),
    OSV VARCHAR(2) CHECK (length(OSV) <= 2),
    ID INTEGER,
    Im BOOLEAN,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX CSilnic_Shadow_ID ON CSilnic_Shadow (ID);

CREATE TABLE Odber_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    ODB VARCHAR(2) CHECK (length(ODB) <= 2),
    Odberatel VARCHAR(20) CHECK (length(Odberatel) <= 20),
    Poznamka VARCHAR(60) CHECK (length(Poznamka) <= 60),
    ID INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Odber_Shadow_ID ON Odber_Shadow (ID);

CREATE TABLE MNakl_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    SK VARCHAR(2) CHECK (length(SK) <= 2),
    Nazev_Nakl VARCHAR(15) CHECK (length(Nazev_Nakl) <= 15),
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Poznamka VARCHAR(60) CHECK (length(Poznamka) <= 60),
    ID INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX MNakl_Shadow_ID ON MNakl_Shadow (ID);

CREATE TABLE CPrubeh_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    PR VARCHAR(3) CHECK (length(PR) <= 3),
    Popis VARCHAR(100) CHECK (length(Popis) <= 100),
    ID INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX CPrubeh_Shadow_ID ON CPrubeh_Shadow (ID);

CREATE TABLE Oblast_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    Oblast_Popis VARCHAR(20) CHECK (length(Oblast_Popis) <= 20),
    ID INTEGER,
    Im BOOLEAN,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Oblast_Shadow_ID ON Oblast_Shadow (ID);

CREATE TABLE Internet_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    Id INTEGER,
    Poradi INTEGER,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Popis VARCHAR(50) CHECK (length(Popis) <= 50),
    www VARCHAR(100) CHECK (length(www) <= 100),
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Im BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Internet_Shadow_Id ON Internet_Shadow (Id);

CREATE TABLE Sluzba_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    ZDne TIMESTAMP,
    OdHod TIMESTAMP,
    Noc VARCHAR(250) CHECK (length(Noc) <= 250),
    Den VARCHAR(250) CHECK (length(Den) <= 250),
    XHeslo BOOLEAN,
    PocetV BIGINT,
    PocetZ BIGINT,
    NDne TIMESTAMP,
    DoHod TIMESTAMP,
    Mesic INTEGER,
    Rok INTEGER,
    IM BOOLEAN,
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    xx TIMESTAMP,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Sluzba_Shadow_ID ON Sluzba_Shadow (ID);

CREATE TABLE Disp_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    IDZ INTEGER,
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    Datum TIMESTAMP,
    Od TIMESTAMP,
    "Do" TIMESTAMP,
    Mesic INTEGER,
    Rok INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    Im BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Disp_Shadow_ID ON Disp_Shadow (ID);

CREATE TABLE ExDisp_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    IDZ INTEGER,
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    Datum TIMESTAMP,
    Od TIMESTAMP,
    "Do" TIMESTAMP,
    Mesic INTEGER,
    Rok INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    OblastDSP VARCHAR(1) CHECK (length(OblastDSP) <= 1),
    Im BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX ExDisp_Shadow_ID ON ExDisp_Shadow (ID);

CREATE TABLE Pocasi_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    IDZ INTEGER,
    Datum TIMESTAMP,
    Cas TIMESTAMP,
    Predal VARCHAR(20) CHECK (length(Predal) <= 20),
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    Teplota VARCHAR(5) CHECK (length(Teplota) <= 5),
    Kod_o VARCHAR(1) CHECK (length(Kod_o) <= 1),
    Kod_VS VARCHAR(1) CHECK (length(Kod_VS) <= 1),
    Kod_VR VARCHAR(1) CHECK (length(Kod_VR) <= 1),
    Narazy BOOLEAN,
    Kod_I VARCHAR(1) CHECK (length(Kod_I) <= 1),
    Kod_C VARCHAR(1) CHECK (length(Kod_C) <= 1),
    Kod_D VARCHAR(1) CHECK (length(Kod_D) <= 1),
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Mesic INTEGER,
    Rok INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    OblastDSP VARCHAR(1) CHECK (length(OblastDSP) <= 1),
    Im BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Pocasi_Shadow_ID ON Pocasi_Shadow (ID);

CREATE TABLE Prubeh_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    IDZ INTEGER,
    Datum TIMESTAMP,
    Cas TIMESTAMP,
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    Predal VARCHAR(20) CHECK (length(Predal) <= 20),
    Prevzal VARCHAR(20) CHECK (length(Prevzal) <= 20),
    Popis VARCHAR(160) CHECK (length(Popis) <= 160),
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Dul BOOLEAN,
    SPZ VARCHAR(4) CHECK (length(SPZ) <= 4),
    SPZZ VARCHAR(4) CHECK (length(SPZZ) <= 4),
    Mesic INTEGER,
    Rok INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    IDV INTEGER,
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    OblastDSP VARCHAR(1) CHECK (length(OblastDSP) <= 1),
    IMP BOOLEAN,
    Im BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Prubeh_Shadow_ID ON Prubeh_Shadow (ID);

CREATE TABLE Vyjezdy_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    IDZ INTEGER,
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    CV VARCHAR(2) CHECK (length(CV) <= 2),
    Datum TIMESTAMP,
    Od TIMESTAMP,
    "DO" TIMESTAMP,
    Oznameni TIMESTAMP,
    Nakladka TIMESTAMP,
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    SPZ VARCHAR(4) CHECK (length(SPZ) <= 4),
    Okruh VARCHAR(10) CHECK (length(Okruh) <= 10),
    Porucha VARCHAR(50) CHECK (length(Porucha) <= 50),
    Stazka VARCHAR(50) CHECK (length(Stazka) <= 50),
    SUS BOOLEAN,
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Vlastnik VARCHAR(20) CHECK (length(Vlastnik) <= 20),
    Mesic INTEGER,
    Rok INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    OznameniB BOOLEAN,
    NakladkaB BOOLEAN,
    Navrat BOOLEAN,
    PocetV INTEGER,
    Den INTEGER,
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    OblastDSP VARCHAR(1) CHECK (length(OblastDSP) <= 1),
    Im BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Vyjezdy_Shadow_ID ON Vyjezdy_Shadow (ID);

CREATE TABLE Vykony_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    IDZ INTEGER,
    IDV INTEGER,
    cSilnice VARCHAR(2) CHECK (length(cSilnice) <= 2),
    Mat VARCHAR(1) CHECK (length(Mat) <= 1),
    Tuny DECIMAL(18,3),
    Tuny2 DECIMAL(18,3),
    Mat2 VARCHAR(1) CHECK (length(Mat2) <= 1),
    km DECIMAL(18,3),
    PluzeniKM DECIMAL(18,3),
    Traktor DECIMAL(18,3),
    Sip TIMESTAMP,
    Freza TIMESTAMP,
    PoPl DECIMAL(18,3),
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    JineKM DECIMAL(6,1),
    Prejezd DECIMAL(6,1),
    Ujeto DECIMAL(10,1),
    Trida VARCHAR(8) CHECK (length(Trida) <= 8),
    Sul DECIMAL(7,1),
    Solanka DECIMAL(7,1),
    Struska DECIMAL(7,1),
    Skvara DECIMAL(7,1),
    Drt DECIMAL(7,1),
    Pisek DECIMAL(7,1),
    CaCl2 DECIMAL(7,1),
    TridaC INTEGER,
    Okruh VARCHAR(10) CHECK (length(Okruh) <= 10),
    Im BOOLEAN,
    SipKM DECIMAL(6,3),
    NAKLADAC TIMESTAMP,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Vykony_Shadow_ID ON Vykony_Shadow (ID);

CREATE TABLE Nakladka_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    IDZ INTEGER,
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    SK VARCHAR(2) CHECK (length(SK) <= 2),
    Mat INTEGER,
    Mnozstvi DECIMAL(7,1),
    SPZ VARCHAR(4) CHECK (length(SPZ) <= 4),
    ODB VARCHAR(2) CHECK (length(ODB) <= 2),
    Datum TIMESTAMP,
    Cas TIMESTAMP,
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Mesic INTEGER,
    Rok INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    SUS BOOLEAN,
    IM BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Nakladka_Shadow_ID ON Nakladka_Shadow (ID);

CREATE TABLE Pohot_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    IDZ INTEGER,
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    OdP TIMESTAMP,
    DoP TIMESTAMP,
    OdD TIMESTAMP,
    DoD TIMESTAMP,
    Datum TIMESTAMP,
    V1 VARCHAR(1) CHECK (length(V1) <= 1),
    V2 VARCHAR(1) CHECK (length(V2) <= 1),
    Mesic INTEGER,
    Rok INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    OblastDSP VARCHAR(1) CHECK (length(OblastDSP) <= 1),
    IM BOOLEAN,
    TRI BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Pohot_Shadow_ID ON Pohot_Shadow (ID);

CREATE TABLE Sjizdnost_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    IDZ INTEGER,
    Datum TIMESTAMP,
    Cas TIMESTAMP,
    Jmeno VARCHAR(20) CHECK (length(Jmeno) <= 20),
    Popis TEXT,
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Mesic INTEGER,
    Rok INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    Im BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Sjizdnost_Shadow_ID ON Sjizdnost_Shadow (ID);

CREATE TABLE Dilny_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    Zaznam INTEGER,
    ID INTEGER,
    IDZ INTEGER,
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    Datum TIMESTAMP,
    Od TIMESTAMP,
    "Do" TIMESTAMP,
    Popis VARCHAR(60) CHECK (length(Popis) <= 60),
    Mesic INTEGER,
    Rok INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUSER VARCHAR(20) CHECK (length(sUSER) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    OblastDSP VARCHAR(1) CHECK (length(OblastDSP) <= 1),
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    Hod TIMESTAMP,
    Im BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Dilny_Shadow_ID ON Dilny_Shadow (ID);

CREATE TABLE Poznamka_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    Datum TIMESTAMP,
    Cas TIMESTAMP,
    Text TEXT,
    ID INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Im BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX Poznamka_Shadow_ID ON Poznamka_Shadow (ID);

CREATE TABLE PohotH_Shadow (
    IDShadow INTEGER PRIMARY KEY AUTOINCREMENT,
    DS VARCHAR(2) CHECK (length(DS) <= 2),
    DSP VARCHAR(2) CHECK (length(DSP) <= 2),
    OsCislo VARCHAR(4) CHECK (length(OsCislo) <= 4),
    OdP TIMESTAMP,
    DoP TIMESTAMP,
    Datum TIMESTAMP,
    V1 VARCHAR(1) CHECK (length(V1) <= 1),
    Mesic INTEGER,
    Id INTEGER,
    Rok INTEGER,
    sDatumP TIMESTAMP,
    sDatumE TIMESTAMP,
    sUser VARCHAR(20) CHECK (length(sUser) <= 20),
    sKod VARCHAR(1) CHECK (length(sKod) <= 1),
    Poznamka VARCHAR(50) CHECK (length(Poznamka) <= 50),
    Im BOOLEAN,
    Tyden INTEGER,
    Oblast VARCHAR(1) CHECK (length(Oblast) <= 1),
    OblastDSP VARCHAR(1) CHECK (length(OblastDSP) <= 1),
    TRI BOOLEAN,
    sUPD VARCHAR(1) CHECK (length(sUPD) <= 1)
);
CREATE INDEX PohotH_Shadow_Id ON PohotH_Shadow (Id);

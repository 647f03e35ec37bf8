-- Version 2 of the diary schema: the database records its schema version,
-- and the rows of a shift carry a row version that the engine sets on every
-- insert and update (rowversion: a number that only grows in the database), so that
-- a workstation re-reads only the rows changed since it last read them.
-- Statements end with ";" at the end of a line; they run in one transaction.

CREATE TABLE [SchemaVersion] (
    [Version] int NOT NULL
);
ALTER TABLE [Sluzba] ADD [RowVer] rowversion;
ALTER TABLE [Disp] ADD [RowVer] rowversion;
ALTER TABLE [ExDisp] ADD [RowVer] rowversion;
ALTER TABLE [Pocasi] ADD [RowVer] rowversion;
ALTER TABLE [Prubeh] ADD [RowVer] rowversion;
ALTER TABLE [Vyjezdy] ADD [RowVer] rowversion;
ALTER TABLE [Vykony] ADD [RowVer] rowversion;
ALTER TABLE [Nakladka] ADD [RowVer] rowversion;
ALTER TABLE [Pohot] ADD [RowVer] rowversion;
ALTER TABLE [Sjizdnost] ADD [RowVer] rowversion;
ALTER TABLE [Dilny] ADD [RowVer] rowversion;
ALTER TABLE [Poznamka] ADD [RowVer] rowversion;

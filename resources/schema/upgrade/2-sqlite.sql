-- Version 2 of the diary schema: the database records its schema version,
-- and the rows of a shift carry a row version that the engine sets on every
-- insert and update (a number that only grows, over all these tables), so that
-- a workstation re-reads only the rows changed since it last read them.
-- Rows that exist when the step runs keep version 0.
-- Statements end with ";" at the end of a line; they run in one transaction.

CREATE TABLE SchemaVersion (
    Version INTEGER NOT NULL
);
CREATE TABLE RowVersionCounter (
    Value INTEGER NOT NULL
);
INSERT INTO RowVersionCounter (Value) VALUES (0);
ALTER TABLE Sluzba ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Sluzba_RowVer_Insert AFTER INSERT ON Sluzba
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Sluzba SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Sluzba_RowVer_Update AFTER UPDATE ON Sluzba WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Sluzba SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE Disp ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Disp_RowVer_Insert AFTER INSERT ON Disp
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Disp SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Disp_RowVer_Update AFTER UPDATE ON Disp WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Disp SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE ExDisp ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER ExDisp_RowVer_Insert AFTER INSERT ON ExDisp
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE ExDisp SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER ExDisp_RowVer_Update AFTER UPDATE ON ExDisp WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE ExDisp SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE Pocasi ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Pocasi_RowVer_Insert AFTER INSERT ON Pocasi
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Pocasi SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Pocasi_RowVer_Update AFTER UPDATE ON Pocasi WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Pocasi SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE Prubeh ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Prubeh_RowVer_Insert AFTER INSERT ON Prubeh
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Prubeh SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Prubeh_RowVer_Update AFTER UPDATE ON Prubeh WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Prubeh SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE Vyjezdy ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Vyjezdy_RowVer_Insert AFTER INSERT ON Vyjezdy
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Vyjezdy SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Vyjezdy_RowVer_Update AFTER UPDATE ON Vyjezdy WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Vyjezdy SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE Vykony ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Vykony_RowVer_Insert AFTER INSERT ON Vykony
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Vykony SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Vykony_RowVer_Update AFTER UPDATE ON Vykony WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Vykony SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE Nakladka ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Nakladka_RowVer_Insert AFTER INSERT ON Nakladka
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Nakladka SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Nakladka_RowVer_Update AFTER UPDATE ON Nakladka WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Nakladka SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE Pohot ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Pohot_RowVer_Insert AFTER INSERT ON Pohot
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Pohot SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Pohot_RowVer_Update AFTER UPDATE ON Pohot WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Pohot SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE Sjizdnost ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Sjizdnost_RowVer_Insert AFTER INSERT ON Sjizdnost
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Sjizdnost SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Sjizdnost_RowVer_Update AFTER UPDATE ON Sjizdnost WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Sjizdnost SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE Dilny ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Dilny_RowVer_Insert AFTER INSERT ON Dilny
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Dilny SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Dilny_RowVer_Update AFTER UPDATE ON Dilny WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Dilny SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
ALTER TABLE Poznamka ADD COLUMN RowVer INTEGER NOT NULL DEFAULT 0;
CREATE TRIGGER Poznamka_RowVer_Insert AFTER INSERT ON Poznamka
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Poznamka SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;
CREATE TRIGGER Poznamka_RowVer_Update AFTER UPDATE ON Poznamka WHEN NEW.RowVer = OLD.RowVer
BEGIN
    UPDATE RowVersionCounter SET Value = Value + 1;
    UPDATE Poznamka SET RowVer = (SELECT Value FROM RowVersionCounter) WHERE ID = NEW.ID;
END;

-- The rows report 19 prints over a whole season: the print query as the
-- print command sends it (no condition, the report's order).
SELECT Vyjezdy.ID, Vyjezdy.DS, Vyjezdy.Zaznam, Vyjezdy.IDZ, Vyjezdy.DSP, Vyjezdy.Datum, Vyjezdy.Den,
       Vyjezdy.SPZ, Vyjezdy.Nakladka, Vyjezdy.Oznameni, Vyjezdy.Poznamka, Vyjezdy.Stazka, Vyjezdy.OsCislo,
       Vyjezdy.Mesic, Vyjezdy.Rok, Vyjezdy.Okruh, Vykony.ID AS Expr1, Vykony.cSilnice, Vykony.Trida,
       Vykony.TridaC, Vyjezdy.Od, Vyjezdy.DO AS Do, Vyjezdy.Oblast, Vykony.Sul, Vykony.Solanka, Vykony.Struska,
       Vykony.Skvara, Vykony.Drt, Vykony.Pisek, Vykony.CaCl2, Vykony.Freza, Vykony.Sip, Vykony.Ujeto,
       Vykony.Prejezd, Vykony.Traktor, Vykony.JineKM, Vykony.PluzeniKM, Vykony.PoPl, Vykony.km, 1 AS PV,
       Vykony.Mat, Vykony.Mat2, Vykony.Tuny, Vykony.Tuny2, Vykony.SipKM, Vykony.NAKLADAC AS Nakladac
FROM Vyjezdy LEFT OUTER JOIN Vykony ON Vyjezdy.ID = Vykony.IDV
ORDER BY Vyjezdy.Rok, Vyjezdy.Mesic, Vykony.TridaC

-- What report 19 prints of a whole season, summed by the database: one row
-- per month and road class.
SELECT Vyjezdy.Rok, Vyjezdy.Mesic, Vykony.TridaC, COUNT(*),
       SUM(Vykony.Sul), SUM(Vykony.Solanka), SUM(Vykony.Struska), SUM(Vykony.Skvara), SUM(Vykony.Drt),
       SUM(Vykony.Pisek), SUM(Vykony.CaCl2), SUM(Vykony.Ujeto), SUM(Vykony.Prejezd), SUM(Vykony.Traktor),
       SUM(Vykony.JineKM), SUM(Vykony.PluzeniKM), SUM(Vykony.PoPl), SUM(Vykony.km), SUM(Vykony.Tuny),
       SUM(Vykony.Tuny2), SUM(Vykony.SipKM)
FROM Vyjezdy LEFT OUTER JOIN Vykony ON Vyjezdy.ID = Vykony.IDV
GROUP BY Vyjezdy.Rok, Vyjezdy.Mesic, Vykony.TridaC
ORDER BY Vyjezdy.Rok, Vyjezdy.Mesic, Vykony.TridaC

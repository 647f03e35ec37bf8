#!/usr/bin/env python3
"""Writes the default report templates (*.fr3) of the catalogue into this folder
(or into the folder given as the only argument).

The templates are data of the installation: run this after changing a layout
below and commit the .fr3 files it writes; a test compares them with what this
writes. Geometry is in pixels at 96 per inch, pages in millimetres, as the
report engine reads them.
"""
import math
import os
import sys
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
PX_PER_MM = 96 / 25.4
MARGIN = 10
D1 = 'frxDBDataset1'
GAP_X = 2  # the engine's gap between a memo's frame and its text, left and right

# The largest figures a column prints: its total over a season of 1 M work
# rows (distances up to 99,9 km a row, dry materials up to 9,9 t, brine up to
# 9 999 l), so no total is ever cut by its cell.
KM = '99999999,9'
TONNES = '9999999,9'
LITRES = '9999999999,9'
HOURS = '999999,9'
DATE = '31.12.2008'
TIME = '23:59'
PHONE = '+420 999 999 999'


def text_width(text, size):
    """Width in pixels of a memo that holds text at the font size. The metrics are DejaVu Sans's (digits
    0.636 em, punctuation and spaces 0.318 em, '+' 0.838 em), the font the engine prints with where Arial
    is missing and wider than Arial: what fits in DejaVu Sans fits in Arial."""
    em = sum(0.636 if ch.isdigit() else 0.838 if ch == '+' else 0.337 if ch == ':' else 0.318 for ch in text)
    return math.ceil(em * round(size * 96 / 72)) + 2 * GAP_X + 2


# column: (field, heading, width, kind) kind: t text, n number(1 dec), i integer,
# d date, h time, b yes/no, w wide text that wraps, p phone number (one line);
# largest: the widest figure a number column prints
def c(field, heading, width, kind='t', source=D1, largest=None, expr=None, name=None):
    """expr: what the cell shows (and a sum adds up) in place of the field; name: the cell's name then."""
    return dict(field=field, heading=heading, width=width, kind=kind, source=source, largest=largest, expr=expr,
                name=name or field)


def cell_text(col, source=D1):
    if col['expr']:
        return f'[{col["expr"]}]'
    return f'[{col["source"] if source == D1 else source}."{col["field"]}"]'


def summed(col):
    return col['expr'] or f'<frxDBDataset1."{col["field"]}">'

DIST = [c('km', 'Posyp km', 44, 'n', largest=KM), c('PoPl', 'Pos+Pluž km', 44, 'n', largest=KM),
        c('PluzeniKM', 'Plužení km', 44, 'n', largest=KM), c('Prejezd', 'Přejezd km', 44, 'n', largest=KM),
        c('JineKM', 'Kontrola km', 44, 'n', largest=KM), c('Ujeto', 'Ujeto km', 44, 'n', largest=KM)]
MATS = [c('Sul', 'Sůl t', 40, 'n', largest=TONNES), c('Solanka', 'Solanka l', 40, 'n', largest=LITRES),
        c('Struska', 'Struska t', 40, 'n', largest=TONNES), c('Skvara', 'Škvára t', 40, 'n', largest=TONNES),
        c('Drt', 'Drť t', 40, 'n', largest=TONNES), c('Pisek', 'Písek t', 40, 'n', largest=TONNES),
        c('CaCl2', 'CaCl2 l', 40, 'n', largest=LITRES)]
WORK = [c('Datum', 'Datum', 62, 'd'), c('DSP', 'DS', 26), c('SPZ', 'Vůz', 34), c('Okruh', 'Okruh', 58),
        c('cSilnice', 'Sil.', 30), c('Trida', 'Třída', 46)] + DIST + MATS
WORK_SUMS = [x['field'] for x in DIST + MATS]
LOAD = [c('Datum', 'Datum', 62, 'd'), c('Cas', 'Čas', 38, 'h'), c('DS', 'DS', 26), c('SPZ', 'Vůz', 34),
        c('SK', 'SK', 26), c('Sklad', 'Místo nakládky', 100), c('ODB', 'Odb.', 30), c('Odber', 'Odběratel', 110),
        c('Mat', 'Mat.', 30, 'i')] + MATS  # a row's quantity in its material's column, with its unit
LOAD_SUMS = [x['field'] for x in MATS]

GROUP = {  # group field -> caption
    'Mesic': 'Měsíc', 'TridaC': 'Třída', 'Datum': 'Den', 'Okruh': 'Okruh', 'DSP': 'Dispečerské středisko',
    'cSilnice': 'Silnice', 'ODB': 'Odběratel', 'SK': 'Místo nakládky', 'DS': 'Dispečerské středisko',
    'OsCislo': 'Pracovník', 'Tyden': 'Týden',
}
GROUP_TEXT = {  # what a group header shows
    'Mesic': '[frxDBDataset1."Mesic"]/[frxDBDataset1."Rok"]', 'TridaC': '[frxDBDataset1."Trida"]',
    'Datum': '[frxDBDataset1."Datum"]', 'Okruh': '[frxDBDataset1."Okruh"]', 'DSP': '[frxDBDataset1."DSP"]',
    'cSilnice': '[frxDBDataset1."cSilnice"] [frxDBDataset1."Silnice"]', 'ODB': '[frxDBDataset1."ODB"] [frxDBDataset1."Odber"]',
    'SK': '[frxDBDataset1."SK"] [frxDBDataset1."Sklad"]', 'DS': '[frxDBDataset1."DS"] [frxDBDataset1."DS_Popis"]',
    'OsCislo': '[frxDBDataset1."OsCislo"] [frxDBDataset1."Jmeno"]', 'Tyden': '[frxDBDataset1."Tyden"]',
}


def work(n, file, title, groups):
    return dict(n=n, file=file, title=title, cols=WORK, groups=groups, sums=WORK_SUMS, caption=True)


def load(n, file, title, groups):
    return dict(n=n, file=file, title=title, cols=LOAD, groups=groups, sums=LOAD_SUMS, caption=True)


def work_totals(n, file, title, groups):
    """A "celkem" report: one line of sums per group and the grand total, no row listing."""
    return dict(work(n, file, title, groups), cols=DIST + MATS, totals_only=True)


def load_totals(n, file, title, groups):
    return dict(load(n, file, title, groups), cols=MATS, totals_only=True)


def lst(n, file, title, cols, groups=(), sums=(), shift=False, count=True):
    return dict(n=n, file=file, title=title, cols=cols, groups=list(groups), sums=list(sums), shift=shift,
                count=count, caption=True)


DISP = [c('Datum', 'Datum', 70, 'd'), c('OsCislo', 'Os. číslo', 60), c('Jmeno', 'Jméno', 160),
        c('Od', 'Od', 50, 'h'), c('Do', 'Do', 50, 'h')]
POHOT = [c('Datum', 'Datum', 66, 'd'), c('OsCislo', 'Os. č.', 44), c('Jmeno', 'Jméno', 130), c('DSP', 'DS', 30),
         c('V1', 'Druh', 36), c('OdP', 'Od', 44, 'h'), c('DoP', 'Do', 44, 'h'), c('V2', 'Druh 2', 44),
         c('OdD', 'Od', 44, 'h'), c('DoD', 'Do', 44, 'h'), c('Telefon', 'Telefon', 90, 'p')]
PRUBEH = [c('Datum', 'Datum', 66, 'd'), c('Cas', 'Čas', 40, 'h'), c('DSP', 'DS', 30), c('Predal', 'Předal', 110),
          c('Prevzal', 'Převzal', 110), c('Popis', 'Popis průběhu služby', 460, 'w'), c('Poznamka', 'Poznámka', 180, 'w')]
POCASI = [c('Datum', 'Datum', 66, 'd'), c('Cas', 'Čas', 40, 'h'), c('DSP', 'DS', 30), c('Predal', 'Předal', 120),
          c('Teplota', 'Teplota °C', 56), c('Oblacnost', 'Oblačnost', 100), c('Druh', 'Srážky', 90),
          c('Charakter', 'Charakter', 90), c('Intenzita', 'Intenzita', 80), c('Vitr_Smer', 'Vítr - směr', 90),
          c('Vitr_Rychl', 'Vítr - rychlost', 90), c('Poznamka', 'Poznámka', 150, 'w')]
SJIZD = [c('Datum', 'Datum', 66, 'd'), c('Cas', 'Čas', 40, 'h'), c('Jmeno', 'Jméno', 120),
         c('Popis', 'Sjízdnost vozovek', 330, 'w'), c('Poznamka', 'Poznámka', 160, 'w')]
EXDISP = [c('Datum', 'Datum', 70, 'd'), c('DSP', 'DS', 30), c('OsCislo', 'Os. číslo', 60), c('Jmeno', 'Jméno', 160),
          c('Od', 'Od', 50, 'h'), c('Do', 'Do', 50, 'h')]
VEH = [c('SPZ', 'Vůz', 40), c('SPZZ', 'SPZ', 80), c('Typ_Vozidla', 'Typ vozidla', 150), c('DS', 'DS', 30),
       c('SUS', 'SÚS', 36, 'b'), c('Vlastnik', 'Vlastník', 130), c('Osobni', 'Osobní', 46, 'b'),
       c('Poznamka', 'Poznámka', 230, 'w')]
STAFF = [c('OSCISLO', 'Os. číslo', 60), c('Jmeno', 'Jméno', 150), c('DS', 'DS', 30), c('Telefon', 'Telefon', 100, 'p'),
         c('Disp', 'Dispečer', 56, 'b'), c('SUS', 'SÚS', 36, 'b'), c('Vlastnik', 'Vlastník', 120),
         c('Poznamka', 'Poznámka', 250, 'w')]
# Brine and calcium chloride are loaded in litres, the solid materials in tonnes.
LIQUID = '(<frxDBDataset1."Mat"> = 2) or (<frxDBDataset1."Mat"> = 7)'
NAKL = [c('Datum', 'Datum', 66, 'd'), c('Cas', 'Čas', 40, 'h'), c('SPZ', 'Vůz', 36), c('SPZZ', 'SPZ', 70),
        c('Jmeno', 'Řidič', 120), c('SK', 'SK', 26), c('Sklad', 'Místo nakládky', 100), c('Material', 'Materiál', 80),
        c('Mnozstvi', 'Množství t', 60, 'n', largest=TONNES, name='MnozstviT',
          expr=f'IIF({LIQUID}, \'\', <frxDBDataset1."Mnozstvi">)'),
        c('Mnozstvi', 'Množství l', 60, 'n', largest=LITRES, name='MnozstviL',
          expr=f'IIF({LIQUID}, <frxDBDataset1."Mnozstvi">, \'\')'),
        c('ODB', 'Odb.', 30), c('Odber', 'Odběratel', 110),
        c('Poznamka', 'Poznámka', 150, 'w')]

REPORTS = [
    lst(1, 'OS.fr3', 'Seznam cestmistrovství', [c('OS', 'Kód', 50), c('Sidlo', 'Sídlo', 220), c('Poznamka', 'Poznámka', 400, 'w')]),
    lst(2, 'DS.fr3', 'Seznam dispečerských středisek', [c('DS', 'DS', 40), c('Sidlo', 'Sídlo', 220), c('KM', 'Km', 60, 'i'), c('Poznamka', 'Poznámka', 340, 'w')]),
    lst(3, 'Material.fr3', 'Seznam materiálů', [c('MAT', 'Kód', 50, 'i'), c('Material', 'Materiál', 200), c('D', 'D', 40), c('Procento', 'Procento', 80, 'n'), c('AK', 'Aktivní', 60, 'b')]),
    lst(5, 'Prubeh.fr3', 'Průběh služby', PRUBEH, shift=True),
    lst(6, 'Pocasi.fr3', 'Hlášení stavu počasí', POCASI, shift=True),
    lst(7, 'CD.fr3', 'Seznam dodavatelů', [c('CD', 'Kód', 50), c('Vlastnik', 'Dodavatel', 250), c('OSV', 'OSV', 60, 'i')]),
    lst(8, 'MNakl.fr3', 'Seznam míst nakládky', [c('SK', 'SK', 40), c('Nazev_Nakl', 'Místo nakládky', 180), c('DS', 'DS', 40), c('Poznamka', 'Poznámka', 400, 'w')]),
    lst(9, 'CPrubeh.fr3', 'Číselník událostí průběhu služby', [c('PR', 'Kód', 50), c('Popis', 'Popis', 620, 'w')]),
    lst(10, 'SPZ.fr3', 'Seznam vozidel', VEH),
    lst(11, 'Lidi.fr3', 'Seznam pracovníků', STAFF),
    lst(16, 'Pohotovost.fr3', 'Pohotovost pracovníků', POHOT, shift=True),
    lst(17, 'Nakladka.fr3', 'Nakládka materiálu', NAKL, sums=['Mnozstvi'], shift=True),
    lst(18, 'Dilny.fr3', 'Výkony dílen', [c('Datum', 'Datum', 66, 'd'), c('OsCislo', 'Os. č.', 46), c('Jmeno', 'Jméno', 130), c('Od', 'Od', 44, 'h'), c('Do', 'Do', 44, 'h'), c('Hod', 'Hodin', 44, 'h'), c('Popis', 'Popis práce', 340, 'w')], shift=True),
    work_totals(19, 'Vykony-V4-2007.fr3', 'Výkony celkem - měsíc, třída', ['Mesic', 'TridaC']),
    work_totals(20, 'Vykony-V3-2007.fr3', 'Výkony celkem - měsíc', ['Mesic']),
    work(23, 'Vykony-V5-2007.fr3', 'Výkony - datum', ['Datum']),
    work(24, 'Vykony-V6-2007.fr3', 'Výkony - datum, třída', ['Datum', 'TridaC']),
    work(25, 'Vykony-O1-2007.fr3', 'Výkony dle data a okruhu', ['Datum', 'Okruh']),
    work(26, 'Vykony-O2-2007.fr3', 'Výkony dle měsíce a okruhu', ['Mesic', 'Okruh']),
    lst(27, 'Sjizdnost.fr3', 'Sjízdnost vozovek', SJIZD, shift=True),
    lst(28, 'Upozorneni.fr3', 'Upozornění', [c('Datum', 'Datum', 70, 'd'), c('Cas', 'Čas', 44, 'h'), c('Text', 'Text upozornění', 480, 'w'), c('sUser', 'Zapsal', 100)], count=False),
    work(31, 'Vykony-V8-2007.fr3', 'Výkony - datum, DS, třída', ['Datum', 'DSP', 'TridaC']),
    work(32, 'Vykony-V7-2007.fr3', 'Výkony - datum, DS', ['Datum', 'DSP']),
    load_totals(33, 'N2-Nakladka.fr3', 'Nakládka celkem', ['Mesic']),
    load(34, 'N4-Nakladka.fr3', 'Nakládka dle dnů', ['Datum']),
    load(35, 'N3-Nakladka.fr3', 'Nakládka dle místa nakládky', ['SK']),
    load(36, 'N1-Nakladka.fr3', 'Nakládka dle odběratele', ['ODB']),
    lst(41, 'Okruhy.fr3', 'Seznam okruhů', [c('DS', 'DS', 40), c('Okruh', 'Okruh', 90), c('Mistopis', 'Místopis', 260), c('Sirka', 'Šířka m', 60, 'n'), c('Poznamka', 'Poznámka', 200, 'w')]),
    lst(43, 'Oblacno.fr3', 'Číselník oblačnosti', [c('Kod', 'Kód', 50), c('Oblacnost', 'Oblačnost', 250)]),
    lst(44, 'Srazky_DR.fr3', 'Číselník druhů srážek', [c('KOD', 'Kód', 50), c('DRUH', 'Druh srážek', 250)]),
    lst(45, 'Srazky_CH.fr3', 'Číselník charakteru srážek', [c('KOD', 'Kód', 50), c('Charakter', 'Charakter srážek', 250)]),
    lst(46, 'Srazky_IN.fr3', 'Číselník intenzity srážek', [c('Kod', 'Kód', 50), c('Intenzita', 'Intenzita srážek', 250)]),
    lst(47, 'Vitr_RY.fr3', 'Číselník rychlosti větru', [c('Kod', 'Kód', 50), c('Rychlost', 'Rychlost', 200), c('Projev', 'Projev', 250)]),
    lst(48, 'Vitr_SM.fr3', 'Číselník směru větru', [c('Kod', 'Kód', 50), c('Smer', 'Směr', 200), c('ZK', 'Zkratka', 100)]),
    lst(50, 'COdber.fr3', 'Seznam odběratelů materiálu', [c('ODB', 'Kód', 50), c('Odberatel', 'Odběratel', 220), c('Poznamka', 'Poznámka', 400, 'w')]),
    work(51, 'RSD-1.fr3', 'Výkony pro ŘSD - I. třída - datum, silnice', ['Datum', 'cSilnice']),
    work(53, 'RSD-2.fr3', 'Výkony pro ŘSD - I. třída - silnice, datum', ['cSilnice', 'Datum']),
    lst(54, 'CSilnic.fr3', 'Seznam silnic I. třídy', [c('CSilnice', 'Číslo', 60, 'i'), c('Silnice', 'Silnice', 120), c('OSV', 'OSV', 60)]),
    lst(55, 'PDispecer.fr3', 'Přehled služeb dispečerů', [c('DS', 'DS', 40), c('Zaznam', 'Záznam', 60, 'i')] + DISP),
    lst(56, 'PExDispecer.fr3', 'Přehled služeb externích dispečerů', [c('DS', 'DS', 40), c('Zaznam', 'Záznam', 60, 'i')] + EXDISP),
    lst(57, 'PPohotovost.fr3', 'Přehled pohotovosti', [c('DS', 'DS', 30), c('Zaznam', 'Záznam', 56, 'i')] + POHOT),
    lst(58, 'PPrubeh.fr3', 'Přehled průběhu služby', [c('DS', 'DS', 30), c('Zaznam', 'Záznam', 56, 'i')] + PRUBEH[:-1]),
    lst(59, 'PDilny.fr3', 'Přehled výkonů dílen', [c('DS', 'DS', 30), c('Zaznam', 'Záznam', 56, 'i'), c('Datum', 'Datum', 66, 'd'), c('OsCislo', 'Os. č.', 46), c('Jmeno', 'Jméno', 130), c('Od', 'Od', 44, 'h'), c('Do', 'Do', 44, 'h'), c('Popis', 'Popis práce', 300, 'w')]),
    lst(60, 'PPocasi.fr3', 'Přehled hlášení počasí', [c('DS', 'DS', 30)] + POCASI),
    lst(61, 'PVyjezdy.fr3', 'Přehled výjezdů vozidel', [c('DS', 'DS', 30), c('Zaznam', 'Záznam', 56, 'i'), c('Datum', 'Datum', 66, 'd'), c('Od', 'Výjezd', 50, 'h'), c('DO', 'Návrat', 50, 'h'), c('SPZ', 'Vůz', 36), c('SPZZ', 'SPZ', 70), c('Typ_vozidla', 'Typ vozidla', 140), c('Jmeno', 'Řidič', 120), c('Okruh', 'Okruh', 70), c('Poznamka', 'Poznámka', 200, 'w')]),
    work(63, 'RIZID-1.fr3', 'Výkony pro firmu RIZID - I. třída', ['Datum']),
    work(64, 'RIZID-2.fr3', 'Výkony pro firmu RIZID - dle DS - I. třída', ['Datum', 'DSP']),
    lst(65, 'PSjizdnost.fr3', 'Přehled sjízdnosti vozovek', [c('DS', 'DS', 30), c('Zaznam', 'Záznam', 56, 'i')] + SJIZD),
    lst(68, 'PPohotovost_JM.fr3', 'Pohotovost pracovníků - měsíc', POHOT, groups=['OsCislo']),
    lst(69, 'PDispecer_JM.fr3', 'Služby dispečerů - měsíc', [c('DS', 'DS', 40)] + DISP, groups=['OsCislo']),
    lst(72, 'SPZ_DS.fr3', 'Seznam vozidel dle DS', VEH, groups=['DS']),
    lst(73, 'Lidi_DS.fr3', 'Seznam pracovníků dle DS', STAFF, groups=['DS']),
    work(74, 'Vykony-O3-2007.fr3', 'Výkony dle okruhu a data', ['Okruh', 'Datum']),
    work(75, 'Vykony-O4-2007.fr3', 'Výkony dle okruhu a měsíce', ['Okruh', 'Mesic']),
    lst(76, 'Harmonogram.fr3', 'Harmonogram pohotovosti', [c('Datum', 'Datum', 66, 'd'), c('DenT', 'Den', 60), c('DS', 'DS', 30), c('OsCislo', 'Os. č.', 46), c('Jmeno', 'Jméno', 140), c('DSP', 'DSP', 36), c('V1', 'Druh', 36), c('OdP', 'Od', 44, 'h'), c('DoP', 'Do', 44, 'h'), c('Poznamka', 'Poznámka', 200, 'w')], groups=['Tyden']),
    lst(78, 'cwstranky.fr3', 'Seznam webových stránek', [c('Poradi', 'Pořadí', 50, 'i'), c('DS', 'DS', 40), c('Popis', 'Popis', 250, 'w'), c('www', 'Adresa', 330, 'w')]),
    lst(79, 'cOblast.fr3', 'Seznam dispečerských oblastí', [c('Oblast', 'Oblast', 60), c('Oblast_Popis', 'Popis oblasti', 250)]),
    lst(80, 'PNakladka.fr3', 'Přehled nakládky', [c('DS', 'DS', 30)] + NAKL, sums=['Mnozstvi']),
    work(81, 'A-Velbor1.fr3', 'Velbor - výkony při zimní údržbě', ['Datum']),
    work(82, 'A-Velbor0.fr3', 'Velbor - výkony za službu', ['Datum']),
    work(83, 'A-Velbor2.fr3', 'Velbor - výkony při zimní údržbě - I. třída', ['Datum']),
    work(84, 'A-Velbor3.fr3', 'Velbor - popis - výkony při zimní údržbě - I. třída', ['Datum']),
    work(85, 'PVykony.fr3', 'Výjezdy vozidel - výkony', ['Datum']),
    work(86, 'Vykony-V1-2007.fr3', 'Výkony dle data a silnice - I. třída', ['Datum', 'cSilnice']),
    work(87, 'Vykony-V2-2007.fr3', 'Výkony dle silnice a data - I. třída', ['cSilnice', 'Datum']),
    work(88, 'Vykony-V0-2007.fr3', 'Výkony dle data - I. třída', ['Datum']),
    lst(89, 'PDispecer_SE.fr3', 'Služby dispečerů - součty', [c('DS', 'DS', 40)] + DISP + [c('PHod', 'Hodin', 50, 'n', largest=HOURS)], groups=['OsCislo'], sums=['PHod']),
    lst(90, 'PPohotovost_SE.fr3', 'Pohotovost pracovníků - součty', POHOT + [c('PHod', 'Hodin', 50, 'n', largest=HOURS)], groups=['OsCislo'], sums=['PHod']),
]


class Writer:
    """Builds one template: bands top to bottom, objects inside them, every object named for what it shows."""

    def __init__(self, title, landscape):
        self.title = title
        self.landscape = landscape
        self.width_mm = 297 if landscape else 210
        self.width = round((self.width_mm - 2 * MARGIN) * PX_PER_MM, 2)
        self.bands = []
        self.top = 0
        self.names = {}
        self.kinds = {}

    def unique(self, name):
        """The name, or the name with a number when the template has it already."""
        self.names[name] = self.names.get(name, 0) + 1
        return name if self.names[name] == 1 else f'{name}{self.names[name]}'

    def band(self, element, height, objects, **attrs):
        kind = element[4:]
        self.kinds[kind] = self.kinds.get(kind, 0) + 1
        name = self.unique(attrs.pop('Name', None) or f'{kind}{self.kinds[kind]}')
        attributes = ' '.join(f'{k}={quoteattr(str(v))}' for k, v in attrs.items())
        self.bands.append(f'    <{element} Name="{name}" Top="{self.top}" Height="{height}" Width="{self.width}"'
                          + (f' {attributes}' if attributes else '') + '>\n'
                          + ''.join(f'      {o}\n' for o in objects) + f'    </{element}>\n')
        self.top += height + 10
        return name

    def memo(self, name, left, top, width, height, text, size=8, bold=False, align='haLeft', frame=False, fill=None,
             fmt=None, stretch=None, wrap=True):
        attrs = dict(Name=self.unique('memo' + name), Left=round(left, 2), Top=top, Width=round(width, 2),
                     Height=height)
        attrs['Font.Name'] = 'Arial'
        attrs['Font.Height'] = -round(size * 96 / 72)
        attrs['Font.Style'] = 1 if bold else 0
        attrs['HAlign'] = align
        attrs['VAlign'] = 'vaCenter'
        if frame:
            attrs['Frame.Typ'] = 15
        if fill:
            attrs['Color'] = fill
        if fmt:
            attrs['DisplayFormat.FormatStr'], attrs['DisplayFormat.Kind'] = fmt
        if stretch:
            attrs['StretchMode'] = stretch
        if not wrap:
            attrs['WordWrap'] = 'False'
        attrs['Text'] = text
        return '<TfrxMemoView ' + ' '.join(f'{k}={quoteattr(str(v))}' for k, v in attrs.items()) + '/>'

    def xml(self):
        orientation = ' Orientation="poLandscape"' if self.landscape else ''
        return ('<?xml version="1.0" encoding="utf-8"?>\n'
                f'<TfrxReport Version="4.9" ReportOptions.Name={quoteattr(self.title)}>\n'
                f'  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="{MARGIN}" '
                f'RightMargin="{MARGIN}" TopMargin="{MARGIN}" BottomMargin="{MARGIN}"{orientation}>\n'
                + ''.join(self.bands) + '  </TfrxReportPage>\n</TfrxReport>\n')


NUMBER = ('%2.1f', 'fkNumeric')
INTEGER = ('%d', 'fkNumeric')
YESNO = ('Ne,Ano', 'fkBoolean')
GREY = 15790320  # light grey, BGR
PORTRAIT_WIDTH = round((210 - 2 * MARGIN) * PX_PER_MM, 2)


def title_case(field):
    """The part of an object's name a field gives: "km" -> "Km", "cSilnice" -> "CSilnice"."""
    return field[:1].upper() + field[1:]


def head(w, title, caption=True, shift=False):
    """Organisation and title on the first page; organisation, title and page on every page."""
    objects = [w.memo('Organisation', 0, 0, w.width, 22, '[frxDBDataset2."Podnik"]', size=12, bold=True,
                      align='haCenter'),
               w.memo('Title', 0, 24, w.width, 24, title, size=14, bold=True, align='haCenter')]
    height = 52
    if caption:
        objects.append(w.memo('Selection', 0, height, w.width, 16, '[frxDBDataset5."Tisk"]', size=8, align='haCenter'))
        height += 18
    if shift:
        objects.append(w.memo('Shift', 0, height, w.width, 16,
                              'Středisko [frxDBDataset3."DS"] [frxDBDataset3."DS_Popis"], záznam '
                              '[frxDBDataset3."Zaznam"], služba od [frxDBDataset3."ZDne"] [frxDBDataset3."OdHod"] '
                              'do [frxDBDataset3."NDne"] [frxDBDataset3."DoHod"]', size=8, align='haCenter'))
        height += 18
    w.band('TfrxReportTitle', height, objects)
    w.band('TfrxPageHeader', 18, [
        w.memo('PageOrganisation', 0, 0, w.width / 2, 16, '[frxDBDataset2."Podnik"]', size=7),
        w.memo('PageTitle', w.width / 2, 0, w.width / 2, 16, title, size=7, align='haRight')],
        PrintOnFirstPage='False')


def foot(w):
    w.top = max(w.top, 900)
    w.band('TfrxPageFooter', 20, [
        w.memo('PrintedAt', 0, 2, w.width / 2, 16, 'Vytištěno [Date] [Time]', size=7),
        w.memo('PageNumber', w.width / 2, 2, w.width / 2, 16, 'Strana [Page#] z [TotalPages#]', size=7,
               align='haRight')])


def fmt_of(kind):
    return {'n': NUMBER, 'i': INTEGER, 'b': YESNO}.get(kind)


def align_of(kind):
    return 'haRight' if kind in ('n', 'i') else ('haCenter' if kind in ('b', 'd', 'h') else 'haLeft')


def natural(col, size):
    """A column as wide as its largest figure needs at the font size; a date, time or phone number with
    room to spare on both sides."""
    if col['largest']:
        return dict(col, width=max(col['width'], text_width(col['largest'], size)))
    sample = {'d': DATE, 'h': TIME, 'p': PHONE}.get(col['kind'])
    if not sample:
        return col
    return dict(col, width=max(col['width'], text_width(sample, size) + 6))


def fitted(columns, width):
    """Columns across the page width: wrapping texts take all the room left over; without them the texts
    grow by half at most and the table is centred. Texts give up room to a table too wide; figures, dates
    and times keep what they need. Returns the columns and their left edges."""
    total = sum(col['width'] for col in columns)
    spare = width - total
    wrapping = [i for i, col in enumerate(columns) if col['kind'] == 'w']
    chosen = wrapping or [i for i, col in enumerate(columns) if col['kind'] == 't']
    columns = [dict(col) for col in columns]
    if chosen:
        share = sum(columns[i]['width'] for i in chosen)
        factor = (share + spare) / share
        if spare > 0 and not wrapping:
            factor = min(factor, 1.5)
        for i in chosen:
            columns[i]['width'] = round(columns[i]['width'] * factor, 2)
    x = round(max(0, width - sum(col['width'] for col in columns)) / 2, 2)
    lefts = []
    for col in columns:
        lefts.append(x)
        x += col['width']
    return columns, lefts


def landscape_for(columns, size):
    return sum(natural(col, size)['width'] for col in columns) > PORTRAIT_WIDTH


def table(w, columns, source=D1, band_name='MasterData1', size=8, header_text=None, detail=False, part=''):
    """Column headings, the data band and the positions of the columns. Every cell of a row grows with the
    tallest one, so the row keeps its right edge; phone numbers stay on one line."""
    columns, lefts = fitted([natural(col, size) for col in columns], w.width)
    headings = []
    top = 0
    if header_text:
        headings.append(w.memo(part + 'Caption', 0, 0, w.width, 20, header_text, size=10, bold=True))
        top = 22
    for col, left in zip(columns, lefts):
        headings.append(w.memo(f'{part}Heading{title_case(col["name"])}', left, top, col['width'], 30,
                               col['heading'], size=size, bold=True, align='haCenter', frame=True, fill=GREY))
    w.band('TfrxHeader', top + 30, headings, Name=f'{part}Header1', ReprintOnNewPage='True')
    cells = [w.memo(part + title_case(col['name']), left, 0, col['width'], 16, cell_text(col, source), size=size,
                    align=align_of(col['kind']), frame=True, fmt=fmt_of(col['kind']), stretch='smMaxHeight',
                    wrap=col['kind'] != 'p')
             for col, left in zip(columns, lefts)]
    element = 'TfrxDetailData' if detail else 'TfrxMasterData'
    w.band(element, 16, cells, Name=band_name, DataSet=source, DataSetName=source, Stretched='True')
    return columns, lefts


def totals(w, columns, lefts, sums, label, band_name, element, size=8, bold=True, part='Total'):
    """A line of sums under the columns they sum, the label left of the first sum. The figures are in
    regular weight, as the columns are sized for them; a bold label marks a subtotal or the total."""
    objects = []
    first_sum = min([i for i, col in enumerate(columns) if col['field'] in sums] or [len(columns)])
    label_right = lefts[first_sum] if first_sum < len(columns) else w.width
    objects.append(w.memo(part + 'Label', lefts[0], 0, label_right - lefts[0], 18, label, size=size, bold=bold))
    for col, left in zip(columns, lefts):
        if col['field'] in sums:
            objects.append(w.memo(f'Sum{title_case(col["name"])}{part}', left, 0, col['width'], 18,
                                  f'[SUM({summed(col)},{band_name})]', size=size,
                                  align='haRight', frame=True, fill=GREY if bold else None, fmt=NUMBER))
    w.band(element, 18, objects)


def group_header(w, g, visible=True):
    objects = [w.memo('Group' + title_case(g), 0, 2, w.width, 18, f'{GROUP[g]}: {GROUP_TEXT[g]}', size=9,
                      bold=True)] if visible else []
    w.band('TfrxGroupHeader', 20 if visible else 0, objects, Name=f'GroupHeader{title_case(g)}',
           Condition=f'<frxDBDataset1."{g}">')


def standard(r):
    if r.get('totals_only'):
        return totals_report(r)
    columns = r['cols']
    size = 7 if len(columns) > 12 else 8
    w = Writer(r['title'], landscape_for(columns, size))
    head(w, r['title'], shift=r.get('shift', False))
    for g in r['groups']:
        group_header(w, g)
    cols, lefts = table(w, columns, size=size)
    for g in reversed(r['groups']):
        if r['sums']:
            totals(w, cols, lefts, r['sums'], f'Celkem {GROUP[g].lower()} {GROUP_TEXT[g]}', 'MasterData1',
                   'TfrxGroupFooter', size=size, part=title_case(g))
        else:
            w.band('TfrxGroupFooter', 18, [w.memo('Count' + title_case(g), 0, 0, w.width, 18,
                                                  f'Počet záznamů - {GROUP[g].lower()}: [COUNT(MasterData1)]',
                                                  size=8, bold=True)])
    if r['sums']:
        totals(w, cols, lefts, r['sums'], 'Celkem', 'MasterData1', 'TfrxFooter', size=size)
    if r.get('count', True):
        w.band('TfrxReportSummary', 20, [w.memo('RecordCount', 0, 2, w.width, 18,
                                                'Počet záznamů: [COUNT(MasterData1)]', size=8)])
    foot(w)
    return w.xml()


def totals_report(r):
    """One line of sums per innermost group, a subtotal per outer group and the grand total; the rows
    themselves print nothing."""
    groups = r['groups']
    caption = ', '.join(GROUP[g] for g in groups)
    columns = [c('Group', caption, 160)] + r['cols']
    size = 7 if len(columns) > 12 else 8
    w = Writer(r['title'], landscape_for(columns, size))
    head(w, r['title'])
    for g in groups:
        group_header(w, g, visible=g != groups[-1])
    cols, lefts = fitted([natural(col, size) for col in columns], w.width)
    w.band('TfrxHeader', 30, [w.memo('Heading' + title_case(col['field']), left, 0, col['width'], 30, col['heading'],
                                     size=size, bold=True, align='haCenter', frame=True, fill=GREY)
                              for col, left in zip(cols, lefts)], ReprintOnNewPage='True')
    w.band('TfrxMasterData', 0, [], Name='MasterData1', DataSet=D1, DataSetName=D1)
    inner = groups[-1]
    totals(w, cols, lefts, r['sums'], f'{GROUP[inner]} {GROUP_TEXT[inner]}', 'MasterData1', 'TfrxGroupFooter',
           size=size, bold=False, part=title_case(inner))
    for g in reversed(groups[:-1]):
        totals(w, cols, lefts, r['sums'], f'Celkem {GROUP[g].lower()} {GROUP_TEXT[g]}', 'MasterData1',
               'TfrxGroupFooter', size=size, part=title_case(g))
    totals(w, cols, lefts, r['sums'], 'Celkem', 'MasterData1', 'TfrxFooter', size=size)
    w.band('TfrxReportSummary', 20, [w.memo('RecordCount', 0, 2, w.width, 18, 'Počet záznamů: [COUNT(MasterData1)]',
                                            size=8)])
    foot(w)
    return w.xml()


# Report 30 puts the next three templates one after another: all of them landscape, with the same fonts.
def shift_sheet():
    """Report 4 and the first part of report 30: the current shift and its dispatchers."""
    title = 'Deník zimní údržby - hlavička'
    w = Writer(title, True)
    head(w, title, shift=False)
    s = 'frxDBDataset3'
    w.band('TfrxMasterData', 100, [
        w.memo('Centre', 0, 0, w.width, 20, f'Středisko [{s}."DS"] [{s}."DS_Popis"] - záznam [{s}."Zaznam"]', size=11,
               bold=True),
        w.memo('Period', 0, 22, w.width, 18, f'Služba od [{s}."ZDne"] [{s}."OdHod"] do [{s}."NDne"] [{s}."DoHod"]',
               size=9),
        w.memo('NightLabel', 0, 44, 120, 18, 'Noc:', size=9, bold=True),
        w.memo('Night', 120, 44, w.width - 120, 18, f'[{s}."Noc"]', size=9, stretch='smActualHeight'),
        w.memo('DayLabel', 0, 66, 120, 18, 'Den:', size=9, bold=True),
        w.memo('Day', 120, 66, w.width - 120, 18, f'[{s}."Den"]', size=9, stretch='smActualHeight'),
    ], Name='MasterData1', DataSet=s, DataSetName=s, Stretched='True')
    d = 'frxDBDataset51'
    columns = [c('Datum', 'Datum', 70, 'd', d), c('OsCislo', 'Os. číslo', 60, 't', d), c('Jmeno', 'Jméno', 200, 't', d),
               c('Od', 'Od', 60, 'h', d), c('Do', 'Do', 60, 'h', d)]
    columns, lefts = fitted([natural(col, 8) for col in columns], 450)
    w.band('TfrxHeader', 52, [w.memo('DispatchersCaption', 0, 0, w.width, 20, 'Dispečeři ve službě', size=10,
                                     bold=True)]
           + [w.memo('DispatcherHeading' + title_case(col['field']), left, 22, col['width'], 30, col['heading'],
                     bold=True, align='haCenter', frame=True, fill=GREY) for col, left in zip(columns, lefts)],
           Name='DispatchersHeader', ReprintOnNewPage='True')
    w.band('TfrxDetailData', 16, [
        w.memo('Dispatcher' + title_case(col['field']), left, 0, col['width'], 16, f'[{d}."{col["field"]}"]',
               align=align_of(col['kind']), frame=True, stretch='smMaxHeight')
        for col, left in zip(columns, lefts)], Name='DetailData1', DataSet=d, DataSetName=d, Stretched='True')
    foot(w)
    return w.xml()


def trips_sheet():
    """Report 13 and the last part of report 30: trips with their work rows under headings of their own."""
    title = 'Výjezdy vozidel'
    w = Writer(title, True)
    head(w, title, shift=True)
    trip = [c('Datum', 'Datum', 66, 'd'), c('Od', 'Výjezd', 50, 'h'), c('DO', 'Návrat', 50, 'h'), c('SPZ', 'Vůz', 40),
            c('SPZZ', 'SPZ', 80), c('Typ_vozidla', 'Typ vozidla', 140), c('Jmeno', 'Řidič', 140), c('Okruh', 'Okruh', 80),
            c('Poznamka', 'Poznámka', 300, 'w')]
    table(w, trip, band_name='MasterData1')
    d = 'frxDBDataset4'
    work_cols = [c('cSilnice', 'Silnice', 50, 't', d), c('Trida', 'Třída', 60, 't', d), c('Mat', 'Mat.', 40, 't', d),
                 c('Tuny', 'Množství t / l', 66, 'n', d), c('Mat2', 'Mat. 2', 44, 't', d),
                 c('Tuny2', 'Množství 2 t / l', 66, 'n', d), c('km', 'Posyp km', 60, 'n', d),
                 c('PoPl', 'Pos+Pluž km', 60, 'n', d), c('PluzeniKM', 'Plužení km', 60, 'n', d),
                 c('Prejezd', 'Přejezd km', 60, 'n', d), c('JineKM', 'Kontrola km', 60, 'n', d),
                 c('Ujeto', 'Ujeto km', 64, 'n', d)]
    indent = 40
    headings, cells, x = [], [], indent
    for col in work_cols:
        field = title_case(col['field'])
        headings.append(w.memo('WorkHeading' + field, x, 0, col['width'], 26, col['heading'], bold=True,
                               align='haCenter', frame=True, fill=GREY))
        cells.append(w.memo('Work' + field, x, 0, col['width'], 16, f'[{d}."{col["field"]}"]',
                            align=align_of(col['kind']), frame=True, fmt=fmt_of(col['kind']), stretch='smMaxHeight'))
        x += col['width']
    w.band('TfrxHeader', 26, headings, Name='WorkHeader', ReprintOnNewPage='True')
    w.band('TfrxDetailData', 16, cells, Name='DetailData1', DataSet=d, DataSetName=d, Stretched='True')
    foot(w)
    return w.xml()


def komplet():
    """The middle part of report 30: everything else the shift recorded, each table under its headings."""
    title = 'Deník zimní údržby - průběh služby'
    w = Writer(title, True)
    head(w, title, shift=True)
    sections = [('frxDBDataset57', 'Pocasi', 'Hlášení stavu počasí', POCASI),
                ('frxDBDataset55', 'Prubeh', 'Průběh služby', PRUBEH),
                ('frxDBDataset56', 'Pohotovost', 'Pohotovost pracovníků', POHOT),
                ('frxDBDataset53', 'Sjizdnost', 'Sjízdnost vozovek', SJIZD),
                ('frxDBDataset52', 'ExDispeceri', 'Externí dispečeři', EXDISP)]
    for i, (source, part, caption, columns) in enumerate(sections, 1):
        table(w, [dict(col, source=source) for col in columns], source=source, band_name=f'MasterData{i}',
              header_text=caption, part=part)
    foot(w)
    return w.xml()


def main(folder=HERE):
    written = {}
    for r in REPORTS:
        written[r['file']] = standard(r)
    written['Denik-Hl-2.fr3'] = shift_sheet()
    written['Vyjezdy-HL.fr3'] = trips_sheet()
    written['Komplet.fr3'] = komplet()
    for name, text in sorted(written.items()):
        with open(os.path.join(folder, name), 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)
    print(f'{len(written)} templates written to {folder}')


if __name__ == '__main__':
    main(*sys.argv[1:2])

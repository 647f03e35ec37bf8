/*
 * Holds the fixed list of numbered reports the program can print, built once on first use. Each
 * entry ties a report number to a template file, the data-module dataset bound as the main data,
 * an optional second dataset, a row limit, the printed title, whether a diary keeps the shift's
 * rows, and an ORDER BY text for report queries. Four local helpers build the kinds of entry:
 * plain lists, shift diaries, work summaries over TiskVVQuery and loading summaries over
 * Nakl2Query. find looks a number up in entries(), and compositeTemplates names the parts that
 * report 30 chains together.
 */
#include "reportcatalogue.h"

#include <QStringList>

namespace reports {

namespace {

using Limit = ReportEntry::Limit;

// The shared order for the work reports that sort only by year, month and day; several work
// entries pass this one string instead of spelling it out.
const QString byDay = QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den");

// The base builder every other helper starts from: no second dataset, no limit, no order, and not
// tied to the current shift. The char pointers are read as UTF-8 so the Czech titles keep their
// diacritics, and passing "" gives empty strings, as report 30 does.
ReportEntry list(int n, const char *file, const char *data, const char *title)
{
    // The aggregate must follow ReportEntry's member order: number, templateFile, mainData,
    // secondData, limit, title, ofCurrentShift, order.
    return ReportEntry{n, QString::fromUtf8(file), QString::fromUtf8(data), {}, Limit::None, QString::fromUtf8(title),
                       false, {}};
}

// With Limit::CurrentShift the runner narrows frxDBDataset3 to its current row, and with
// Limit::CurrentRow it narrows the main data instead; the default leaves both on all rows.
ReportEntry diary(int n, const char *file, const char *data, const char *title, Limit limit = Limit::None)
{
    ReportEntry e = list(n, file, data, title);
    e.limit = limit;
    // When this is set, the command's table narrowing keeps the diary table attached to its master
    // dataset instead of detaching it to print the whole table.
    e.ofCurrentShift = true;
    return e;
}

// Every work report reads TiskVVQuery. The order is taken as a QString so byDay can be shared, and
// when the command fills the query it replaces the query's own WHERE and ORDER lines.
ReportEntry work(int n, const char *file, const char *title, const QString &order)
{
    ReportEntry e = list(n, file, "TiskVVQuery", title);
    e.order = order;
    return e;
}

// Same as work, but over Nakl2Query, with the order given as a UTF-8 literal.
ReportEntry loading(int n, const char *file, const char *title, const char *order)
{
    ReportEntry e = list(n, file, "Nakl2Query", title);
    e.order = QString::fromUtf8(order);
    return e;
}

} // namespace

// The function-local static is initialised once, on the first call, and that initialisation is
// thread-safe under C++11. The reference it returns stays valid for the rest of the program.
const QList<ReportEntry> &ReportCatalogue::entries()
{
    static const QList<ReportEntry> all = [] {
        // Report 13 is the only entry with a second dataset: the trips go in frxDBDataset1 and
        // their work rows (VykonyTable) in frxDBDataset4.
        ReportEntry trips = diary(13, "Vyjezdy-HL.fr3", "VyjezdyTable", "Výjezdy vozidel");
        trips.secondData = QStringLiteral("VykonyTable");
        // Report 30 has no template and no data of its own. The runner recognises it by its number
        // and prepares compositeTemplates instead, so this entry supplies only its title and its
        // presence in the catalogue; the command skips binding because mainData is empty.
        ReportEntry whole = diary(30, "", "", "Deník zimní údržby - celá služba", Limit::CurrentShift);
        // The entries are listed in ascending number. Any number left out, for example 12, 14 or
        // 15, is unknown to find, and the runner reports it as not in the catalogue.
        return QList<ReportEntry>{
            list(1, "OS.fr3", "OSTable", "Seznam cestmistrovství"),
            list(2, "DS.fr3", "DSTable", "Seznam dispečerských středisek"),
            list(3, "Material.fr3", "MaterialTable", "Seznam materiálů"),
            diary(4, "Denik-Hl-2.fr3", "DispTable", "Deník zimní údržby - hlavička", Limit::CurrentShift),
            diary(5, "Prubeh.fr3", "PrubehTable", "Průběh služby"),
            diary(6, "Pocasi.fr3", "PocasiTable", "Hlášení stavu počasí"),
            list(7, "CD.fr3", "CDTable", "Seznam dodavatelů"),
            list(8, "MNakl.fr3", "MNaklTable", "Seznam míst nakládky"),
            list(9, "CPrubeh.fr3", "CPrubehTable", "Číselník událostí průběhu služby"),
            list(10, "SPZ.fr3", "SPZTable", "Seznam vozidel"),
            list(11, "Lidi.fr3", "LidiTable", "Seznam pracovníků"),
            trips,
            diary(16, "Pohotovost.fr3", "PohotTable", "Pohotovost pracovníků"),
            diary(17, "Nakladka.fr3", "NakladkaTable", "Nakládka materiálu"),
            diary(18, "Dilny.fr3", "DilnyTable", "Výkony dílen"),
            work(19, "Vykony-V4-2007.fr3", "Výkony celkem - měsíc, třída",
                 QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic, Vykony.TridaC")),
            work(20, "Vykony-V3-2007.fr3", "Výkony celkem - měsíc",
                 QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den, Vykony.TridaC")),
            work(23, "Vykony-V5-2007.fr3", "Výkony - datum", QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic, Vyjezdy.Den")),
            work(24, "Vykony-V6-2007.fr3", "Výkony - datum, třída",
                 QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den, Vykony.TridaC")),
            work(25, "Vykony-O1-2007.fr3", "Výkony dle data a okruhu",
                 QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den, Vyjezdy.Okruh")),
            work(26, "Vykony-O2-2007.fr3", "Výkony dle měsíce a okruhu",
                 QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic, Vyjezdy.Okruh")),
            diary(27, "Sjizdnost.fr3", "SjizdnostTable", "Sjízdnost vozovek"),
            diary(28, "Upozorneni.fr3", "PoznamkaTable", "Upozornění", Limit::CurrentRow),
            whole,
            work(31, "Vykony-V8-2007.fr3", "Výkony - datum, DS, třída",
                 QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den,Vyjezdy.DSP, Vykony.TridaC")),
            work(32, "Vykony-V7-2007.fr3", "Výkony - datum, DS",
                 QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den,Vyjezdy.DSP")),
            loading(33, "N2-Nakladka.fr3", "Nakládka celkem", "ORDER BY DATUM"),
            loading(34, "N4-Nakladka.fr3", "Nakládka dle dnů", "ORDER BY DATUM"),
            loading(35, "N3-Nakladka.fr3", "Nakládka dle místa nakládky", "ORDER BY SK,Datum"),
            loading(36, "N1-Nakladka.fr3", "Nakládka dle odběratele", "ORDER BY ODB,DATUM"),
            list(41, "Okruhy.fr3", "OkruhyTable", "Seznam okruhů"),
            list(43, "Oblacno.fr3", "OblacnoTable", "Číselník oblačnosti"),
            list(44, "Srazky_DR.fr3", "SrazkyDRTable", "Číselník druhů srážek"),
            list(45, "Srazky_CH.fr3", "SrazkyCHTable", "Číselník charakteru srážek"),
            list(46, "Srazky_IN.fr3", "SrazkyINTable", "Číselník intenzity srážek"),
            list(47, "Vitr_RY.fr3", "Vitr_RYTable", "Číselník rychlosti větru"),
            list(48, "Vitr_SM.fr3", "Vitr_smerTable", "Číselník směru větru"),
            list(50, "COdber.fr3", "OdberTable", "Seznam odběratelů materiálu"),
            work(51, "RSD-1.fr3", "Výkony pro ŘSD - I. třída - datum, silnice",
                 QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den,Vykony.cSilnice")),
            work(53, "RSD-2.fr3", "Výkony pro ŘSD - I. třída - silnice, datum",
                 QStringLiteral("ORDER BY  Vykony.cSilnice,Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den")),
            list(54, "CSilnic.fr3", "CSilnicTable", "Seznam silnic I. třídy"),
            list(55, "PDispecer.fr3", "DispTable", "Přehled služeb dispečerů"),
            list(56, "PExDispecer.fr3", "ExDispTable", "Přehled služeb externích dispečerů"),
            list(57, "PPohotovost.fr3", "PohotTable", "Přehled pohotovosti"),
            list(58, "PPrubeh.fr3", "PrubehTable", "Přehled průběhu služby"),
            list(59, "PDilny.fr3", "DilnyTable", "Přehled výkonů dílen"),
            list(60, "PPocasi.fr3", "PocasiTable", "Přehled hlášení počasí"),
            list(61, "PVyjezdy.fr3", "VyjezdyTable", "Přehled výjezdů vozidel"),
            work(63, "RIZID-1.fr3", "Výkony pro firmu RIZID - I. třída", byDay),
            work(64, "RIZID-2.fr3", "Výkony pro firmu RIZID - dle DS - I. třída",
                 QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den,Vyjezdy.DSP")),
            list(65, "PSjizdnost.fr3", "SjizdnostTable", "Přehled sjízdnosti vozovek"),
            list(68, "PPohotovost_JM.fr3", "PohotTable", "Pohotovost pracovníků - měsíc"),
            list(69, "PDispecer_JM.fr3", "DispTable", "Služby dispečerů - měsíc"),
            list(72, "SPZ_DS.fr3", "SPZTable", "Seznam vozidel dle DS"),
            list(73, "Lidi_DS.fr3", "LidiTable", "Seznam pracovníků dle DS"),
            work(74, "Vykony-O3-2007.fr3", "Výkony dle okruhu a data",
                 QStringLiteral("ORDER BY  Vyjezdy.Okruh,Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den ")),
            work(75, "Vykony-O4-2007.fr3", "Výkony dle okruhu a měsíce",
                 QStringLiteral("ORDER BY  Vyjezdy.Okruh,Vyjezdy.Rok,Vyjezdy.Mesic")),
            list(76, "Harmonogram.fr3", "PohotHTable", "Harmonogram pohotovosti"),
            list(77, "Harmonogram.fr3", "PohotHTable", "Harmonogram pohotovosti"),
            list(78, "cwstranky.fr3", "InternetTable", "Seznam webových stránek"),
            list(79, "cOblast.fr3", "OblastTable", "Seznam dispečerských oblastí"),
            list(80, "PNakladka.fr3", "NakladkaTable", "Přehled nakládky"),
            work(81, "A-Velbor1.fr3", "Velbor - výkony při zimní údržbě", byDay),
            work(82, "A-Velbor0.fr3", "Velbor - výkony za službu", byDay),
            work(83, "A-Velbor2.fr3", "Velbor - výkony při zimní údržbě - I. třída", byDay),
            work(84, "A-Velbor3.fr3", "Velbor - popis - výkony při zimní údržbě - I. třída", byDay),
            work(85, "PVykony.fr3", "Výjezdy vozidel - výkony", byDay),
            work(86, "Vykony-V1-2007.fr3", "Výkony dle data a silnice - I. třída",
                 QStringLiteral("ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den, Vykony.CSilnice")),
            work(87, "Vykony-V2-2007.fr3", "Výkony dle silnice a data - I. třída",
                 QStringLiteral("ORDER BY   Vykony.CSilnice,Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den")),
            work(88, "Vykony-V0-2007.fr3", "Výkony dle data - I. třída",
                 QStringLiteral("ORDER BY   Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den")),
            list(89, "PDispecer_SE.fr3", "DispTable", "Služby dispečerů - součty"),
            list(90, "PPohotovost_SE.fr3", "PohotTable", "Pohotovost pracovníků - součty"),
        };
    }();
    return all;
}

// Scans entries() linearly and returns a copy of the first entry with that number, or nullopt for
// any number not listed, including zero and negative numbers. For example, find(30) returns the
// composite entry, whose templateFile is empty.
std::optional<ReportEntry> ReportCatalogue::find(int number)
{
    for (const ReportEntry &e : entries())
        if (e.number == number)
            return e;
    return std::nullopt;
}

// The order matters: the runner prepares the parts by index and rebinds the trips and work rows
// only before part 2, so moving Vyjezdy-HL.fr3 would give its data to another part.
QStringList ReportCatalogue::compositeTemplates()
{
    return {QStringLiteral("Denik-Hl-2.fr3"), QStringLiteral("Komplet.fr3"), QStringLiteral("Vyjezdy-HL.fr3")};
}

} // namespace reports

/*
 * Defines the main window's menus and tool buttons as static data. Each entry pairs a caption with
 * a Command and, where one is needed, an argument such as a code-list table, an overview letter or
 * a printout code. The lists are built once, on the first call, and returned by reference, so
 * callers may keep the references. Entries with Command::None are headings, the toolbar gap or
 * items without an action, and some entries carry the Hidden flag.
 */
#include "commandmap.h"

namespace shell {

using namespace Qt::Literals::StringLiterals;

namespace {

// Menu items get an empty hint; arg defaults to empty and flags to Plain.
CommandItem item(const QString &caption, Command command, const QString &arg = {}, int flags = CommandItem::Plain)
{
    return CommandItem{caption, {}, command, arg, flags};
}

QList<CommandItem> printItems()
{
    // Each printout is a caption, the code passed as the Print argument, and its flags, where 0
    // equals Plain; an empty code marks a printout with no action.
    const struct {
        const char *caption;
        const char *code;
        int flags;
    } prints[] = {
        {"P1 - Výjezdy vozidel", "P1V", CommandItem::Hidden},
        {"D2- Velbor - výkony při zimní údržbě - I.třída", "D2", 0},
        {"D3 - Velbor - popis - výkony při zimní údržbě - I.třída", "D3", 0},
        {"R1 - Výkony pro ŘSD I.třída - Datum-Silnice", "R1", 0},
        {"R2 - Vykony pro ŘSD I.Třída - Silnice-Datum", "R2", 0},
        {"C0 - popis položek pro firmu RIZID - I.třída", "", CommandItem::Hidden},
        {"C1 - Výkony pro firmu RIZID - I.třída", "C1", 0},
        {"C2 - Vyýkony pro firmu RIZID - dle DS - I. třída", "C2", 0},
        {"V0 - Tisk výkonů dle data - I. třída", "V0", 0},
        {"V1 - Tisk výkonů dle datum, silnice - I. třída", "V1", 0},
        {"V2 - Tisk výkonů dle silnice, datum - I. třída", "V2", 0},
        {"V3 - Tisk výkonů celkem - měsíc", "V3", 0},
        {"V4 - Tisk výkonů celkem - měsíc, třída", "V4", 0},
        {"V5 - Tisk výkonů - datum", "V5", 0},
        {"V6 - Tisk výkonů - datum, třída", "V6", 0},
        {"V7 - Tisk výkonů - Datum, DS", "V7", 0},
        {"V8 - Tisk výkonů  - datum,  DS,  třída ", "V8", 0},
        {"O1 - Tisk výkonů dle datum, okruh", "O1", 0},
        {"O1 - Tisk výkonů dle datum, okruh - I.třída", "O1I", 0},
        {"O2 - Tisk výkonů dle měsíc, okruh ", "O2", 0},
        {"O2 - Tisk výkonů dle měsíc, okruh - I.třída", "O2I", 0},
        {"O3 - Tisk výkonů dle  okruh, datum ", "O3", 0},
        {"O3 - Tisk výkonů dle okruh, datum - I.třída", "O3I", 0},
        {"O4 - Tisk výkonů dle okruhu, měsíc", "O4", 0},
        {"O4 - Tisk výkonů dle okruh, měsíc - I.třída", "O4I", 0},
        {"N1 - Tisk nakládky dle odběratele", "N1", 0},
        {"N2 - Tisk nakládky - celkem", "N2", 0},
        {"N3 - Tisk nakládky dle místa ", "N3", 0},
        {"N4 - Tisk nakládky - dle dnů", "N4", 0},
        {"P1 - Tisk pohotovosti pracovníků", "P1", 0},
        {"P2 - Tisk dispečerských služeb", "P2", 0},
        {"D1 - Tisk výkonů dílen", "", CommandItem::Hidden},
    };
    QList<CommandItem> out;
    for (const auto &p : prints) {
        const QString code = QString::fromUtf8(p.code);
        // For example "D1 - Tisk výkonů dílen" has an empty code, so it becomes Command::None with
        // Hidden, while "N2 - Tisk nakládky - celkem" becomes Command::Print with arg "N2". Some
        // captions share a prefix, such as the two O1 entries, and only their codes O1 and O1I
        // tell them apart.
        out << item(QString::fromUtf8(p.caption), code.isEmpty() ? Command::None : Command::Print, code, p.flags);
    }
    return out;
}

} // namespace

// The "Výkony" button uses Command::Overview with "6", the same command and argument as menu
// overview 6, so both lead to the same action. The entry with empty caption, hint and command
// stands where the bar has its gap.
const QList<CommandItem> &toolButtons()
{
    // Short captions under the icons, so that the whole bar fits 1024 pixels;
    // the hints say it in full.
    static const QList<CommandItem> buttons{
        {u"Hesla"_s, u"Seznam hesel - administrátor"_s, Command::Users},
        {u"Přístupy"_s, u"Přehled uživatelských přístupů"_s, Command::LoginOverview},
        {u"Deník"_s, u"Deník zimní údržby"_s, Command::Diary},
        {u"Technika"_s, u"Číselník techniky - SPZ"_s, Command::VehicleList},
        {u"Lidé ZÚ"_s, u"Číselník lidí ZÚ"_s, Command::StaffList},
        {u"Kontrola"_s, u"Kontrola výkonů vozidel"_s, Command::DataChecks},
        {u"Výkony"_s, u"Výkony vozidel"_s, Command::Overview, u"6"_s},
        {u"Materiál"_s, u"Přehled spotřeby materiálu"_s, Command::MaterialDashboard},
        {u"Pohotovosti"_s, u"Harmonogram pohotovostí"_s, Command::Standby},
        {{}, {}, Command::None},
        {u"Firma"_s, u"Údaje vlastní firmy"_s, Command::Organisation},
        {u"Nápověda"_s, u"Nápověda"_s, Command::Help},
    };
    // A function-local static is initialised once, on the first call, and lives until the program
    // ends, so the returned reference stays valid.
    return buttons;
}

// Menus come in display order. A MenuDef with an empty item list acts through its own command, as
// Plan and Konec do, while the "------" entry has neither items nor a command.
const QList<MenuDef> &menus()
{
    // The underscore captions carry Command::None and head the dispatcher group and the global
    // group of the first menu; the leading spaces indent the items below them, and & marks the
    // mnemonic letter. Several commands appear in more than one menu, such as Users and
    // LoginOverview under both Servis and the toolbar.
    static const QList<MenuDef> all{
        {u"Čí&selníky"_s,
         u"Číselníky - pomocné soubory"_s,
         {
             item(u"______________ Dispečerské _____________"_s, Command::None),
             item(u"  Číselník techniky     &SPZ"_s, Command::VehicleList),
             item(u"  Číselník &pracovníků zimní údržby - OsCislo"_s, Command::StaffList),
             item(u"  Číselník dispečerů &zimní údržby"_s, Command::DispatcherList),
             item(u"_______________ Globální _______________"_s, Command::None),
             item(u"  Číselník cestmistrovských středisek &OS "_s, Command::CodeList, u"OS"_s),
             item(u"  Číselník dodavatelských organizací &CD"_s, Command::CodeList, u"CD"_s),
             item(u"  Číselník dispečerských středisek     &DS"_s, Command::CodeList, u"DS"_s),
             item(u"  Číselník dispečerských oblastí OB"_s, Command::CodeList, u"OB"_s),
             item(u"  Číselník &okruhů"_s, Command::CodeList, u"Okruhy"_s),
             item(u"  Číselník silnic I.třídy - ŘSD"_s, Command::CodeList, u"CSilnic"_s),
             item(u"  Číselník posypových &materiálů"_s, Command::CodeList, u"Material"_s),
             item(u"  Číselník míst &nakládky materiálů"_s, Command::CodeList, u"MNAKL"_s),
             item(u"  Číselník odběratelů materiálu"_s, Command::CodeList, u"Odber"_s),
             item(u"  Číselník stavů počasí"_s, Command::CodeList, u"Pocasi"_s),
             item(u"  Číselník průběhů služby"_s, Command::CodeList, u"CPrubeh"_s),
             item(u"  Číselník časů pohotovostí"_s, Command::CodeList, u"CPohot"_s),
             item(u"  Webové stránky - internet"_s, Command::CodeList, u"Internet"_s),
             item(u"  Základní nastavení &programu"_s, Command::Settings),
             item(u"  Podnik - registrace"_s, Command::OrganisationReread),
         }},
        {u"&Deník "_s,
         u"Deník zimní údržby"_s,
         {
             item(u"&Deník zimní údržby - vstup"_s, Command::Diary),
             item(u"Harmonogram pohotovostí"_s, Command::Standby),
             item(u" Kontrola dat - výkonů"_s, Command::DataChecks),
             item(u"Minulé roky"_s, Command::None),
             item(u"Změna  DS pro  Kod 1,2,4"_s, Command::ChangeDS),
             item(u"Servis dat - admin"_s, Command::ServiceTools),
         }},
        {u"&Import"_s, {}, {item(u"Export ADO"_s, Command::ExportADO)}},
        {u"Přehledy"_s,
         {},
         {
             item(u"  1.  &Místní dispečerské služby"_s, Command::Overview, u"1"_s),
             item(u"  2.  &Externí dispečerské služby"_s, Command::Overview, u"2"_s),
             item(u"  3.  &Pohotovost pracovníků"_s, Command::Overview, u"3"_s),
             item(u"  4.  &Interní zápisy stavů počasí"_s, Command::Overview, u"4"_s),
             item(u"  5.  &Výjezdy vozidel"_s, Command::Overview, u"5"_s),
             item(u"  6.  Výkony vozidel "_s, Command::Overview, u"6"_s),
             item(u"  7.  Výkony vozidel I. třída"_s, Command::Overview, u"7"_s),
             item(u"  8.  Výkony vozidel II.-III. třída"_s, Command::Overview, u"8"_s),
             item(u"  9.  Průběh &služeb - události"_s, Command::Overview, u"9"_s),
             item(u"  S.  S&jízdnost silnic"_s, Command::Overview, u"S"_s),
             item(u"  N.  &Nakládka materiálu"_s, Command::Overview, u"N"_s),
             item(u"  D. Výkony &dílen"_s, Command::Overview, u"D"_s),
             item(u"  K.  Kontrola výkonů vozidel"_s, Command::DataChecks),
             item(u"  M.  Přehled spotřeby materiálu"_s, Command::MaterialDashboard),
         }},
        {u"------"_s, {}, {}, Command::None},
        {u"&Tisky"_s, u"Příslušenství"_s, printItems()},
        {u"&Plán"_s, {}, {}, Command::Plan},
        {u"&Nápověda"_s,
         {},
         {
             item(u"&Nápověda"_s, Command::Help),
             item(u"&Rejstřík"_s, Command::Register),
             item(u"&O aplikaci"_s, Command::About),
             item(u"O &autorovi"_s, Command::Author),
         }},
        {u"&Archivace/Obnova"_s, u"Archivace dat"_s, {item(u"&Archivace a obnova"_s, Command::Archive)}},
        {u"Ser&vis"_s,
         u"Servis"_s,
         {
             item(u"Indexace souborů"_s, Command::None, {}, CommandItem::Hidden),
             item(u"Síťová nastavení"_s, Command::None),
             item(u"Registrační údaje"_s, Command::OrganisationReread),
             item(u"Import dat z minulého roku"_s, Command::YearTransfer),
             item(u"Systémové informace"_s, Command::None),
             item(u"Mazání datových souborů."_s, Command::DeleteData),
             item(u"&Nastavení  uživatelů - hesla"_s, Command::Users),
             item(u"Změna hesla uživatele"_s, Command::PasswordChange),
             item(u"&Přehled uživatelských přístupů"_s, Command::LoginOverview),
         }},
        {u"&Konec"_s, u"Konec  programu"_s, {}, Command::Close},
    };
    // The Tisky menu was filled from printItems once, when this static was first built.
    return all;
}

} // namespace shell

/*
 * Builds the table of code-list declarations that the main window's menu opens. Small helpers
 * produce column specs, some of which depend on the user's level read from the data module. make
 * fills a declaration's identity, perCentre adds the settings shared by the lists split per
 * dispatch centre, and staff, dispatchers and vehicles refine those further. declarations()
 * assembles the whole list, all() builds it once on first use, and find() looks a declaration up
 * by its key.
 */
#include "codelistdecl.h"

#include "datastore/datamodule.h"

namespace codelists {

using namespace Qt::Literals::StringLiterals;
using datastore::SQLDM1;
using widgets::ColumnSpec;
using Print = CodeListDecl::Print;

namespace {

// A text column whose caption defaults to empty.
ColumnSpec text(const QString &field, const QString &caption = {})
{
    return ColumnSpec::text(field, caption);
}

// The dispatch centre chosen from the centres, showing code and seat; a
// level "3" user writes only the own centre and cannot change it.
ColumnSpec centre(const SQLDM1 &dm)
{
    widgets::PickListSpec list;
    list.source = dm.DSTable;
    list.keyField = u"DS"_s;
    list.shownFields = {u"DS"_s, u"Sidlo"_s};
    ColumnSpec column = ColumnSpec::lookup(u"DS"_s, {}, list);
    // The level is read each time the columns are built, and CodeListForm builds them when a
    // window opens, so the read-only state follows the user logged in at that moment.
    column.readOnly = dm.levelIs("3");
    return column;
}

// The centre's seat beside its code, read-only like the code for level "3".
ColumnSpec centreName(const SQLDM1 &dm, const QString &field)
{
    ColumnSpec column = text(field);
    column.readOnly = dm.levelIs("3");
    return column;
}

// The owner chosen from the centres and suppliers: the pair SUS and CV is
// stored, the owner's seat shown.
ColumnSpec owner(const SQLDM1 &dm)
{
    widgets::PickListSpec list;
    list.source = dm.VVQuery;
    // The key and the stored fields are the same semicolon-separated pair, so picking an owner
    // writes both SUS and CV into the row, while the Vlastnik column shows the picked row's Sidlo.
    list.keyField = u"SUS;CV"_s;
    list.storeFields = u"SUS;CV"_s;
    list.displayField = u"Sidlo"_s;
    list.shownFields = {u"Sidlo"_s, u"CV"_s};
    return ColumnSpec::lookup(u"Vlastnik"_s, u"Vlastník"_s, list);
}

QList<ColumnSpec> areas()
{
    // Oblast is captioned "OB". These two field names are the ones CodeListOpening hides for level
    // "3" users.
    return {text(u"Oblast"_s, u"OB"_s), text(u"Oblast_Popis"_s, u"Název oblasti"_s)};
}

QList<ColumnSpec> staffColumns(const SQLDM1 &dm)
{
    // Two hidden fields, ID and AK, come after the area columns, so they are the last columns of
    // the staff list.
    return QList<ColumnSpec>{text(u"OSCISLO"_s),
                             text(u"Jmeno"_s),
                             centre(dm),
                             centreName(dm, u"DS_POPIS"_s),
                             ColumnSpec::checkBox(u"Disp"_s),
                             ColumnSpec::checkBox(u"SUS"_s),
                             text(u"CV"_s),
                             owner(dm),
                             text(u"Telefon"_s),
                             text(u"Poznamka"_s)}
        + areas() + QList<ColumnSpec>{ColumnSpec::hiddenField(u"ID"_s), ColumnSpec::hiddenField(u"AK"_s)};
}

QList<ColumnSpec> vehicleColumns(const SQLDM1 &dm)
{
    // The count footer sits under SPZ, the first column. It becomes visible only because
    // vehicles() sets countFooter, which CodeListForm passes to setFooterVisible.
    return QList<ColumnSpec>{text(u"SPZ"_s).withFooter(widgets::SummaryKind::Count, u"Počet: ###0"_s),
                             text(u"SPZZ"_s),
                             text(u"Typ_Vozidla"_s),
                             centre(dm),
                             centreName(dm, u"DS_Popis"_s),
                             ColumnSpec::checkBox(u"SUS"_s, u"SÚS"_s),
                             text(u"CV"_s),
                             owner(dm),
                             text(u"Poznamka"_s, u"Poznámka"_s)}
        + areas()
        + QList<ColumnSpec>{ColumnSpec::checkBox(u"Osobni"_s, u"Osobní"_s), ColumnSpec::hiddenField(u"Ak"_s),
                            ColumnSpec::hiddenField(u"ID"_s)};
}

// One caption-less text column per field, in the given order; an empty field list gives no
// columns.
QList<ColumnSpec> plain(const QStringList &fields)
{
    QList<ColumnSpec> columns;
    for (const QString &field : fields)
        columns << text(field);
    return columns;
}

// Only the identity fields are set here. Every other field keeps its default from the struct:
// opening on the first row, clearing CiselnikZmena, minimizing the application, the Filtered
// print, re-reading on close and no reopened datasets.
CodeListDecl make(const QString &key, const QString &windowName, const QString &caption, CodeListDecl::Table table,
                  std::function<QList<ColumnSpec>(const SQLDM1 &)> columns, const QString &newItemText,
                  const QString &sortField)
{
    CodeListDecl decl;
    decl.key = key;
    decl.windowName = windowName;
    decl.caption = caption;
    decl.table = table;
    decl.columns = std::move(columns);
    decl.newItemText = newItemText;
    decl.sortField = sortField;
    return decl;
}

// The staff and vehicle lists: per dispatch centre, written by level "3"
// for the own centre only, printed by name or by centre.
CodeListDecl perCentre(const QString &key, const QString &windowName, const QString &caption, CodeListDecl::Table table,
                       std::function<QList<ColumnSpec>(const SQLDM1 &)> columns, const QString &newItemText,
                       const QString &sortField)
{
    // On top of make, a per-centre list groups its rows, opens on the current row rather than the
    // first, filters by the own centre, prints with Print::Expressions and shows the busy state
    // while reopening.
    CodeListDecl decl = make(key, windowName, caption, table, std::move(columns), newItemText, sortField);
    decl.grouping = true;
    decl.firstRow = false;
    decl.centreFilter = true;
    decl.areasHiddenOnlyForOwnCentreUsers = true;
    decl.print = Print::Expressions;
    decl.busyWhileReopening = true;
    return decl;
}

CodeListDecl staff()
{
    CodeListDecl decl = perCentre(u"Lidi"_s, u"TLidiForm"_s, u"Pracovníci zimní údržby"_s, &SQLDM1::LidiTable,
                                  staffColumns, u"Nový záznam - pracovník"_s, u"Jmeno"_s);
    // The common print button runs report 11.
    decl.report = 11;
    // Neither button sets printHint, so both carry the default "Tisk číselníku". Passing QString()
    // fills orderAfter with an empty string instead of leaving it unset. The second button orders
    // by "DS;Jmeno" while printing and by "Jmeno" afterwards.
    decl.morePrints = {{u"dle Jména"_s, decl.printHint, 11, u"Jmeno"_s, QString()},
                       {u"dle DS, Jména"_s, decl.printHint, 73, u"DS;Jmeno"_s, u"Jmeno"_s}};
    decl.exportName = u"Lidi"_s;
    // reopenAlways stays false, so these eight datasets are reopened on close only when
    // CiselnikZmena is set.
    decl.reopened = {&SQLDM1::PrubehTable, &SQLDM1::VyjezdyTable, &SQLDM1::NakladkaTable,  &SQLDM1::DispTable,
                     &SQLDM1::ExDispTable, &SQLDM1::PohotTable,   &SQLDM1::SjizdnostTable, &SQLDM1::DilnyTable};
    return decl;
}

// The staff list limited to the dispatchers of the own centre for good.
CodeListDecl dispatchers()
{
    // The copy keeps the staff list's window name, caption, table, columns and prints; only the
    // key and the settings below differ.
    CodeListDecl decl = staff();
    decl.key = u"Dispeceri"_s;
    // Opening this list leaves CiselnikZmena as it was.
    decl.clearsChange = false;
    // CodeListForm::centreFilter joins this with the centre part, for example into "DISP=True and
    // DS='05'". With the centre part off, "DISP=True" alone still filters the rows.
    decl.baseFilter = u"DISP=True"_s;
    // The box is disabled, and CodeListOpening ticks it on opening, so the list stays on the own
    // centre's dispatchers.
    decl.centreBoxLocked = true;
    return decl;
}

CodeListDecl vehicles()
{
    CodeListDecl decl = perCentre(u"SPZ"_s, u"TSPZForm"_s, u"Číselník techniky zimní údržby"_s, &SQLDM1::SPZTable,
                                  vehicleColumns, u"Nový záznam - technika"_s, u"SPZ"_s);
    // This value goes to WindowPlacement::coverMainWindow when the window opens.
    decl.minimizesApplication = false;
    decl.countFooter = true;
    decl.report = 10;
    decl.printHint = u"Tisk číselníku - dle SPZ"_s;
    // The extra button orders by "DS;SPZ" while it prints. Its orderAfter is an empty string, not
    // unset.
    decl.morePrints = {{u"dle DS"_s, u"Tisk číselníku - dle DS a SPZ"_s, 72, u"DS;SPZ"_s, QString()}};
    decl.exportName = u"Vozidla"_s;
    decl.reopened = {&SQLDM1::VyjezdyTable, &SQLDM1::NakladkaTable};
    return decl;
}

QList<CodeListDecl> declarations()
{
    // The staff and vehicle tables are reopened after several of the lists below, so the pair is
    // declared once and reused.
    const QList<CodeListDecl::Table> staffAndVehicles{&SQLDM1::LidiTable, &SQLDM1::SPZTable};
    QList<CodeListDecl> lists;

    CodeListDecl os = make(u"OS"_s, u"TOSForm"_s, u"Číselní středisek OS"_s, &SQLDM1::OSTable,
                    [](const SQLDM1 &) { return plain({u"OS"_s, u"Sidlo"_s, u"Poznamka"_s}); },
                    u"Nový záznam - středisko"_s, u"OS"_s);
    os.grouping = true;
    os.report = 1;
    os.exportName = u"OS"_s;
    // VVQuery is the source of the owner pick list in the staff and vehicle columns, so it is
    // reopened along with them.
    os.reopened = staffAndVehicles + QList<CodeListDecl::Table>{&SQLDM1::VVQuery};
    os.busyWhileReopening = true;
    lists << os;

    CodeListDecl ds = make(u"DS"_s, u"TDSForm"_s, u"Dispečerská střediska"_s, &SQLDM1::DSTable,
                    [](const SQLDM1 &) {
                        // The KM number column comes after the three text columns.
                        return plain({u"DS"_s, u"Sidlo"_s, u"Poznamka"_s}) << ColumnSpec::number(u"KM"_s);
                    },
                    u"Nový záznam - dispečerské středisko"_s, u"DS"_s);
    ds.report = 2;
    ds.exportName = u"DS"_s;
    // DSTable is the source of the centre pick list, so closing this list can reopen a long row of
    // datasets. busyWhileReopening covers that loop.
    ds.reopened = staffAndVehicles
        + QList<CodeListDecl::Table>{&SQLDM1::OkruhyTable,   &SQLDM1::MNaklTable,    &SQLDM1::SluzbaTable,
                                     &SQLDM1::PocasiTable,   &SQLDM1::PohotTable,    &SQLDM1::VyjezdyTable,
                                     &SQLDM1::VykonyTable,   &SQLDM1::PrubehTable,   &SQLDM1::DispTable,
                                     &SQLDM1::ExDispTable,   &SQLDM1::NakladkaTable, &SQLDM1::DilnyTable,
                                     &SQLDM1::SjizdnostTable, &SQLDM1::OOQuery};
    ds.busyWhileReopening = true;
    lists << ds;

    CodeListDecl cd = make(u"CD"_s, u"TCDForm"_s, u"Číselník dodavatelů"_s, &SQLDM1::CDTable,
                    [](const SQLDM1 &) { return QList<ColumnSpec>{text(u"CD"_s), text(u"Vlastnik"_s, u"Dodavatel"_s)}; },
                    u"Nový záznam - dodavatel"_s, u"CD"_s);
    cd.report = 7;
    cd.exportName = u"Číselník_dodavatelů"_s;
    cd.reopened = staffAndVehicles;
    lists << cd;

    CodeListDecl area = make(u"OB"_s, u"TcOblastForm"_s, u"Číselník oblastí"_s, &SQLDM1::OblastTable,
                      [](const SQLDM1 &) { return plain({u"Oblast"_s, u"Oblast_Popis"_s}); },
                      u"Nový záznam - dodavatel"_s, u"Oblast"_s);
    area.report = 79;
    area.exportName = u"Číselník_oblastí"_s;
    area.reopened = staffAndVehicles;
    lists << area;

    CodeListDecl circuits = make(u"Okruhy"_s, u"TOkruhyForm"_s, u"Okruhy ZÚ"_s, &SQLDM1::OkruhyTable,
                          [](const SQLDM1 &dm) {
                              return QList<ColumnSpec>{text(u"Okruh"_s),
                                                       centre(dm),
                                                       text(u"Mistopis"_s),
                                                       ColumnSpec::number(u"Sirka"_s),
                                                       text(u"Poznamka"_s)}
                                  + areas();
                          },
                          u"Nový záznam - okruh"_s, u"Okruh"_s);
    // This list is not built by perCentre, so it keeps opening on the first row and
    // areasHiddenOnlyForOwnCentreUsers stays false. A level "3" user therefore loses the area
    // columns regardless of LoginJenDS.
    circuits.grouping = true;
    circuits.centreFilter = true;
    circuits.report = 41;
    circuits.print = Print::WithCentre;
    // While the common print runs, the list is ordered by centre and then by circuit.
    circuits.printOrder = u"DS;Okruh"_s;
    circuits.exportName = u"Okuhy"_s;
    circuits.reopened = {&SQLDM1::VyjezdyTable};
    lists << circuits;

    CodeListDecl material = make(u"Material"_s, u"TMaterialForm"_s, u"Posypový materiál"_s, &SQLDM1::MaterialTable,
                          [](const SQLDM1 &) {
                              return QList<ColumnSpec>{ColumnSpec::number(u"MAT"_s), text(u"Material"_s),
                                                       text(u"D"_s), ColumnSpec::number(u"Procento"_s),
                                                       ColumnSpec::checkBox(u"AK"_s)};
                          },
                          u"Nový záznam - materiál"_s, u"MAT"_s);
    material.report = 3;
    // This list prints without any filter line, and with nothing in reopened, closing it reopens
    // no other dataset.
    material.print = Print::Unfiltered;
    material.exportName = u"Materiál"_s;
    lists << material;

    CodeListDecl web = make(u"Internet"_s, u"TInternetForm"_s, u"Internetové stránky"_s, &SQLDM1::InternetTable,
                     [](const SQLDM1 &) {
                         return QList<ColumnSpec>{ColumnSpec::number(u"Poradi"_s), text(u"Popis"_s), text(u"www"_s)};
                     },
                     u"Nový záznam - dodavatel"_s, u"Poradi"_s);
    // Opening this list keeps CiselnikZmena. Its reopened list is empty as well.
    web.clearsChange = false;
    web.report = 78;
    web.exportName = u"Seznam w-stránek"_s;
    lists << web;

    CodeListDecl roads = make(u"CSilnic"_s, u"TSilniceForm"_s, u"Číselník silnic I. třídy"_s, &SQLDM1::CSilnicTable,
                       [](const SQLDM1 &) {
                           return QList<ColumnSpec>{ColumnSpec::number(u"CSilnice"_s), text(u"Silnice"_s)};
                       },
                       u"Nový záznam - silnice I.třídy"_s, u"CSilnice"_s);
    roads.firstRow = false;
    roads.report = 54;
    roads.print = Print::Readable;
    roads.exportName = u"Silnice"_s;
    roads.reopened = {&SQLDM1::VykonyTable};
    // VykonyTable is reopened on every close, even when CiselnikZmena is not set.
    roads.reopenAlways = true;
    lists << roads;

    CodeListDecl loading = make(u"MNAKL"_s, u"TSkladForm"_s, u"Číselník míst nakládky materiálu"_s, &SQLDM1::MNaklTable,
                         [](const SQLDM1 &) { return plain({u"SK"_s, u"Nazev_Nakl"_s, u"DS"_s, u"Poznamka"_s}); },
                         u"Nový záznam - sklad"_s, u"SK"_s);
    loading.firstRow = false;
    loading.minimizesApplication = false;
    loading.report = 8;
    loading.exportName = u"Místa_nakládky"_s;
    // On closing, this list is not re-read, but NakladkaTable is still reopened every time.
    loading.requeryOnClose = false;
    loading.reopened = {&SQLDM1::NakladkaTable};
    loading.reopenAlways = true;
    lists << loading;

    CodeListDecl customers = make(u"Odber"_s, u"TOdberForm"_s, u"Číselník odběratelů"_s, &SQLDM1::OdberTable,
                           [](const SQLDM1 &) { return plain({u"ODB"_s, u"Odberatel"_s, u"Poznamka"_s}); },
                           u"Nový záznam - odběratel"_s, u"ODB"_s);
    customers.firstRow = false;
    // Opening this list keeps CiselnikZmena, and reopenAlways is false, so the two datasets are
    // reopened only if the flag was set before or during the window's use.
    customers.clearsChange = false;
    customers.report = 50;
    customers.exportName = u"Číselník_odběratelů"_s;
    customers.reopened = {&SQLDM1::NakladkaTable, &SQLDM1::OOQuery};
    lists << customers;

    CodeListDecl events = make(u"CPrubeh"_s, u"TCPrubehForm"_s, u"Číselník průběhu služby"_s, &SQLDM1::CPrubehTable,
                        [](const SQLDM1 &) { return plain({u"PR"_s, u"Popis"_s}); },
                        u"Nový záznam - průběh služby"_s, u"PR"_s);
    events.firstRow = false;
    events.report = 9;
    events.exportName = u"Číselník_průběhů"_s;
    events.reopened = {&SQLDM1::PrubehTable};
    events.reopenAlways = true;
    lists << events;

    CodeListDecl standby = make(u"CPohot"_s, u"TCPohotForm"_s, u"Číselník časů pohotovostí"_s, &SQLDM1::CPohotTable,
                         [](const SQLDM1 &) {
                             return QList<ColumnSpec>{text(u"VV"_s), text(u"Popis"_s), ColumnSpec::time(u"OD"_s),
                                                      ColumnSpec::time(u"DO"_s)};
                         },
                         u"Nový záznam - pohotovost"_s, u"VV"_s);
    standby.firstRow = false;
    // With Print::None the print button is hidden and printList returns at once, so report stays
    // 0.
    standby.print = Print::None;
    standby.exportName = u"Číselník_pohotovostí"_s;
    standby.reopened = {&SQLDM1::PohotTable};
    standby.reopenAlways = true;
    lists << standby;

    // These three are appended last. All keys in the list differ, so find() returns exactly one
    // declaration per key.
    lists << staff() << dispatchers() << vehicles();
    return lists;
}

} // namespace

dataset::Dataset &CodeListDecl::dataset(const SQLDM1 &dm) const
{
    // Applies the member pointer to the data module and dereferences the dataset pointer found
    // there; table must be set and that member must hold a dataset.
    return *(dm.*table);
}

const QList<CodeListDecl> &CodeListDecl::all()
{
    // The static is initialised once, on the first call, and lives until the program ends. This is
    // why find() can hand out pointers and CodeListForm can keep a reference to its declaration.
    static const QList<CodeListDecl> lists = declarations();
    return lists;
}

const CodeListDecl *CodeListDecl::find(const QString &key)
{
    // A linear search in menu order that returns the first declaration whose key matches.
    for (const CodeListDecl &decl : all())
        if (decl.key == key)
            return &decl;
    return nullptr;
}

} // namespace codelists

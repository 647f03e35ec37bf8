/*
 * Builds the data module's single connection and its fixed catalogue of datasets, then hangs the
 * record rules and the restore-stamp guard on every dataset. Creation has a strict order: open the
 * connection, check the schema version, read the restore stamp, create all datasets, declare their
 * fields, install the rule sets, add the stamp checks, and finally open the first 45 catalogue
 * entries. The rule sets and the datasets both refer back to the module, so teardown releases them
 * before the connection.
 */
#include "datamodule.h"
#include "restorestamp.h"

#include "schemaversion.h"

#include "codelistrules.h"
#include "entryrules.h"
#include "reportqueryrules.h"
#include "settingsrules.h"
#include "shiftrules.h"
#include "standbyrules.h"
#include "triprules.h"

#include "dataset/datalink.h"
#include "dataset/error.h"

namespace datastore {

using dataset::Dataset;

SQLDM1::SQLDM1(Session &session, QObject *parent) : QObject(parent), session_(session) {}

SQLDM1::~SQLDM1()
{
    // Member destructors run before the QObject base deletes its children, which would destroy
    // connection_ first. Deleting the datasets by hand here keeps them from outliving the
    // connection they read through.
    rules_.clear();
    // The datasets go before the connection they read through.
    for (Dataset *ds : std::as_const(catalogue_))
        delete ds;
    catalogue_.clear();
}

void SQLDM1::create(const QString &executableFolder)
{
    connectionString_ = dataset::ConnectionResolver::connectionString(executableFolder);
    create(dataset::ConnectionResolver::resolve(connectionString_));
}

void SQLDM1::create(const dataset::ConnectionInfo &info)
{
    // A second create() on the same module throws instead of replacing the open connection under
    // datasets that already exist.
    if (connection_)
        throw dataset::Error(QStringLiteral("Datový modul už je vytvořen."));
    connection_ = std::make_unique<dataset::Connection>(info);
    connection_->open();
    // The schema is checked before any dataset exists, so a version mismatch leaves the module
    // with a connection but an empty catalogue.
    SchemaVersion(*connection_).require();
    // The stamp read at creation is the baseline that every later write is compared against for as
    // long as the module lives.
    restoreStamp_ = RestoreStamp(*connection_).read();
    // The write's own statement reads the stamp where its table exists.
    const bool stampFoldable = RestoreStamp(*connection_).tableExists();
    createDatasets();
    installRules();
    // A write into a database restored since the login is refused: the rows
    // this workstation holds are no longer those in the database.
    for (Dataset *ds : catalogue_) {
        // Where the stamp table exists, each write's own statement must find the stamp unchanged,
        // and carriesStep marks that check as part of the folded write.
        if (stampFoldable)
            ds->events.foldIntoWrite.add([this](Dataset &, dataset::FoldedWrite &write) {
                write.require(RestoreStamp(*connection_).unchanged(restoreStamp_), RestoreStamp::refusal());
                write.carriesStep();
            });
        // Added after installRules, so these handlers come after the rule sets' handlers on each
        // dataset. A folded write skips this handler because its statement already tested the
        // stamp. Otherwise the stamp is read inside the transaction and any difference throws.
        ds->events.inWriteTransaction.add([this, stampFoldable](Dataset &d) {
            if (stampFoldable && d.writeFolded())
                return;
            // Once there, the table stays: a restore renews the stamp in it.
            const RestoreStamp stamp(*connection_);
            if ((stampFoldable ? stamp.readExisting() : stamp.read()) != restoreStamp_)
                throw dataset::Error(RestoreStamp::refusal());
        });
    }
    // Opening comes last, so every handler and guard is in place before the first rows are read.
    openNumbered();
}

// The search is linear and ignores case, and it returns the first match. An unknown name yields
// nullptr.
Dataset *SQLDM1::dataset(const QString &name) const
{
    for (Dataset *ds : catalogue_)
        if (ds->name().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

// Each dataset is owned by the module as its QObject parent. Its position in catalogue_ is its
// creation order, which is what openNumbered relies on.
Dataset *SQLDM1::table(const QString &name, const QString &tableName)
{
    auto *ds = new Dataset(*connection_, name, this);
    if (!tableName.isEmpty())
        ds->setTableName(tableName);
    catalogue_ << ds;
    return ds;
}

Dataset *SQLDM1::query(const QString &name, const QStringList &sql)
{
    // A query is a catalogue entry with no table name. An empty SQL list leaves its text unset for
    // a later setter.
    Dataset *ds = table(name, {});
    if (!sql.isEmpty())
        ds->setSqlText(sql);
    return ds;
}

// The detail follows the current SluzbaTable row, so SluzbaTable must already exist when this is
// called.
void SQLDM1::linkToShift(Dataset *detail, const QString &masterFields, const QString &indexFields)
{
    detail->setMasterSource(SluzbaTable);
    detail->setMasterFields(masterFields);
    detail->setIndexFieldNames(indexFields);
}

void SQLDM1::createDatasets()
{
    // Catalogue order: the position is the opening order of the first 45.
    OSTable = table(QStringLiteral("OSTable"), QStringLiteral("OS"));
    CDTable = table(QStringLiteral("CDTable"), QStringLiteral("CV"));
    DSTable = table(QStringLiteral("DSTable"), QStringLiteral("DS"));
    MaterialTable = table(QStringLiteral("MaterialTable"), QStringLiteral("Material"));
    OkruhyTable = table(QStringLiteral("OkruhyTable"), QStringLiteral("Okruhy"));
    LidiTable = table(QStringLiteral("LidiTable"), QStringLiteral("MzdyKmen"));
    SPZTable = table(QStringLiteral("SPZTable"), QStringLiteral("Ciselnik"));
    CSilnicTable = table(QStringLiteral("CSilnicTable"), QStringLiteral("CSilnic"));
    MNaklTable = table(QStringLiteral("MNaklTable"), QStringLiteral("MNAKL"));
    CPrubehTable = table(QStringLiteral("CPrubehTable"), QStringLiteral("CPrubeh"));
    PohotHTable = table(QStringLiteral("PohotHTable"), QStringLiteral("PohotH"));
    SrazkyDRTable = table(QStringLiteral("SrazkyDRTable"), QStringLiteral("Srazky_D"));
    SrazkyCHTable = table(QStringLiteral("SrazkyCHTable"), QStringLiteral("Srazky_C"));
    SrazkyINTable = table(QStringLiteral("SrazkyINTable"), QStringLiteral("Srazky_I"));
    OblacnoTable = table(QStringLiteral("OblacnoTable"), QStringLiteral("Oblacno"));
    Vitr_smerTable = table(QStringLiteral("Vitr_smerTable"), QStringLiteral("Vitr_Smer"));
    // ORDER BY 1, 2 sorts first by the text column SUS, so the 'FALSE' rows from CV come before
    // the 'TRUE' rows from OS.
    VVQuery = query(QStringLiteral("VVQuery"),
                    {QStringLiteral("SELECT 'TRUE' AS SUS, OS AS CV ,Sidlo   FROM  OS"), QStringLiteral("UNION ALL"),
                     QStringLiteral("SELECT 'FALSE' AS  SUS, CD,Vlastnik AS Sidlo FROM CV "),
                     QStringLiteral("ORDER BY 1, 2")});
    OOQuery = query(QStringLiteral("OOQuery"),
                    {QStringLiteral("SELECT 'TRUE' AS SUS, DS AS CV ,Sidlo   FROM DS"), QStringLiteral("UNION ALL"),
                     QStringLiteral("SELECT 'FALSE' AS  SUS, ODB,Odberatel AS Sidlo FROM Odber "),
                     QStringLiteral("ORDER BY 1, 2")});
    Vitr_RYTable = table(QStringLiteral("Vitr_RYTable"), QStringLiteral("Vitr_Ryc"));
    OdberTable = table(QStringLiteral("OdberTable"), QStringLiteral("Odber"));
    CPohotTable = table(QStringLiteral("CPohotTable"), QStringLiteral("CPohot"));
    InternetTable = table(QStringLiteral("InternetTable"), QStringLiteral("Internet"));
    MAXQuery = query(QStringLiteral("MAXQuery"),
                     {QStringLiteral("SELECT MAX(ZAZNAM) as ZAZNAM FROM SLUZBA"), QStringLiteral("WHERE DS=10")});
    SluzbaTable = table(QStringLiteral("SluzbaTable"), QStringLiteral("Sluzba"));
    DispTable = table(QStringLiteral("DispTable"), QStringLiteral("Disp"));
    ExDispTable = table(QStringLiteral("ExDispTable"), QStringLiteral("ExDisp"));
    PocasiTable = table(QStringLiteral("PocasiTable"), QStringLiteral("Pocasi"));
    PrubehTable = table(QStringLiteral("PrubehTable"), QStringLiteral("Prubeh"));
    VyjezdyTable = table(QStringLiteral("VyjezdyTable"), QStringLiteral("Vyjezdy"));
    VykonyTable = table(QStringLiteral("VykonyTable"), QStringLiteral("Vykony"));
    NakladkaTable = table(QStringLiteral("NakladkaTable"), QStringLiteral("Nakladka"));
    PohotTable = table(QStringLiteral("PohotTable"), QStringLiteral("Pohot"));
    PoznamkaTable = table(QStringLiteral("PoznamkaTable"), QStringLiteral("Poznamka"));
    SjizdnostTable = table(QStringLiteral("SjizdnostTable"), QStringLiteral("Sjizdnost"));
    DilnyTable = table(QStringLiteral("DilnyTable"), QStringLiteral("Dilny"));
    LOGTable = table(QStringLiteral("LOGTable"), QStringLiteral("UzivatelLog"));
    xUzivatelTable = table(QStringLiteral("xUzivatelTable"), QStringLiteral("Uzivatel"));
    PASSTable = table(QStringLiteral("PASSTable"), QStringLiteral("PASS"));
    PASS2Table = table(QStringLiteral("PASS2Table"), QStringLiteral("PASS"));
    PodnikTable = table(QStringLiteral("PodnikTable"), QStringLiteral("Podnik"));
    NastavTable = table(QStringLiteral("NastavTable"), QStringLiteral("Nastav"));
    PVyjezdyTable = table(QStringLiteral("PVyjezdyTable"), QStringLiteral("Vyjezdy"));
    TPohotQuery = query(QStringLiteral("TPohotQuery"),
                        {QStringLiteral("SELECT * FROM Pohot"), QStringLiteral("ORDER BY Datum,OdP")});
    PVykonyQuery = query(QStringLiteral("PVykonyQuery"), {});
    OblastTable = table(QStringLiteral("OblastTable"), QStringLiteral("Oblast"));
    // Not opened at creation.
    TiskVVQuery = query(QStringLiteral("TiskVVQuery"), {});
    Nakl2Query = query(QStringLiteral("Nakl2Query"), {QStringLiteral("SELECT * FROM Nakladka")});
    PPrubehTable = table(QStringLiteral("PPrubehTable"), QStringLiteral("Prubeh"));
    BackupQuery = query(QStringLiteral("BackupQuery"), {});
    Shadow2Table = table(QStringLiteral("Shadow2Table"), {});

    // Fields are declared only after every dataset exists, because a declaration may link one
    // dataset to another, as linkToShift does with SluzbaTable.
    declareCodeLists();
    declareDiary();
    declareUsers();
    declareReportQueries();
}

void SQLDM1::installRules()
{
    // Each rule set hangs its handlers in its constructor. The order of these pushes is therefore
    // the order in which the sets' handlers are added to a shared dataset.
    rules_.push_back(std::make_unique<CodeListRules>(*this));
    rules_.push_back(std::make_unique<SettingsRules>(*this));
    rules_.push_back(std::make_unique<ShiftRules>(*this));
    rules_.push_back(std::make_unique<EntryRules>(*this));
    rules_.push_back(std::make_unique<TripRules>(*this));
    rules_.push_back(std::make_unique<StandbyRules>(*this));
    rules_.push_back(std::make_unique<ReportQueryRules>(*this));
}

void SQLDM1::openNumbered()
{
    // catalogue_.at(i) assumes that at least NumberedCount datasets were created. After open, each
    // is put on its first row.
    for (int i = 0; i < NumberedCount; ++i) {
        Dataset *ds = catalogue_.at(i);
        ds->open();
        ds->first();
    }
}

} // namespace datastore

#pragma once

#include "clock.h"
#include "dataset/connection.h"
#include "dataset/dataset.h"
#include "operatorinterface.h"
#include "session.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace datastore {

// A group of record rules: its constructor hangs its handlers on the data
// module's datasets; it lives as long as the data module.
class RuleSet {
public:
    virtual ~RuleSet() = default;
};

// The data module: the one connection of the program after the login, every
// table and query the windows use, in a fixed catalogue, and (with the
// record rules) everything that happens when rows are written.
//
// Creation resolves the connection from "Ledan2008.UDL" beside the
// executable (or the built-in fallback) and opens the 45 numbered datasets
// in catalogue order; TiskVVQuery, Nakl2Query, PPrubehTable, BackupQuery and
// Shadow2Table stay closed. A failure while connecting or opening ends the
// creation with dataset::Error carrying the provider's text.
class SQLDM1 : public QObject {
    Q_OBJECT
public:
    explicit SQLDM1(Session &session, QObject *parent = nullptr);
    ~SQLDM1() override;

    // DataModuleCreate: the connection resolved from the executable's folder.
    void create(const QString &executableFolder);
    // The same with connection parameters given directly (tools and tests).
    void create(const dataset::ConnectionInfo &info);

    dataset::Connection &connection() const { return *connection_; }
    Session &session() const { return session_; }
    // The connection string creation used ("FILE NAME=..." or the built-in one).
    const QString &connectionString() const { return connectionString_; }

    // The datasets in catalogue order: the 45 numbered ones first.
    const QList<dataset::Dataset *> &catalogue() const { return catalogue_; }
    static constexpr int NumberedCount = 45;
    dataset::Dataset *dataset(const QString &name) const;

    // How the rules reach the operator and the time; set before create().
    // Without them the rules use a silent operator and the system clock.
    void setOperator(OperatorInterface *op) { operator_ = op ? op : &silentOperator_; }
    void setClock(const Clock *clock) { clock_ = clock ? clock : &systemClock_; }
    OperatorInterface &op() const { return *operator_; }
    const Clock &clock() const { return *clock_; }
    // The workstation named in every history copy (default: the host name).
    void setWorkstationName(const QString &name) { workstationName_ = name; }
    QString workstationName() const;

    // --- audit stamping and history (shared by every audited table) ---
    // Stamps the current row of an audited dataset (puts it into edit when
    // it is not; a refused edit aborts silently) and sets UpdMarker.
    void StampRecord(const QString &marker, dataset::Dataset &ds);
    // Appends a copy of the current row, marked with UpdMarker, to the
    // table's history table when the history setting is on.
    void CopyToShadow(dataset::Dataset &ds);
    // Makes the history copy a step of every write of an audited dataset:
    // the row as this write stored it (or as it was stamped before its
    // delete) is copied inside the write's transaction, so the change and
    // its history commit together or not at all.
    void KeepHistory(dataset::Dataset &ds);
    // The history copy as the write's own statement carries it, where the
    // engine folds writes: the same columns and marker as CopyToShadow.
    void FoldHistoryCopy(dataset::Dataset &ds, dataset::FoldedWrite &write);
    // The history table of an audited dataset ("LidiTable" -> "MzdyKmen_Shadow").
    static QString shadowTableName(const QString &datasetName);

    // --- shared rules ---
    // Level "4" may insert nothing: silent abort.
    void LevelCheckBeforeInsert(dataset::Dataset &ds);
    // Before a delete of an audited table: level "4" refused silently, else
    // stamp with "-" (the history copy follows inside the delete).
    void StampedDelete(dataset::Dataset &ds);
    // After a post of an audited code list: CiselnikZmena (the history copy
    // was made inside the write).
    void ChangeNotice();
    bool levelIs(const char *level) const { return session_.LoginKod == QLatin1String(level); }
    // The history setting xShadow of the settings row (null counts as on).
    bool historyOn() const;

    // Shared state of the record rules.
    QString UpdMarker;
    bool ShiftConfirmed = false;
    bool ShiftDeleting = false;
    bool ShiftStartChanged = false;
    QString QuestionText;

    // The catalogue, named as the windows and rules know them.
    dataset::Dataset *OSTable = nullptr;
    dataset::Dataset *CDTable = nullptr;
    dataset::Dataset *DSTable = nullptr;
    dataset::Dataset *MaterialTable = nullptr;
    dataset::Dataset *OkruhyTable = nullptr;
    dataset::Dataset *LidiTable = nullptr;
    dataset::Dataset *SPZTable = nullptr;
    dataset::Dataset *CSilnicTable = nullptr;
    dataset::Dataset *MNaklTable = nullptr;
    dataset::Dataset *CPrubehTable = nullptr;
    dataset::Dataset *PohotHTable = nullptr;
    dataset::Dataset *SrazkyDRTable = nullptr;
    dataset::Dataset *SrazkyCHTable = nullptr;
    dataset::Dataset *SrazkyINTable = nullptr;
    dataset::Dataset *OblacnoTable = nullptr;
    dataset::Dataset *Vitr_smerTable = nullptr;
    dataset::Dataset *VVQuery = nullptr;
    dataset::Dataset *OOQuery = nullptr;
    dataset::Dataset *Vitr_RYTable = nullptr;
    dataset::Dataset *OdberTable = nullptr;
    dataset::Dataset *CPohotTable = nullptr;
    dataset::Dataset *InternetTable = nullptr;
    dataset::Dataset *MAXQuery = nullptr;
    dataset::Dataset *SluzbaTable = nullptr;
    dataset::Dataset *DispTable = nullptr;
    dataset::Dataset *ExDispTable = nullptr;
    dataset::Dataset *PocasiTable = nullptr;
    dataset::Dataset *PrubehTable = nullptr;
    dataset::Dataset *VyjezdyTable = nullptr;
    dataset::Dataset *VykonyTable = nullptr;
    dataset::Dataset *NakladkaTable = nullptr;
    dataset::Dataset *PohotTable = nullptr;
    dataset::Dataset *PoznamkaTable = nullptr;
    dataset::Dataset *SjizdnostTable = nullptr;
    dataset::Dataset *DilnyTable = nullptr;
    dataset::Dataset *LOGTable = nullptr;
    dataset::Dataset *xUzivatelTable = nullptr;
    dataset::Dataset *PASSTable = nullptr;
    dataset::Dataset *PASS2Table = nullptr;
    dataset::Dataset *PodnikTable = nullptr;
    dataset::Dataset *NastavTable = nullptr;
    dataset::Dataset *PVyjezdyTable = nullptr;
    dataset::Dataset *TPohotQuery = nullptr;
    dataset::Dataset *PVykonyQuery = nullptr;
    dataset::Dataset *OblastTable = nullptr;
    dataset::Dataset *TiskVVQuery = nullptr;
    dataset::Dataset *Nakl2Query = nullptr;
    dataset::Dataset *PPrubehTable = nullptr;
    dataset::Dataset *BackupQuery = nullptr;
    dataset::Dataset *Shadow2Table = nullptr;

private:
    void createDatasets();
    dataset::Dataset *table(const QString &name, const QString &table);
    dataset::Dataset *query(const QString &name, const QStringList &sql);
    void linkToShift(dataset::Dataset *detail, const QString &masterFields, const QString &indexFields);

    // field declarations, by group of tables
    void declareCodeLists();
    void declareDiary();
    void declareUsers();
    void declareReportQueries();

    void openNumbered();
    void installRules();

    Session &session_;
    std::unique_ptr<dataset::Connection> connection_;
    QString connectionString_;
    QString restoreStamp_;
    QList<dataset::Dataset *> catalogue_;
    std::vector<std::unique_ptr<RuleSet>> rules_;
    SilentOperator silentOperator_;
    SystemClock systemClock_;
    OperatorInterface *operator_ = &silentOperator_;
    const Clock *clock_ = &systemClock_;
    QString workstationName_;
};

} // namespace datastore

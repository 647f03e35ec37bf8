#pragma once

#include "condition.h"
#include "error.h"
#include "field.h"
#include "foldedwrite.h"
#include "handlerlist.h"
#include "sqldialect.h"
#include "rowview.h"
#include "sqlwriter.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;
class QSqlRecord;

namespace dataset {

class Transaction;

class Connection;
class ResultColumns;

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };

// The write a dataset is carrying out, for the steps that run inside its
// transaction.
enum class WriteKind { None, Insert, Update, Delete };

// What the post-error rule decides: Fail reports the error to the caller
// (dataset::Error), Abort abandons the post silently (dataset::Abort).
// Either way the row stays in edit or insert unless the rule cancelled it.
enum class ErrorAction { Fail, Abort };

// The record events a data module hangs its rules on. Each is a list that
// rule sets and windows add their handlers to; a list runs its handlers in
// the order they were added. They fire in this order:
//  insert: beforeInsert, newRecord, afterInsert (then afterScroll);
//  edit: beforeEdit (then afterEdit);
//  post: beforePost, the write, afterPost; a refused write: postError;
//  delete: beforeDelete, the delete, afterDelete (then afterScroll);
//  refresh: beforeRefresh, the re-read, afterRefresh;
//  afterScroll after the current row changed; calcFields per row read or
//  changed; a field's change handlers after its value was set.
// Any of them may throw dataset::Abort to abandon the operation; the
// handlers after the one that threw do not run.
struct DatasetEvents {
    using Event = HandlerList<class Dataset &>;
    using Handler = Event::Handler;
    Event beforeInsert, newRecord, afterInsert;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    Event beforeRefresh, afterRefresh;
    Event afterOpen, beforeClose;
    Event afterScroll;
    Event calcFields;
    // Every handler sees the decision of those before it and may change it.
    HandlerList<class Dataset &, const PostError &, ErrorAction &> postError;
    // Steps inside the transaction of a write: after the row was written and
    // re-read (post; the fields hold the row exactly as this write stored it)
    // or after it was deleted (the fields still hold its last values). Their
    // statements commit with the write; a step that throws rolls the write
    // back and the post or delete fails.
    Event inWriteTransaction;
    // What the write of a row carries along in its own statement, on an
    // engine that folds writes (SqlDialect::foldsWrites): asked right before
    // an insert or an update is sent. The steps of its transaction see
    // Dataset::writeFolded() and leave out what was folded.
    HandlerList<class Dataset &, FoldedWrite &> foldIntoWrite;
};

// A remembered row. Rows of a dataset with key fields are found again by
// their key, so a bookmark survives a requery.
struct Bookmark {
    QVariantList key;
    int rowId = -1;
    bool isValid() const { return rowId >= 0 || !key.isEmpty(); }
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text values match by their beginning
};

// A client-side snapshot of a table or a query, with the states, navigation,
// events, filters, order, master/detail links, lookup and calculated fields
// and optimistic writes the whole program relies on.
class Dataset : public QObject, private RowSource {
    Q_OBJECT
public:
    explicit Dataset(Connection &connection, const QString &name = {}, QObject *parent = nullptr);
    ~Dataset() override;

    const QString &name() const { return name_; }
    Connection &connection() const { return connection_; }

    // --- configuration (table, statement, fields, key: while closed) ---
    void setTableName(const QString &table);
    const QString &tableName() const { return tableName_; }
    // The statement of a query dataset, one line per entry. Every top-level
    // WHERE condition in it is read by the condition language and bound, so
    // a condition built from values never becomes SQL text of its own.
    void setSqlText(const QStringList &lines);
    void setSqlText(const QString &text) { setSqlText(QStringList{text}); }
    const QStringList &sqlText() const { return sqlText_; }
    bool isQuery() const { return !sqlText_.isEmpty(); }
    // A caller's condition on the rows read (while closed): parsed whole by
    // the condition language and rendered with bound values into the
    // statement - the table's select or the query's first top-level WHERE,
    // joined to that WHERE's own condition by AND. A blank text is no
    // condition. Throws dataset::Error when the text does not parse; opening
    // throws „Neznámé pole …“ for a field the condition reads that the data
    // does not have.
    void setWhere(const QString &conditionText);
    void setWhere(const Condition &condition);
    const Condition &where() const { return where_; }

    // A dataset over a whole season opens empty: it reads no rows until its
    // statement or condition is set, a filter is switched on or it is
    // re-read. Only for a dataset with declared fields.
    void setFetchDeferred(bool deferred);
    bool isFetchDeferred() const { return fetchDeferred_; }

    // A table read in packets: this many rows by its key at a time, the next
    // packet when navigation, a position or a search goes beyond the rows
    // read (0: every row at once). Only for a table with declared fields,
    // a one-field key, no master and no client-side order; any other
    // dataset reads all its rows. Counting the rows, the last row, lookups,
    // bookmarks, a client-side order, an insert and a re-read of the rows
    // held read the rest first.
    void setPacketRecords(int rows);
    int packetRecords() const { return packetRecords_; }
    // True while rows of the select are still unread.
    bool hasMoreRows() const { return morePackets_; }

    void setFieldDefs(const QList<FieldDef> &defs);
    void addField(const FieldDef &def);
    // The fields that identify a row (";"-separated). By default the
    // auto-number field, else a field named ID.
    void setKeyFields(const QString &fields);
    QStringList keyFields() const;

    // Master/detail: this dataset shows the rows whose first index fields
    // equal the master's current row's master fields (paired by position).
    void setMasterSource(Dataset *master);
    Dataset *masterSource() const { return master_; }
    void setMasterFields(const QString &fields);
    const QString &masterFields() const { return masterFields_; }
    // Client-side order (";"-separated, Czech order of texts); may change
    // while open. Empty: the server's order.
    void setIndexFieldNames(const QString &fields);
    const QString &indexFieldNames() const { return indexFieldNames_; }

    // --- lifecycle ---
    void open();
    void close();
    bool isActive() const { return state_ != DatasetState::Inactive; }
    DatasetState state() const { return state_; }
    bool isEditing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
    bool isModified() const { return modified_; }

    // --- navigation over the rows that pass the filter, in order ---
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const;
    int recordCount() const;
    int recNo() const { return cur_; } // 0-based position, -1 when empty
    void moveTo(int position);

    // --- editing ---
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();
    // Posts a pending edit (or drops an insert nothing was typed into).
    void checkBrowseMode();

    // --- re-reading ---
    void refresh();   // beforeRefresh, re-read keeping the current row, afterRefresh
    void requery();   // re-run the statement; new and deleted rows included
    void resyncAll(); // re-read the rows already in the snapshot, none added or dropped

    // --- bookmarks ---
    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark &bookmark);
    bool bookmarkValid(const Bookmark &bookmark) const;

    // --- bound controls ---
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // --- client-side filter ---
    void setFilter(const QString &text); // throws dataset::Error when it does not parse
    const QString &filter() const { return filterText_; }
    void setFiltered(bool on);
    bool isFiltered() const { return view_.isFiltered(); }

    // --- finding ---
    bool locate(const QString &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {})
    {
        return locate(field, QVariantList{value}, options);
    }
    // The result field of the first row whose key fields equal the values,
    // without moving. Null when none.
    QVariant lookup(const QString &keyFields, const QVariantList &values, const QString &resultField) const;

    // --- fields ---
    int fieldCount() const { return int(defs_.size()); }
    Field field(int index);
    Field fieldByName(const QString &name); // throws dataset::Error for an unknown name
    Field operator[](const QString &name) { return fieldByName(name); }
    std::optional<Field> findField(const QString &name);
    int fieldIndex(const QString &name) const; // -1 when unknown
    const FieldDef &fieldDef(int index) const { return defs_.at(index); }
    const QList<FieldDef> &fieldDefs() const { return defs_; }
    // Adds a field change handler, called after the field's value was set,
    // after the handlers added before it.
    void onFieldChange(const QString &fieldName, std::function<void(Field)> handler);

    // The write under way while inWriteTransaction steps run.
    WriteKind writeKind() const { return writeKind_; }
    // True while the inWriteTransaction steps run after a write that carried
    // in its own statement what the foldIntoWrite handlers asked for.
    bool writeFolded() const { return writeFolded_; }
    // What a further write folded into the last write returned
    // (FoldedWrite::alsoWrite); null when there was none.
    QVariant foldedResult(const QString &name) const { return foldedResults_.value(name); }
    // Takes a value another write stored for a field of the current row (a
    // count kept in the database): the field shows it and compares with it
    // at the next write, without changing the row's state.
    void adoptStoredValue(const QString &fieldName, const QVariant &value);

    // --- statements ---
    // Runs the statement text (conditions bound) without opening; returns
    // the number of rows affected.
    int execSql();

    // --- for views: rows by position without moving ---
    QVariant valueAt(int position, int fieldIndex) const;

    DatasetEvents events;

Q_SIGNALS:
    void rowsReset();                 // the set or order of rows changed
    void rowChanged(int position);    // values of one row changed
    void currentChanged(int position);
    void stateChanged();

private:
    friend class Field;
    friend class RowCursor;
    struct Row {
        QVector<QVariant> values;   // one per field; lookups unused
        // The stored values of a row being edited or inserted (nulls for a
        // new row); empty for every other row, whose values are the stored ones.
        QVector<QVariant> original;
        qint64 version = -1;        // the row version read with it; -1: none
        int id = 0;                 // stable identity within the snapshot
        bool deleted = false;       // dropped from the snapshot
    };
    // What one statement's rows tell about the row versions it saw: the
    // newest version among them and the engine's mark read with them.
    struct VersionsRead {
        qint64 newest = -1;
        QString mark;
        void note(const QSqlQuery &query, qint64 version, int markColumn);
    };
    // What a re-read by a statement found: rows the snapshot does not hold,
    // the row versions read, the held rows it returned and the count of the
    // whole set when the statement carries it.
    struct Merged {
        int unheld = 0;
        VersionsRead versions;
        QSet<int> held;
        std::optional<qint64> setCount;
    };
    enum class RowVersions { Unknown, Absent, Present };

    // field access
    QVariant fieldValue(int index) const;
    QVariant fieldOldValue(int index) const;
    void setFieldValue(int index, const QVariant &value);
    QVariant coerce(const FieldDef &def, const QVariant &value) const;
    QVariant rowValue(const Row &row, int index) const;
    // The values the row has in the database: its originals while it is
    // edited, else its values.
    static const QVector<QVariant> &storedValues(const Row &row)
    {
        return row.original.isEmpty() ? row.values : row.original;
    }
    QVariant lookupValue(const Row &row, int index) const;
    QHash<QString, QVariant> lookupTable(const QString &keyFields, const QString &resultField) const;
    QVariant findLookup(const QString &keyFields, const QString &key, const QString &resultField) const;
    QVector<int> lookupFieldIndexes(const QString &fields) const;
    QString valuesKey(const Row &row, const QVector<int> &fields) const;
    Row *activeRow();
    const Row *activeRow() const;
    QVector<int> fieldIndexes(const QString &fields);

    // fetching
    void buildFields(const QSqlRecord *record);
    void markGeneratedColumns();
    void applyDeclaredColumnTypes();
    void inferDateColumns();
    // The parts of the table's select that change only with its declaration,
    // built once: the columns, the table, the order, and the columns a write
    // returns where the engine returns the written row.
    struct SelectText {
        QString columns;
        QString from;
        QString order;
        QString returning;
    };
    SelectText selectText() const;
    QStringList selectColumns(bool withMark) const;
    QStringList keyFieldNamesForOrder() const;
    SqlText tableSelect(const SqlText &where, const SqlText &extraColumn = {}) const;
    SqlText queryStatement(const Condition &where) const;
    SqlText selectStatement() const;
    SqlText selectStatement(const Condition &where) const;
    void fetchAll();
    // The statement that reads the snapshot's rows: the select, with the
    // filter around it when the filter is on and renders in SQL.
    SqlText snapshotStatement();
    // After the filter changed or was switched: the rows to show.
    void applyFilterChange();
    // Opened empty by the deferral, no rows read yet.
    bool rowsDeferred() const { return isActive() && !master_ && fetchDeferred_ && !declared_.isEmpty(); }
    void fetchDeferredRows();
    void requireWhereFields() const;
    void requireFilterFields(const Condition &filter) const;
    SqlText detailStatement(const QVariantList &link) const;
    SqlText detailCondition(const QVariantList &link) const;
    // Reads the rows of the statement: instead of the rows held, or after
    // them (the next packet). Returns the number of rows read.
    int fetch(const SqlText &statement, bool append = false);
    // Packets: whether this dataset reads them, the statement of the next
    // one, reading it, and reading until a position exists or all is read.
    bool readsInPackets() const;
    SqlText packetStatement() const;
    bool fetchPacket();
    void fetchUntil(int position) const;
    void fetchRest() const;
    void readUntilOneShown(int keepRowId);
    Row readRow(const QSqlQuery &query, const QVector<int> &columns);
    QVector<int> columnIndexes(const QSqlRecord &record) const;
    QVector<int> columnIndexes(const std::shared_ptr<const ResultColumns> &result) const;
    void readColumns(Row &row, const QSqlQuery &query, const QVector<int> &columns) const;
    void calculate(Row &row);
    void settleCalculation();
    void refetchKeepingPosition();
    QVariant fromDatabase(int index, const QVariant &value) const;

    // view
    void rebuildView(int keepRowId);
    void rearrangeView(const QSet<int> &rows, int keepRowId);
    void placeCurrent(int keepRowId, int oldPosition);
    // the rows as the view reads them
    int rowCount() const override;
    bool isDropped(int row) const override;
    QVariant shownValue(int row, int field) const override;
    int fieldIndexOf(const QString &name) const override;
    bool isTextField(int field) const override;
    int positionOfRow(int rowId) const;
    int positionOfKey(const QVariantList &key) const;
    int positionOfBookmark(const Bookmark &mark) const;
    int currentRowId() const;
    void afterViewChange(int previousRowId);
    QString rowKeyText(const Row &row, bool useOriginal) const;
    bool rowMatches(const Row &row, const QVector<int> &fields, const QVariantList &values,
                    LocateOptions options) const;

    // writing
    void startInsert(bool atEnd);
    void discardInsertedRow();
    // `stored` is set when the write brought the row back as stored.
    // `transaction` is opened right before the write is sent, where needed.
    std::optional<PostError> writeInsert(Row &row, QSqlQuery &query, bool &stored,
                                         std::optional<Transaction> &transaction);
    std::optional<PostError> writeUpdate(Row &row, QSqlQuery &query, bool &stored,
                                         std::optional<Transaction> &transaction);
    void openWriteTransaction(std::optional<Transaction> &transaction, const FoldedWrite &fold);
    // The columns the write statement returns: the row as stored, where the
    // engine returns it with the write (one round trip instead of two).
    QString returnedColumns();
    // False when the statement returned no row.
    bool readReturnedRow(Row &row, QSqlQuery &query, bool &stored);
    // What a folded write returned: the written row (false when none came
    // back, its requirements checked) and the set's other rows it caught up with.
    bool readWriteResult(Row &row, QSqlQuery &query, bool &stored, const FoldedWrite &fold);
    // Asks the write to read the set's other rows as well (the after-post
    // re-read of a detail with row versions), where it can.
    void foldCatchUp(FoldedWrite &fold) const;
    // Takes the rows the committed write caught up with into the snapshot;
    // returns the rows touched.
    QSet<int> takeCaughtUp(int writtenIndex);
    // The write with what the foldIntoWrite handlers ask for, where the
    // engine folds writes; `fold` keeps what they asked.
    SqlText folded(const SqlText &write, const QString &returning, FoldedWrite &fold);
    void writeInTransaction(Row &row);
    void deleteInTransaction(Row &row, QSqlQuery &query);
    void runWriteSteps(WriteKind kind);
    bool rereadRow(Row &row);
    SqlText keyCondition(const Row &row, bool useOriginal) const;
    QVariant toParam(int index, const QVariant &value) const;
    // The provider's text of a refused statement, written to the log.
    QString loggedRefusal(const QSqlError &error) const;
    PostError refusal(const QSqlError &error) const;
    SqlWriter writer() const;
    // Takes the stored values of the held rows (found by their key) that the select returns.
    using HeldRowOf = std::function<int(const Row &fresh)>;
    Merged mergeStoredRows(const SqlText &select, const HeldRowOf &heldRowOf);
    void mergeFreshRow(const Row &fresh, const QVector<int> &columns, const HeldRowOf &heldRowOf, Merged &merged);
    QHash<QString, int> heldRowsByKey() const;
    HeldRowOf byKeyText(const QHash<QString, int> &byKey) const;
    int heldRowWithKeyOf(const Row &fresh) const;
    // Row versions: a table with a RowVer column the engine sets on every
    // write is re-read by what changed since the snapshot last read it.
    bool usesRowVersions();
    QString rowVersionValue() const;
    QVariant seenAfter(const QVariant &before, const VersionsRead &read) const;
    // The condition that selects the snapshot's rows; nullopt when it holds
    // none by definition (a detail without a master row).
    std::optional<SqlText> snapshotCondition() const;
    void resyncByKeys();
    void resyncWholeSet(const SqlText &condition);
    // Returns the rows it changed or dropped.
    QSet<int> resyncChanged(const SqlText &condition);
    // The snapshot after a read of its whole set (held rows it lacks are
    // dropped), or of what changed in it, the set counting `inSet` rows;
    // both return the rows re-read or dropped.
    QSet<int> tookWholeSet(const Merged &merged);
    QSet<int> tookChanges(const Merged &merged, qint64 inSet, const SqlText &condition);
    QSet<int> dropRowsNotIn(const QSet<int> &kept);
    QSet<int> dropRowsGoneElsewhere(const SqlText &condition);
    int liveRowCount() const;
    [[noreturn]] void failPost(const PostError &error);
    void requireWritable() const;
    void requireKey() const;

    // master/detail
    QStringList linkFields() const;
    QVariantList currentMasterLink() const;
    // True while the details follow a row this dataset has just inserted and
    // whose key the database gave it, when the link includes that key: no
    // row anywhere carries it yet.
    bool linkHasFreshKey(const QString &masterFields) const;
    void fetchDetail(const QVariantList &link);
    void masterChanged(bool force);
    void notifyDetails(bool force);
    void detailsCheckBrowseMode();

    // helpers
    void requireActive() const;
    void requireClosed(const char *what) const;
    void setState(DatasetState state);
    void fire(DatasetEvents::Event &event);
    void emitReset();
    void emitCurrent();

    Connection &connection_;
    QString name_;
    QString tableName_;
    QStringList sqlText_;
    Condition where_;
    QList<FieldDef> declared_;
    QList<FieldDef> defs_;
    bool defsReady_ = false;
    bool fetchDeferred_ = false;
    bool inferredTypes_ = false;
    QHash<QString, int> byName_; // lower-case name -> index
    QHash<QString, int> byExactName_; // name as declared -> the index byName_ gives
    mutable QHash<const QChar *, int> byLiteral_; // a literal's characters -> the index (fieldIndex)
    // The columns of the last result matched to the fields (columnIndexes).
    struct ColumnsOfResult {
        std::shared_ptr<const ResultColumns> result;
        bool versions = false;
        QVector<int> columns;
    };
    mutable std::optional<ColumnsOfResult> lastColumns_;
    QVector<QString> lowerNames_;     // per field
    mutable std::optional<SelectText> selectText_;
    int freshKeyIndex_ = -1; // the key field the database gave the row just inserted
    QString keyFieldsText_;
    QVector<int> keyIndexes_;
    QPointer<Dataset> master_;
    QString masterFields_;
    QString indexFieldNames_;
    QList<QPointer<Dataset>> details_;
    QVariantList fetchedLink_;
    bool linkFetched_ = false;
    RowVersions rowVersions_ = RowVersions::Unknown;
    QVariant versionsSeen_;   // what the rows read saw of the writes (SqlDialect::rowVersionUnseen); null: unknown
    int unheldRows_ = 0;      // rows of the set the snapshot knowingly does not hold

    DatasetState state_ = DatasetState::Inactive;
    std::vector<Row> rows_;
    RowView view_{*this}; // positions -> index into rows_
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    int nextRowId_ = 1;
    Row saved_;          // the row before edit, for cancel
    int rowBeforeInsert_ = -1; // current row when an insert began
    quint64 viewVersion_ = 0;  // changes whenever the view is reshaped
    bool modified_ = false;
    WriteKind writeKind_ = WriteKind::None;
    bool writeFolded_ = false;
    QHash<QString, QVariant> foldedResults_;
    // The set's other rows as the last write read them, until it commits.
    struct CaughtUp {
        std::vector<Row> rows;
        QVector<int> columns;
        VersionsRead versions;
        qint64 setCount = 0;
        bool wholeSet = false;
    };
    std::optional<CaughtUp> caughtUp_;
    bool caughtUpWithWrite_ = false; // during afterPost: the write re-read the set
    const Row *calcRow_ = nullptr;
    // While the rules fill a new row its calculation waits (settleCalculation).
    int calculationHeld_ = 0;
    bool calculationPending_ = false;

    QString filterText_;
    // The text of the filter the rows were read through; nullopt when they
    // are every row of the select.
    std::optional<QString> pushedFilter_;
    int packetRecords_ = 0;
    bool morePackets_ = false;   // the last packet was full: more may follow
    QVariant lastPacketKey_;     // the key of the last row read by packets

    int disableCount_ = 0;
    using ChangeHandlers = std::vector<std::function<void(Field)>>;
    std::map<QString, ChangeHandlers> pendingChangeHandlers_; // by lower-case name
    std::map<int, ChangeHandlers> changeHandlers_;
    mutable QHash<int, QHash<QString, QVariant>> lookupCache_;
};

// The key text the lookups and locate compare by: Booleans and the texts
// "TRUE"/"FALSE" alike, numbers by value, date-times by their storage text.
QString keyText(const QVariant &value);
// True when two values are the same stored value (nulls only equal nulls).
bool sameValue(const QVariant &a, const QVariant &b);

} // namespace dataset

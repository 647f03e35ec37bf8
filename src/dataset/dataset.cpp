/*
 * Keeps the rows of one table or query text in memory and writes their edits back to the database.
 * open builds the field list, from declared fields or from the first result's columns. It then
 * reads rows in one of three ways: the whole set, key-ordered packets, or, for a detail, the rows
 * that match the master's link. A view over rows_ applies the client filter and order, and cur_ is
 * a position in that view. Rows leave the view by being marked deleted, so row indexes stay valid.
 * edit, insert, post, cancel and remove move between the Browse, Edit and Insert states, with
 * saved_ and original holding the pre-edit values; post writes inside a transaction, sometimes as
 * one folded statement that also re-reads changed rows. refresh and resyncAll merge fresh rows
 * into held ones by key, using row versions where the dialect orders them; a master notifies its
 * registered details whenever its current row changes.
 */
#include "dataset.h"

#include "connection.h"
#include "datetime.h"
#include "rowcursor.h"
#include "sqlscan.h"
#include "transaction.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace dataset {

namespace {

// A folded write refused for no key or check of the row's own: a step the
// statement carried failed, and fails the write as that step alone would.
void failIfAFoldedStepFailed(const SqlDialect &dialect, const QSqlError &error, const FoldedWrite &fold,
                             const std::function<QString()> &detail)
{
    // Returns quietly when nothing was folded into the write, or when the dialect classifies the
    // failure as anything other than WriteFailure::Other; those cases go on to the caller's
    // ordinary refusal path.
    if (fold.isEmpty() || dialect.classify(error) != WriteFailure::Other)
        return;
    // The database text and the driver text are joined, so the fold can match its requirement in
    // whichever one names it; a matched requirement's own message is thrown as it is.
    if (const std::optional<QString> refusal = fold.failedRequirement(error.databaseText() + error.text()))
        throw Error(*refusal);
    // detail() runs only here, so the refusal is logged only when no folded requirement explained
    // the failure.
    throw Error(QStringLiteral("Databáze (%1) odmítla příkaz: %2").arg(dialect.name(), detail()));
}

// Refused writes: the provider's own text goes to the log, the operator
// reads the Czech message.
Q_LOGGING_CATEGORY(lcWrites, "denik.db.writes")

// The column the engine sets to a growing number on every insert and update
// of a row, where a table has it.
const QString rowVersionColumn = QStringLiteral("RowVer");
// The count of the snapshot's whole set, carried by a re-read of what changed.
const QString setCountColumn = QStringLiteral("RowsInSet");
// What a statement's snapshot saw of the writes, read with its rows where
// versions are not handed out in commit order (SqlDialect::rowVersionMark).
const QString rowVersionMarkColumn = QStringLiteral("RowVerMark");

// Splits on ';', trims each part and drops parts that are empty after trimming: "A; ;B;" gives
// ["A", "B"].
QStringList splitFieldsOnce(const QString &fields)
{
    QStringList out;
    for (const QString &part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

// The same few field lists (master fields, index fields, key fields) are
// split at every post: each list's text is split once. An entry keeps its
// text alive, so text at the same address with the same length is the same
// text (a changed list gets text of its own).
QStringList splitFields(const QString &fields)
{
    struct Split {
        QString text;
        QStringList names;
    };
    // Sixty-four slots, chosen by the text's data address. Two lists that land in the same slot
    // keep evicting each other and are split again each time, which gives the same result, only
    // more slowly.
    constexpr std::size_t Slots = 64;
    // Each thread has its own cache, so the slots are never shared between threads and need no
    // lock.
    thread_local std::array<Split, Slots> known;
    if (fields.isEmpty())
        return {};
    // The address is shifted right by 4 before taking it modulo 64: data at 0x1230 gives 0x123 =
    // 291, and 291 % 64 = 35, so it uses slot 35.
    Split &slot = known[(reinterpret_cast<quintptr>(fields.constData()) >> 4) % Slots];
    // A miss, meaning a different address or a different length, replaces the slot with a copy of
    // this text and its freshly split names.
    if (slot.text.constData() != fields.constData() || slot.text.size() != fields.size())
        slot = Split{fields, splitFieldsOnce(fields)};
    return slot.names;
}

// Scope guard that restores a value when the scope ends, also by exception.
template <typename T>
class Restore {
public:
    // Copying is deleted so that exactly one guard restores the value. Guards nested on the same
    // variable restore in reverse order as their scopes end.
    Restore(T &ref, T value) : ref_(ref), old_(ref) { ref_ = std::move(value); }
    ~Restore() { ref_ = std::move(old_); }
    Restore(const Restore &) = delete;
    Restore &operator=(const Restore &) = delete;

private:
    T &ref_;
    T old_;
};

// Both conditions, each in parentheses; an empty one is no condition.
SqlText bothHold(const SqlText &first, const SqlText &second)
{
    // An empty side gives back the other side unchanged, so bothHold of two empty conditions is
    // empty and the caller adds no WHERE.
    if (first.sql.isEmpty())
        return second;
    if (second.sql.isEmpty())
        return first;
    // The parentheses stop an OR inside either side from binding across the AND: "a OR b" with "c"
    // gives "(a OR b) AND (c)".
    SqlText both;
    both.append(QStringLiteral("(")).append(first).append(QStringLiteral(") AND ("));
    return both.append(second).append(QStringLiteral(")"));
}

// A master link that selects rows: every value of it known.
bool linkUsable(const QVariantList &link)
{
    // An empty link, or one with any null value such as a new master row that has no key yet,
    // selects nothing; fetchDetail then reads an empty set instead of filtering on it.
    return !link.isEmpty() && std::none_of(link.begin(), link.end(), [](const QVariant &v) { return v.isNull(); });
}

// Gives a field type to each result column when no fields are declared. Any metatype not listed,
// such as strings or byte arrays, becomes Text.
FieldType typeOfColumn(const QSqlField &column)
{
    switch (column.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::BigInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    case QMetaType::QTime:
        return FieldType::Time;
    default:
        return FieldType::Text;
    }
}

} // namespace

// Two nulls are equal, and a null never equals a non-null. Otherwise the values compare by
// keyText, so int 5 equals double 5.0 and the text "TRUE" equals a Boolean true.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return keyText(a) == keyText(b);
}

// Normalizes a value to text for key comparisons and hash keys, so that values of different
// QVariant types with the same meaning give the same text.
QString keyText(const QVariant &value)
{
    // Null maps to a one-character control text. It differs from the empty string, so a null key
    // and an empty-text key never collide.
    if (value.isNull())
        return QStringLiteral("\x01");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Every integer type goes through toLongLong, so qint32 7 and quint64 7 both give "7".
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // A whole-number double is printed as an integer, so 3.0 gives "3" and matches integer 3.
        // Otherwise 15 significant digits are used: 2.5 gives "2.5".
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        // A QTime goes through DateTime::fromTime; a QDate or QDateTime goes through toDateTime
        // and DateTime::naive. All of them end in the storage text, so dates of different types
        // compare on one form.
        return DateTime::toStorage(value.typeId() == QMetaType::QTime ? DateTime::fromTime(value.toTime())
                                                                      : DateTime::naive(value.toDateTime()));
    default: {
        // Other types use toString. The words true and false, in any letter case, become the
        // Boolean texts, so a text "True" matches a Boolean true.
        const QString text = value.toString();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("TRUE");
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("FALSE");
        return text;
    }
    }
}

// Only the connection reference and the name are stored here; fields and rows exist only after
// open.
Dataset::Dataset(Connection &connection, const QString &name, QObject *parent)
    : QObject(parent), connection_(connection), name_(name)
{
}

Dataset::~Dataset()
{
    // Leaves the master's detail list, so the master's later notifications and edit checks skip
    // this dataset.
    if (master_)
        master_->details_.removeAll(QPointer<Dataset>(this));
}

// ---------------------------------------------------------------- configuration

void Dataset::requireClosed(const char *what) const
{
    // Settings that change what is read (table, statement, fields, keys, link) are refused while
    // the dataset is open. The Error names the dataset and the setting passed as `what`.
    if (isActive())
        throw Error(QStringLiteral("Datová sada „%1“: %2 lze měnit jen u zavřené sady.")
                        .arg(name_, QString::fromUtf8(what)));
}

void Dataset::requireActive() const
{
    if (!isActive())
        throw Error(QStringLiteral("Datová sada „%1“ není otevřená.").arg(name_));
}

void Dataset::setTableName(const QString &table)
{
    requireClosed("název tabulky");
    tableName_ = table;
    // A new table may or may not have the row-version column, so the question is asked again the
    // next time usesRowVersions needs it.
    rowVersions_ = RowVersions::Unknown;
    // The cached select text named the old table; it is rebuilt by the next selectText call.
    selectText_.reset();
}

void Dataset::setSqlText(const QStringList &lines)
{
    requireClosed("text dotazu");
    sqlText_ = lines;
    // A new statement turns deferred reading off, so the next open reads rows at once.
    fetchDeferred_ = false;
}

void Dataset::setWhere(const QString &conditionText)
{
    setWhere(Condition::parse(conditionText));
}

void Dataset::setWhere(const Condition &condition)
{
    requireClosed("podmínku");
    where_ = condition;
    // Like a new statement, a new condition makes the next open read rows immediately.
    fetchDeferred_ = false;
}

void Dataset::setFetchDeferred(bool deferred)
{
    requireClosed("odložené čtení");
    fetchDeferred_ = deferred;
}

void Dataset::setPacketRecords(int rows)
{
    requireClosed("velikost dávky řádků");
    // A negative size becomes 0, and 0 turns packet reading off because readsInPackets needs a
    // size above zero.
    packetRecords_ = std::max(0, rows);
}

void Dataset::setFieldDefs(const QList<FieldDef> &defs)
{
    requireClosed("seznam polí");
    declared_ = defs;
    // The declared Data and Computed fields make up the SELECT column list, so the cached text is
    // dropped.
    selectText_.reset();
}

void Dataset::addField(const FieldDef &def)
{
    requireClosed("seznam polí");
    declared_ << def;
    selectText_.reset();
}

void Dataset::setKeyFields(const QString &fields)
{
    requireClosed("klíčová pole");
    keyFieldsText_ = fields;
    // The keys decide the ORDER BY of the cached select text, so it is rebuilt.
    selectText_.reset();
}

QStringList Dataset::keyFields() const
{
    QStringList out;
    // Lists the key names in the order buildFields resolved them. The list is empty before the
    // first open, or when no key was found.
    for (int index : keyIndexes_)
        out << defs_.at(index).name;
    return out;
}

void Dataset::setMasterSource(Dataset *master)
{
    requireClosed("hlavní datovou sadu");
    // A dataset cannot be its own master; this is checked before any list changes.
    if (master == this)
        throw Error(QStringLiteral("Datová sada „%1“ nemůže být hlavní sama sobě.").arg(name_));
    // Leaves the previous master's list before joining the new one, so a dataset sits on at most
    // one master's list. A null master only detaches it.
    if (master_)
        master_->details_.removeAll(QPointer<Dataset>(this));
    master_ = master;
    if (master_)
        master_->details_ << QPointer<Dataset>(this);
}

void Dataset::setMasterFields(const QString &fields)
{
    requireClosed("pole vazby");
    masterFields_ = fields;
}

void Dataset::setIndexFieldNames(const QString &fields)
{
    // While closed, the text is only stored; buildFields resolves it at the next open.
    if (!isActive()) {
        indexFieldNames_ = fields;
        return;
    }
    // A detail's link uses its leading index fields, so reordering an open detail is refused:
    // requireClosed throws because the dataset is active.
    if (master_)
        requireClosed("pole vazby detailu");
    QVector<int> order;
    // Every name is resolved before any state changes, so an unknown field throws and leaves the
    // old order in place.
    for (const QString &name : splitFields(fields))
        order << fieldByName(name).index();
    // A pending edit is posted or cancelled before reordering, so the edited row is not moved
    // mid-edit.
    checkBrowseMode();
    fetchRest(); // an order of its own needs every row
    indexFieldNames_ = fields;
    view_.setOrder(order);
    // The current row's id is kept, so the cursor stays on the same row after the reorder.
    const int keep = cur_ >= 0 ? rows_[view_[cur_]].id : -1;
    rebuildView(keep);
    emitReset();
    emitCurrent();
}

void Dataset::onFieldChange(const QString &fieldName, std::function<void(Field)> handler)
{
    // Handlers are stored by lower-cased name, and buildFields binds them again to indexes at
    // every open. They are also bound now when the field already exists. A null handler is
    // ignored.
    const int index = fieldIndex(fieldName);
    const QString key = fieldName.toLower();
    if (!handler)
        return;
    pendingChangeHandlers_[key].push_back(handler);
    if (index >= 0)
        changeHandlers_[index].push_back(std::move(handler));
}

// ---------------------------------------------------------------- fields

int Dataset::fieldIndex(const QString &name) const
{
    // A name written in the code (a literal, never freed) is found again by
    // where its characters are, checked against the field's name: no hash
    // of the characters for every value a rule reads.
    const bool literal = !name.data_ptr().isMutable() && !name.isNull();
    // Only for a literal whose character address was cached before. The entry is trusted only if
    // its index is still in range and that field's name still matches, because a reopen can move
    // names to other positions.
    if (literal) {
        const auto known = byLiteral_.constFind(name.constData());
        if (known != byLiteral_.cend() && *known < defs_.size()
            && defs_[*known].name.compare(name, Qt::CaseInsensitive) == 0)
            return *known;
    }
    // Rules name fields as declared: found without lower-casing the name.
    const auto exact = byExactName_.constFind(name);
    // The exact-case map is tried first, then the lower-cased one; the result is -1 when neither
    // knows the name.
    const int index = exact != byExactName_.cend() ? *exact : byName_.value(name.toLower(), -1);
    // Only found indexes are cached; an unknown literal is looked up again on every call.
    if (literal && index >= 0)
        byLiteral_.insert(name.constData(), index);
    return index;
}

Field Dataset::field(int index)
{
    // An out-of-range index throws an Error naming the dataset and the number.
    if (index < 0 || index >= defs_.size())
        throw Error(QStringLiteral("Datová sada „%1“ nemá pole číslo %2.").arg(name_).arg(index));
    return Field(this, index);
}

Field Dataset::fieldByName(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Datová sada „%1“ nemá pole „%2“.").arg(name_, name));
    return Field(this, index);
}

std::optional<Field> Dataset::findField(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        return std::nullopt;
    return Field(this, index);
}

Dataset::Row *Dataset::activeRow()
{
    // During calcFields the row being calculated is the active row even when it is not at cur_, so
    // the handler's field reads and writes reach that row.
    if (calcRow_)
        return const_cast<Row *>(calcRow_);
    // There is no active row when nothing is current or cur_ is outside the view; fieldValue then
    // returns an invalid QVariant.
    if (cur_ < 0 || cur_ >= view_.size())
        return nullptr;
    return &rows_[view_[cur_]];
}

const Dataset::Row *Dataset::activeRow() const
{
    return const_cast<Dataset *>(this)->activeRow();
}

QVariant Dataset::fieldValue(int index) const
{
    const Row *row = activeRow();
    return row ? rowValue(*row, index) : QVariant();
}

QVariant Dataset::fieldOldValue(int index) const
{
    const Row *row = activeRow();
    // Lookup and calculated fields have no stored copy, so their old value is the current one.
    // Data fields read storedValues(row), which gives the values from before the edit began.
    if (!row || defs_.at(index).kind == FieldKind::Lookup || defs_.at(index).kind == FieldKind::Calculated)
        return fieldValue(index);
    return storedValues(*row).value(index);
}

QVariant Dataset::rowValue(const Row &row, int index) const
{
    // Lookup values are computed on each read from the lookup dataset and this row's key fields.
    const FieldKind kind = defs_.at(index).kind;
    if (kind == FieldKind::Lookup)
        return lookupValue(row, index);
    // A calculated field read while the calculation is held back runs that calculation first. This
    // is skipped inside the calculation itself, which would otherwise start itself again.
    if (kind == FieldKind::Calculated && calculationPending_ && state_ != DatasetState::CalcFields)
        const_cast<Dataset *>(this)->settleCalculation();
    return row.values.at(index);
}

QVariant Dataset::valueAt(int position, int fieldIndex) const
{
    // A position past the rows read so far reads packets first. A position or field still out of
    // range then gives an invalid QVariant, not an Error.
    if (position >= view_.size())
        fetchUntil(position);
    if (position < 0 || position >= view_.size() || fieldIndex < 0 || fieldIndex >= defs_.size())
        return {};
    return rowValue(rows_[view_[position]], fieldIndex);
}

QVariant Dataset::coerce(const FieldDef &def, const QVariant &value) const
{
    // Null and invalid inputs both clear the field to a null value.
    if (value.isNull() || !value.isValid())
        return {};
    const auto refuse = [&](const char *what) {
        return Error(QStringLiteral("Hodnota „%1“ není %2 (pole „%3“).")
                         .arg(value.toString(), QString::fromUtf8(what), def.name));
    };
    switch (def.type) {
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::Memo: {
        // A date-time written into a text field takes the short date form; other values use
        // toString.
        QString text = value.typeId() == QMetaType::QDateTime ? DateTime::shortDate(value.toDateTime())
                                                              : value.toString();
        // Text is cut to def.size characters when a size is set: "abcdef" into size 4 stores
        // "abcd".
        if (def.size > 0 && text.size() > def.size)
            text.truncate(def.size);
        return text;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::AutoInc: {
        bool ok = true;
        qint64 number = 0;
        // Blank text clears the field rather than failing; other text must parse as a 64-bit
        // integer.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return {};
            number = text.toLongLong(&ok);
        } else if (value.typeId() == QMetaType::Double) {
            // A double is rounded to the nearest integer: 2.4 gives 2 and 2.5 gives 3.
            number = qRound64(value.toDouble());
        } else {
            number = value.toLongLong(&ok);
        }
        if (!ok)
            throw refuse("platné celé číslo");
        // BigInt keeps 64 bits; the other integer types are stored as int.
        if (def.type == FieldType::BigInt)
            return QVariant(qlonglong(number));
        return QVariant(int(number));
    }
    case FieldType::Decimal:
    case FieldType::Float: {
        bool ok = true;
        double number = 0;
        if (value.typeId() == QMetaType::QString) {
            // A decimal comma is accepted: " 3,5 " becomes 3.5. Blank text clears the field.
            const QString text = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
            if (text.isEmpty())
                return {};
            number = text.toDouble(&ok);
        } else {
            number = value.toDouble(&ok);
        }
        if (!ok)
            throw refuse("platné číslo");
        return number;
    }
    case FieldType::DateTime:
    case FieldType::Time: {
        // Typed dates and times convert directly. Integers and doubles go through
        // DateTime::fromSerial.
        switch (value.typeId()) {
        case QMetaType::QDateTime: return DateTime::naive(value.toDateTime());
        case QMetaType::QDate: return DateTime::fromDate(value.toDate());
        case QMetaType::QTime: return DateTime::fromTime(value.toTime());
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong: return DateTime::fromSerial(value.toDouble());
        default: break;
        }
        // Text is tried in the workstation format first and then in the storage format. Blank text
        // clears the field, and text matching neither format throws.
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        if (auto parsed = DateTime::parseWorkstation(text))
            return *parsed;
        if (auto parsed = DateTime::fromStorage(text))
            return *parsed;
        throw refuse("platné datum ani čas");
    }
    case FieldType::Boolean: {
        // Trimmed text true, false, 1 or 0 is accepted in any letter case, and blank text clears
        // the field; any other text throws. Values that are not text use QVariant::toBool.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("true") || text == QLatin1String("1"))
                return true;
            if (text == QLatin1String("false") || text == QLatin1String("0"))
                return false;
            if (text.isEmpty())
                return {};
            throw refuse("logická hodnota");
        }
        return value.toBool();
    }
    }
    // A field type not handled above keeps the value unchanged.
    return value;
}

void Dataset::setFieldValue(int index, const QVariant &value)
{
    const FieldDef &def = defs_.at(index);
    // Inside calcFields only Calculated fields may be set. The value goes straight into the row
    // under calculation, with no edit state, modified flag, signal or change handler.
    if (state_ == DatasetState::CalcFields) {
        if (def.kind != FieldKind::Calculated)
            throw Error(QStringLiteral("Při výpočtu lze nastavit jen počítaná pole (pole „%1“).").arg(def.name));
        activeRow()->values[index] = coerce(def, value);
        return;
    }
    switch (def.kind) {
    case FieldKind::Computed:
        throw Error(QStringLiteral("Pole „%1“ počítá databáze, nelze je měnit.").arg(def.name));
    case FieldKind::Lookup:
        throw Error(QStringLiteral("Pole „%1“ je převzaté z jiné tabulky, nelze je měnit.").arg(def.name));
    case FieldKind::Calculated:
        throw Error(QStringLiteral("Pole „%1“ je vypočtené, nelze je měnit.").arg(def.name));
    case FieldKind::Data:
        break;
    }
    // AutoInc fields are refused like read-only ones, because the database assigns their values.
    if (def.readOnly || def.type == FieldType::AutoInc)
        throw Error(QStringLiteral("Pole „%1“ je jen pro čtení.").arg(def.name));
    if (!isEditing())
        throw Error(QStringLiteral("Datová sada „%1“ není v režimu úprav, pole „%2“ nelze měnit.")
                        .arg(name_, def.name));
    // The value goes to the current row; isEditing means cur_ points at the row being edited or
    // inserted.
    const int rowIndex = view_[cur_];
    rows_[rowIndex].values[index] = coerce(def, value);
    modified_ = true;
    // While a newRecord rule fills a new row, the calculation only waits for settleCalculation, so
    // it runs once and not once per field.
    if (calculationHeld_ > 0)
        calculationPending_ = true;
    else
        calculate(rows_[rowIndex]);
    if (!controlsDisabled())
        Q_EMIT rowChanged(cur_);
    // Handlers run after the value is stored, the row recalculated and the signal sent, so a
    // handler reading the field sees the new value.
    const auto handlers = changeHandlers_.find(index);
    if (handlers == changeHandlers_.end())
        return;
    // A copy: a handler may add another one for the same field.
    const ChangeHandlers toRun = handlers->second;
    for (const auto &handler : toRun)
        handler(Field(this, index));
}

QVariant Dataset::fromDatabase(int index, const QVariant &value) const
{
    // Turns a driver value into the field's type. A null stays null whatever the type.
    if (value.isNull())
        return {};
    const FieldDef &def = defs_.at(index);
    switch (def.type) {
    case FieldType::DateTime:
    case FieldType::Time:
        // Text that the storage format does not parse is kept as the raw string, so a bad value
        // does not fail the whole read.
        if (value.typeId() == QMetaType::QString) {
            if (auto parsed = DateTime::fromStorage(value.toString()))
                return *parsed;
            return value;
        }
        if (value.typeId() == QMetaType::QDate)
            return DateTime::fromDate(value.toDate());
        if (value.typeId() == QMetaType::QTime)
            return DateTime::fromTime(value.toTime());
        return DateTime::naive(value.toDateTime());
    case FieldType::Boolean:
        // Text "true", "t" or "1", in any case, reads as true; any other text reads as false.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().toLower();
            return text == QLatin1String("true") || text == QLatin1String("t") || text == QLatin1String("1");
        }
        return value.toBool();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return value.toInt();
    case FieldType::BigInt:
        return value.toLongLong();
    case FieldType::Decimal:
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::Memo:
        return value.toString();
    }
    return value;
}

QVariant Dataset::toParam(int index, const QVariant &value) const
{
    const FieldDef &def = defs_.at(index);
    // PostgreSQL gets numbers as fixed text. A Decimal with scale 2 sends 3.14159 as "3.14", and
    // without a scale it uses 15 significant digits. A Float uses 17 digits, which is enough to
    // read back the same double.
    if (!value.isNull() && connection_.engine() == Engine::PostgreSQL) {
        // Exact text for the optimistic comparison of stored numbers.
        if (def.type == FieldType::Decimal)
            return def.scale > 0 ? QString::number(value.toDouble(), 'f', def.scale)
                                 : QString::number(value.toDouble(), 'g', 15);
        if (def.type == FieldType::Float)
            return QString::number(value.toDouble(), 'g', 17);
    }
    // Any other value or engine is converted by the dialect.
    return connection_.dialect().toParam(value);
}

// ---------------------------------------------------------------- opening

void Dataset::buildFields(const QSqlRecord *record)
{
    // The cached column mapping belongs to the old field list.
    lastColumns_.reset();
    defs_ = declared_;
    // With nothing declared, every result column becomes a Data field whose type comes from
    // typeOfColumn; inferredTypes_ records which path was taken.
    if (defs_.isEmpty() && record) {
        for (int i = 0; i < record->count(); ++i) {
            FieldDef def;
            def.name = record->fieldName(i);
            def.type = typeOfColumn(record->field(i));
            defs_ << def;
        }
        inferredTypes_ = true;
    } else {
        inferredTypes_ = false;
    }
    byName_.clear();
    lowerNames_.clear();
    // byName_ maps lower-cased names to indexes, and byExactName_ maps each spelling to the index
    // byName_ ended up with. Two fields that differ only in case therefore both resolve to the
    // later one.
    for (int i = 0; i < defs_.size(); ++i) {
        lowerNames_ << defs_[i].name.toLower();
        byName_.insert(lowerNames_.back(), i);
    }
    byExactName_.clear();
    for (int i = 0; i < defs_.size(); ++i)
        byExactName_.insert(defs_[i].name, byName_.value(lowerNames_[i]));

    // Named key fields must all exist; an unknown one throws and aborts the open.
    keyIndexes_.clear();
    const QStringList keys = splitFields(keyFieldsText_);
    for (const QString &key : keys) {
        const int index = fieldIndex(key);
        if (index < 0)
            throw Error(QStringLiteral("Datová sada „%1“: klíčové pole „%2“ neexistuje.").arg(name_, key));
        keyIndexes_ << index;
    }
    // Without named keys, the first AutoInc field is the key; failing that, a Data field called ID
    // in any case. With neither, the dataset has no key and requireKey refuses updates and
    // deletes.
    if (keys.isEmpty()) {
        for (int i = 0; i < defs_.size() && keyIndexes_.isEmpty(); ++i)
            if (defs_[i].type == FieldType::AutoInc)
                keyIndexes_ << i;
        if (keyIndexes_.isEmpty() && fieldIndex(QStringLiteral("ID")) >= 0
            && defs_[fieldIndex(QStringLiteral("ID"))].kind == FieldKind::Data)
            keyIndexes_ << fieldIndex(QStringLiteral("ID"));
    }

    // The index field names set the view's client-side order; an unknown name throws.
    QVector<int> order;
    for (const QString &name : splitFields(indexFieldNames_)) {
        const int index = fieldIndex(name);
        if (index < 0)
            throw Error(QStringLiteral("Datová sada „%1“: pole řazení „%2“ neexistuje.").arg(name_, name));
        order << index;
    }
    view_.setOrder(order);

    // Handlers are bound again from names to the new indexes. Handlers whose names are not fields
    // of this open stay pending but are not bound.
    changeHandlers_.clear();
    for (auto it = pendingChangeHandlers_.cbegin(); it != pendingChangeHandlers_.cend(); ++it) {
        const int index = fieldIndex(it->first);
        if (index >= 0)
            changeHandlers_[index] = it->second;
    }
}

void Dataset::applyDeclaredColumnTypes()
{
    // SQLite reports every date-time and Boolean as text or integer; the
    // table's declared column types say what they hold.
    if (connection_.engine() != Engine::SQLite || tableName_.isEmpty() || isQuery())
        return;
    QSqlQuery query = connection_.exec(QStringLiteral("SELECT name, type FROM pragma_table_xinfo(?)"), {tableName_});
    while (query.next()) {
        const int index = fieldIndex(query.value(0).toString());
        const QString type = query.value(1).toString().toUpper();
        if (index < 0)
            continue;
        // Declared types containing DATE or TIME (for example TIMESTAMP) become DateTime, and
        // those containing BOOL become Boolean; other types keep what the result reported.
        if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME")))
            defs_[index].type = FieldType::DateTime;
        else if (type.contains(QLatin1String("BOOL")))
            defs_[index].type = FieldType::Boolean;
    }
}

void Dataset::markGeneratedColumns()
{
    if (tableName_.isEmpty() || isQuery())
        return;
    // The dialect's statement returns the names of the table's generated columns in its first
    // column.
    QSqlQuery query = connection_.exec(connection_.dialect().generatedColumns(tableName_));
    while (query.next()) {
        // Names are matched without regard to case. A generated column with no matching field is
        // ignored, and a match becomes Computed and read-only, so setFieldValue refuses it.
        const QString name = query.value(0).toString().toLower();
        for (FieldDef &def : defs_)
            if (def.name.toLower() == name) {
                def.kind = FieldKind::Computed;
                def.readOnly = true;
            }
    }
}

QStringList Dataset::selectColumns(bool withMark) const
{
    QStringList columns;
    const SqlDialect &dialect = connection_.dialect();
    bool versionDeclared = false;
    // Only declared Data and Computed fields become columns. An empty list makes selectText fall
    // back to SELECT *.
    for (const FieldDef &def : declared_)
        if (def.kind == FieldKind::Data || def.kind == FieldKind::Computed) {
            columns << dialect.quoteIdentifier(def.name);
            versionDeclared = versionDeclared || def.name.compare(rowVersionColumn, Qt::CaseInsensitive) == 0;
        }
    // The row version is added only when the table has it and no field declares it. When the
    // dialect supplies an expression, it is aliased to the version column name so the result can
    // be matched by that name.
    if (rowVersions_ == RowVersions::Present && !versionDeclared) {
        const QString quoted = dialect.quoteIdentifier(rowVersionColumn);
        const QString value = rowVersionValue();
        columns << (value == quoted ? quoted : value + QStringLiteral(" AS ") + quoted);
    }
    const QString mark = dialect.rowVersionMark();
    // The mark is left out of the RETURNING list (withMark false), since a write's returned
    // columns carry no snapshot mark.
    if (withMark && rowVersions_ == RowVersions::Present && !mark.isEmpty())
        // A subquery: one value for the statement, not one per row.
        columns << QStringLiteral("(%1) AS %2").arg(mark, dialect.quoteIdentifier(rowVersionMarkColumn));
    return columns;
}

QString Dataset::rowVersionValue() const
{
    const SqlDialect &dialect = connection_.dialect();
    return dialect.rowVersionValue(dialect.quoteIdentifier(rowVersionColumn));
}

Dataset::SelectText Dataset::selectText() const
{
    if (selectText_)
        return *selectText_;
    const SqlDialect &dialect = connection_.dialect();
    SelectText text;
    const QStringList columns = selectColumns(true);
    // With no declared columns the statement reads every column.
    text.columns = columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", "));
    text.from = QStringLiteral(" FROM ") + dialect.quoteIdentifier(tableName_);
    // The server's order is the key's: stable between re-reads.
    const QStringList keys = keyFieldNamesForOrder();
    if (!keys.isEmpty()) {
        QStringList quoted;
        for (const QString &key : keys)
            quoted << dialect.quoteIdentifier(key);
        text.order = QStringLiteral(" ORDER BY ") + quoted.join(QStringLiteral(", "));
    }
    // The RETURNING list has the same columns as the SELECT, minus the mark subquery.
    text.returning = selectColumns(false).join(QStringLiteral(", "));
    // Whether the table has row versions is asked once: the text is kept from then on.
    if (rowVersions_ != RowVersions::Unknown)
        selectText_ = text;
    return text;
}

// Builds SELECT <columns>[, <extra>] FROM <table>[ WHERE <where>]<order>. resyncChanged passes its
// count subquery as the extra column.
SqlText Dataset::tableSelect(const SqlText &where, const SqlText &extraColumn) const
{
    if (tableName_.isEmpty())
        throw Error(QStringLiteral("Datová sada „%1“ nemá tabulku ani text dotazu.").arg(name_));
    const SelectText text = selectText();
    SqlText statement;
    statement.append(QStringLiteral("SELECT ") + text.columns);
    if (!extraColumn.sql.isEmpty())
        statement.append(QStringLiteral(", ")).append(extraColumn);
    statement.append(text.from);
    if (!where.sql.isEmpty())
        statement.append(QStringLiteral(" WHERE ")).append(where);
    statement.append(text.order);
    return statement;
}

QStringList Dataset::keyFieldNamesForOrder() const
{
    // Chooses the ordering key from the declared list, in the same order of fallbacks as
    // buildFields. This works before fields are built, while the select text is being composed.
    const QStringList explicitKeys = splitFields(keyFieldsText_);
    if (!explicitKeys.isEmpty())
        return explicitKeys;
    for (const FieldDef &def : declared_)
        if (def.type == FieldType::AutoInc)
            return {def.name};
    for (const FieldDef &def : declared_)
        if (def.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 && def.kind == FieldKind::Data)
            return {def.name};
    return {};
}

SqlText Dataset::queryStatement(const Condition &where) const
{
    // The query's lines are joined by newlines, and bindConditions adds the condition to that
    // text.
    return bindConditions(sqlText_.join(QLatin1Char('\n')), connection_.dialect(), where);
}

SqlText Dataset::selectStatement() const
{
    return selectStatement(where_);
}

SqlText Dataset::selectStatement(const Condition &where) const
{
    if (isQuery())
        return queryStatement(where);
    // An empty condition gives a select with no WHERE.
    return tableSelect(where.isEmpty() ? SqlText{} : where.toSql(connection_.dialect()));
}

// Reads the rows of the statement. A caller's condition reads fields of the
// tables: the declared ones are checked before, any other refusal of the
// engine is looked into after.
void Dataset::fetchAll()
{
    // With declared fields, every name the condition uses must be a declared Data or Computed
    // field; otherwise requireKnownFields throws before any statement runs.
    if (!isQuery() && !declared_.isEmpty())
        where_.requireKnownFields([this](const QString &name) {
            return std::any_of(declared_.cbegin(), declared_.cend(), [&](const FieldDef &def) {
                return (def.kind == FieldKind::Data || def.kind == FieldKind::Computed)
                    && def.name.compare(name, Qt::CaseInsensitive) == 0;
            });
        });
    // When the engine refuses the read, requireWhereFields may replace the error with one that
    // names the unknown field; otherwise the original error is rethrown.
    try {
        fetch(snapshotStatement());
    } catch (const Error &) {
        requireWhereFields();
        throw;
    }
}

SqlText Dataset::snapshotStatement()
{
    // Packet state is reset, so the read starts from the first key again.
    pushedFilter_.reset();
    lastPacketKey_ = QVariant();
    morePackets_ = false;
    // A filter is sent to SQL only for a dataset without a master that has an active, non-empty
    // filter RowCursor accepts. pushedFilter_ keeps its text, so applyFilterChange can tell when a
    // different filter applies.
    if (!master_ && view_.isFiltered() && !view_.filter().isEmpty() && RowCursor::canFilterInSql(*this))
        pushedFilter_ = view_.filter().text();
    // Packet reading takes precedence; packetStatement adds the pushed filter through
    // snapshotCondition.
    if (readsInPackets())
        return packetStatement();
    if (!pushedFilter_)
        return selectStatement();
    // A table's filter reads its columns: one WHERE with the condition.
    if (!isQuery())
        return tableSelect(snapshotCondition().value_or(SqlText{}));
    // A query with a pushed filter reads through RowCursor's statement.
    return RowCursor(*this).statement();
}

bool Dataset::readsInPackets() const
{
    // Packets need a positive size, no master, a table and not a query, declared fields, exactly
    // one key field, no client-side order, and a server order by that single key. Only then does
    // "key > last key" find the next rows without gaps or repeats.
    return packetRecords_ > 0 && !master_ && !isQuery() && !declared_.isEmpty() && keyIndexes_.size() == 1
        && indexFieldNames_.isEmpty() && keyFieldNamesForOrder().size() == 1;
}

// The next rows by the key, after the last one read.
SqlText Dataset::packetStatement() const
{
    SqlText after;
    // The first packet has no lower bound. Later ones ask for rows above the last key read: with
    // 100 rows per packet and last key 250, the next read is key > 250, in key order, limited to
    // 100 rows by the dialect's clause.
    if (!lastPacketKey_.isNull()) {
        const int key = keyIndexes_.first();
        after.append(connection_.dialect().quoteIdentifier(defs_.at(key).name) + QStringLiteral(" > "))
            .bind(toParam(key, lastPacketKey_));
    }
    return tableSelect(bothHold(snapshotCondition().value_or(SqlText{}), after)).append(connection_.dialect().firstRowsClause(packetRecords_));
}

// Rows read later come after those held: the view grows at its end. No
// signal: whoever asked for a position or a count gets it right away.
bool Dataset::fetchPacket()
{
    // No read once a packet came back short or the dataset was closed.
    if (!morePackets_ || !isActive())
        return false;
    const int first = int(rows_.size());
    // Append mode keeps the held rows. An empty packet ends reading, because fetch sets
    // morePackets_ false when 0 rows came back.
    if (fetch(packetStatement(), true) == 0)
        return false;
    // The version bump tells moveTo that the view changed while it was working.
    ++viewVersion_;
    view_.appendFrom(first);
    return true;
}

void Dataset::fetchUntil(int position) const
{
    Dataset *self = const_cast<Dataset *>(this);
    // Reads packets until the position exists or no more come. It is const so that const readers
    // such as valueAt can call it, and the packet state changes through the cast.
    while (position >= view_.size() && self->fetchPacket()) {
    }
}

void Dataset::fetchRest() const
{
    // Asking for the largest int position reads every remaining packet.
    fetchUntil(std::numeric_limits<int>::max());
}

// A client-side filter may pass none of the rows read so far.
void Dataset::readUntilOneShown(int keepRowId)
{
    // Runs only when no held row passes the filter and packets remain; it reads until a row shows
    // or the set ends, then places the cursor on it.
    if (!view_.isEmpty() || !morePackets_)
        return;
    fetchUntil(0);
    placeCurrent(keepRowId, 0);
}

// After the engine refused the statement: runs it once per field of the
// caller's condition with a condition on that field alone that holds for
// no row, and names the first field the engine finds no column for.
void Dataset::requireWhereFields() const
{
    // "f IS NULL AND f IS NOT NULL" holds for no row, yet the engine must still resolve the
    // column. A refusal the dialect reads as a missing column names f. Other refusals are ignored
    // here, so the caller rethrows the original error.
    for (const QString &field : where_.fieldReferences()) {
        const Condition probe = Condition::parse(field + QStringLiteral(" IS NULL AND ") + field
                                                 + QStringLiteral(" IS NOT NULL"));
        QSqlQuery query(connection_.database());
        if (!connection_.tryExec(query, selectStatement(probe))
            && connection_.dialect().namesNoColumn(query.lastError()))
            throw Error(where_.unknownFieldMessage(field));
    }
}

void Dataset::requireFilterFields(const Condition &filter) const
{
    // Every name the filter uses must be a field of this dataset; this also accepts lookup and
    // calculated fields.
    filter.requireKnownFields([this](const QString &name) { return fieldIndex(name) >= 0; });
}

SqlText Dataset::detailStatement(const QVariantList &link) const
{
    return tableSelect(detailCondition(link));
}

SqlText Dataset::detailCondition(const QVariantList &link) const
{
    // Builds "f1 = ? AND f2 = ?" from the link fields and the master's values, then adds the
    // dataset's own condition in parentheses.
    const QStringList fields = linkFields();
    const SqlDialect &dialect = connection_.dialect();
    SqlText where;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            where.append(QStringLiteral(" AND "));
        where.append(dialect.quoteIdentifier(fields[i]) + QStringLiteral(" = "));
        // A link value whose field is not found here is bound by the dialect without this
        // dataset's number formatting.
        const int index = fieldIndex(fields[i]);
        where.bind(index >= 0 ? toParam(index, link[i]) : dialect.toParam(link[i]));
    }
    // A query dataset cannot be a detail; it throws here instead of running the statement.
    if (isQuery())
        throw Error(QStringLiteral("Datová sada „%1“: dotaz nemůže být podřízen jiné sadě.").arg(name_));
    return bothHold(where, where_.isEmpty() ? SqlText{} : where_.toSql(dialect));
}

void Dataset::open()
{
    if (isActive())
        return;
    // Master fields pair with the leading index fields one to one: masterFields "A;B" with index
    // fields "X" throws, while "A" with "X;Y" links A to X.
    if (master_ && splitFields(masterFields_).size() > splitFields(indexFieldNames_).size())
        throw Error(QStringLiteral("Datová sada „%1“: pole vazby „%2“ neodpovídají polím „%3“.")
                        .arg(name_, indexFieldNames_, masterFields_));
    try {
        // The state becomes Browse before reading. Any failure below turns the dataset back into a
        // closed, empty one and rethrows.
        state_ = DatasetState::Browse;
        lookupCache_.clear();
        // Declared fields are built now. Otherwise defsReady_ stays false and fetch builds the
        // fields from the first result's columns.
        if (!declared_.isEmpty())
            buildFields(nullptr);
        if (master_) {
            defsReady_ = !declared_.isEmpty();
            fetchDetail(currentMasterLink());
        } else if (fetchDeferred_ && !declared_.isEmpty() && !view_.isFiltered()) {
            defsReady_ = true;
            rows_.clear();
        } else {
            defsReady_ = !declared_.isEmpty();
            fetchAll();
        }
        if (view_.isFiltered())
            requireFilterFields(view_.filter());
    } catch (...) {
        state_ = DatasetState::Inactive;
        rows_.clear();
        view_.clear();
        cur_ = -1;
        throw;
    }
    // No row to keep (-1), so the cursor lands on the first row of the view.
    rebuildView(-1);
    readUntilOneShown(-1);
    // Both flags start at the ends, and eof is cleared when any row shows; bof stays set at the
    // first row.
    eof_ = bof_ = true;
    if (!view_.isEmpty())
        eof_ = false;
    if (!controlsDisabled())
        Q_EMIT stateChanged();
    emitReset();
    emitCurrent();
    fire(events.afterOpen);
    fire(events.afterScroll);
    // A forced notify makes each detail read its rows for this master's first row, even if the
    // link looks unchanged.
    notifyDetails(true);
}

void Dataset::close()
{
    if (!isActive())
        return;
    // A pending edit is posted or cancelled first. If the post fails, the dataset stays open.
    checkBrowseMode();
    fire(events.beforeClose);
    // The rows, the lookup cache, the master link read and the packet state are all cleared, so
    // the next open starts from nothing.
    rows_.clear();
    view_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    lookupCache_.clear();
    fetchedLink_.clear();
    linkFetched_ = false;
    pushedFilter_.reset();
    morePackets_ = false;
    lastPacketKey_ = QVariant();
    setState(DatasetState::Inactive);
    emitReset();
    notifyDetails(true);
}

int Dataset::fetch(const SqlText &statement, bool append)
{
    // Runs the statement and returns the number of rows it added. With append false, the rows read
    // replace every held row.
    QSqlQuery query = connection_.exec(statement);
    const auto result = connection_.resultColumns(query);
    // The first result decides the fields when none were built from declarations.
    const bool buildingFields = !defsReady_;
    if (buildingFields) {
        buildFields(&result->record());
        defsReady_ = true;
    }
    const QVector<int> columns = columnIndexes(result);
    // Every Data or Computed field needs a column in the result. A missing one throws before any
    // held row is replaced.
    for (int i = 0; i < defs_.size(); ++i) {
        const FieldDef &def = defs_[i];
        if ((def.kind == FieldKind::Data || def.kind == FieldKind::Computed) && columns[i] < 0)
            throw Error(QStringLiteral("Datová sada „%1“: sloupec „%2“ v databázi chybí.").arg(name_, def.name));
    }
    if (!append) {
        rows_.clear();
        // unheldRows_ counts rows of the set that are not held, and a full read holds all of them.
        unheldRows_ = 0;
    }
    const size_t first = rows_.size();
    // The rows of a later packet do not move the mark: a row held already
    // may have changed since the first packet with a lower version than
    // theirs.
    VersionsRead versions;
    // The mark column is present only when the select asked for it (selectColumns(true) with a
    // dialect mark).
    const int markColumn = result->indexOf(rowVersionMarkColumn);
    while (query.next()) {
        rows_.push_back(readRow(query, columns));
        versions.note(query, rows_.back().version, markColumn);
    }
    // Only now may the connection run another statement: PostgreSQL streams
    // the rows of a forward-only query.
    query.finish();
    // Only a full read resets what the held rows have seen.
    if (!append)
        versionsSeen_ = seenAfter({}, versions);
    // The first result also settles the field types: generated columns are marked, and SQLite
    // types are inferred from a query's values or read from a table's declarations. The rows
    // already read are then converted again to the corrected types.
    if (buildingFields) {
        markGeneratedColumns();
        if (isQuery()) {
            inferDateColumns();
        } else {
            applyDeclaredColumnTypes();
            for (Row &row : rows_)
                for (int i = 0; i < defs_.size(); ++i)
                    row.values[i] = fromDatabase(i, row.values[i]);
        }
    }
    // Only the rows added by this read are calculated.
    for (size_t i = first; i < rows_.size(); ++i)
        calculate(rows_[i]);
    const int read = int(rows_.size() - first);
    if (readsInPackets()) {
        // A full packet means more may follow: 100 rows of 100 asks for another packet, while 37
        // of 100 was the last one.
        morePackets_ = read == packetRecords_;
        if (read > 0)
            lastPacketKey_ = rows_.back().values.at(keyIndexes_.first());
    }
    return read;
}

// The column of each field in the record (-1: none), and after them the
// column of the row version.
QVector<int> Dataset::columnIndexes(const QSqlRecord &record) const
{
    // Wraps a record so the cached overload can match its columns.
    return columnIndexes(std::make_shared<const ResultColumns>(record));
}

// The column of each field in the result (-1: none), and after them the
// column of the row version.
QVector<int> Dataset::columnIndexes(const std::shared_ptr<const ResultColumns> &result) const
{
    // The same statement's columns come again with every write and re-read:
    // matched by name once.
    const bool versions = rowVersions_ == RowVersions::Present;
    // The last mapping is reused when the same result object, or one with the same column names,
    // comes back and the presence of row versions has not changed.
    if (lastColumns_ && lastColumns_->versions == versions
        && (lastColumns_->result == result || lastColumns_->result->names() == result->names()))
        return lastColumns_->columns;
    QVector<int> columns(defs_.size(), -1);
    for (int i = 0; i < defs_.size(); ++i)
        if (defs_[i].kind == FieldKind::Data || defs_[i].kind == FieldKind::Computed)
            columns[i] = result->indexOf(lowerNames_[i]);
    // One entry past the fields holds the version column, or -1 when the table has no versions.
    columns << (versions ? result->indexOf(rowVersionColumn) : -1);
    lastColumns_ = ColumnsOfResult{result, versions, columns};
    return columns;
}

void Dataset::readColumns(Row &row, const QSqlQuery &query, const QVector<int> &columns) const
{
    for (int i = 0; i < defs_.size(); ++i)
        if (columns[i] >= 0)
            row.values[i] = fromDatabase(i, query.value(columns[i]));
    row.original.clear(); // as stored now
    // columns.value gives -1 past the end, so a mapping without the extra entry reads no version
    // and leaves row.version as it was.
    const int version = columns.value(defs_.size(), -1);
    if (version >= 0)
        row.version = query.value(version).toLongLong();
}

Dataset::Row Dataset::readRow(const QSqlQuery &query, const QVector<int> &columns)
{
    Row row;
    // Row ids only grow during the dataset's life, so a bookmark's rowId never matches a row read
    // later.
    row.id = nextRowId_++;
    row.values.resize(defs_.size());
    readColumns(row, query, columns);
    return row;
}

void Dataset::inferDateColumns()
{
    // SQLite reports stored date-times as text: a column of undeclared type
    // whose every value is in the storage format holds date-times.
    if (connection_.engine() != Engine::SQLite)
        return;
    // A stored date-time is recognized by length, a space at position 10 and a successful
    // DateTime::fromStorage parse.
    const auto isStorageText = [](const QString &text) {
        return text.size() == 23 && text[10] == QLatin1Char(' ') && DateTime::fromStorage(text).has_value();
    };
    for (int i = 0; i < defs_.size(); ++i) {
        if (defs_[i].type != FieldType::Text)
            continue;
        bool any = false;
        bool all = true;
        for (const Row &row : rows_) {
            const QVariant &v = row.values[i];
            if (v.isNull())
                continue;
            any = true;
            if (!isStorageText(v.toString())) {
                all = false;
                break;
            }
        }
        // A column with no non-null value stays Text, and so does a column with one value in
        // another form.
        if (!any || !all)
            continue;
        defs_[i].type = FieldType::DateTime;
        for (Row &row : rows_) {
            row.values[i] = fromDatabase(i, row.values[i]);
        }
    }
}

// The calculation held back while the rules filled a new row.
void Dataset::settleCalculation()
{
    // Clearing the flag first means a rule that reads a calculated field during the calculation
    // does not start it again; with nothing pending it returns.
    if (!std::exchange(calculationPending_, false))
        return;
    // Only the row being edited is calculated; if the edit has ended, the flag is just cleared.
    if (isEditing() && cur_ >= 0)
        calculate(rows_[view_[cur_]]);
}

void Dataset::calculate(Row &row)
{
    // With no calcFields handler, calculated fields are left as they are.
    if (events.calcFields.empty())
        return;
    // Calculated fields are cleared first, so one the handler does not set reads as null and never
    // as a value left from an earlier calculation.
    for (int i = 0; i < defs_.size(); ++i)
        if (defs_[i].kind == FieldKind::Calculated)
            row.values[i] = QVariant();
    // For the handler's duration the row is the active row and the state is CalcFields; both are
    // put back on exit, also when the handler throws.
    Restore<const Row *> rowGuard(calcRow_, &row);
    Restore<DatasetState> stateGuard(state_, DatasetState::CalcFields);
    events.calcFields(*this);
}

// ---------------------------------------------------------------- view

int Dataset::rowCount() const
{
    // Counts every held row, deleted ones included. isDropped, shownValue and the other accessors
    // below address rows_ by index, not by view position.
    return int(rows_.size());
}

bool Dataset::isDropped(int row) const
{
    return rows_[row].deleted;
}

QVariant Dataset::shownValue(int row, int field) const
{
    return rowValue(rows_[row], field);
}

int Dataset::fieldIndexOf(const QString &name) const
{
    return fieldIndex(name);
}

bool Dataset::isTextField(int field) const
{
    return isTextType(defs_[field].type);
}

void Dataset::rebuildView(int keepRowId)
{
    // The version bump lets moveTo notice that a post or cancel reshaped the view under it.
    ++viewVersion_;
    const int oldPosition = cur_;
    view_.rebuild();
    // The row with keepRowId is kept current when it still shows; otherwise the cursor stays near
    // its old position.
    placeCurrent(keepRowId, oldPosition);
}

// Only the given rows changed: they alone are placed again.
void Dataset::rearrangeView(const QSet<int> &rows, int keepRowId)
{
    ++viewVersion_;
    const int oldPosition = cur_;
    view_.rearrange(rows);
    placeCurrent(keepRowId, oldPosition);
}

void Dataset::placeCurrent(int keepRowId, int oldPosition)
{
    // For example, old position 7 in a view now 5 rows long, with the kept row gone, lands on
    // position 4. An empty view leaves cur_ at -1 with eof and bof set.
    cur_ = -1;
    if (keepRowId >= 0)
        cur_ = positionOfRow(keepRowId);
    if (cur_ < 0 && !view_.isEmpty())
        cur_ = std::clamp(oldPosition, 0, int(view_.size()) - 1);
    if (view_.isEmpty())
        eof_ = bof_ = true;
}

int Dataset::positionOfRow(int rowId) const
{
    // A linear search of the view by row id; -1 when the row is not shown.
    return view_.find([&](int row) { return rows_[row].id == rowId; });
}

int Dataset::currentRowId() const
{
    return cur_ >= 0 ? rows_[view_[cur_]].id : -1;
}

void Dataset::afterViewChange(int previousRowId)
{
    emitReset();
    emitCurrent();
    // Details are notified and afterScroll fires only when a different row became current.
    if (currentRowId() != previousRowId) {
        notifyDetails(false);
        fire(events.afterScroll);
    }
}

void Dataset::setFilter(const QString &text)
{
    Condition condition = Condition::parse(text);
    // Fields are checked and the edit ended only while filtering is on; the text of an inactive
    // filter is stored unchecked.
    if (isActive() && view_.isFiltered()) {
        requireFilterFields(condition);
        checkBrowseMode();
    }
    filterText_ = text;
    view_.setFilter(std::move(condition));
    // The rows are arranged again only when the filter applies to an open dataset.
    if (isActive() && view_.isFiltered())
        applyFilterChange();
}

// A dataset over a whole season reads its rows for the first time through
// the filter; rows read through a filter that no longer holds are read
// again; otherwise the rows held are arranged anew.
void Dataset::applyFilterChange()
{
    if (rowsDeferred()) {
        if (view_.isFiltered())
            fetchDeferredRows();
    } else if (pushedFilter_ && !(view_.isFiltered() && view_.filter().text() == *pushedFilter_)) {
        // refetchKeepingPosition rebuilds the view and sends the signals itself, so this returns
        // at once.
        refetchKeepingPosition();
        return;
    }
    // Otherwise the held rows are filtered again, keeping the current row when it still passes.
    const int previous = currentRowId();
    rebuildView(previous);
    readUntilOneShown(previous);
    afterViewChange(previous);
}

void Dataset::setFiltered(bool on)
{
    if (on == view_.isFiltered())
        return;
    if (isActive()) {
        // Turning filtering on checks the filter's fields; either change ends a pending edit
        // first.
        if (on)
            requireFilterFields(view_.filter());
        checkBrowseMode();
    }
    // The flag is set even on a closed dataset, so open reads through the filter.
    view_.setFiltered(on);
    if (isActive())
        applyFilterChange();
}

// ---------------------------------------------------------------- navigation

bool Dataset::isEmpty() const
{
    return view_.isEmpty();
}

int Dataset::recordCount() const
{
    // Every packet is read first so the count covers the whole set; rows hidden by the filter are
    // not counted.
    fetchRest();
    return int(view_.size());
}

void Dataset::moveTo(int position)
{
    requireActive();
    // Packets are read up to the position, and the position is then clamped into the view:
    // moveTo(50) on a 10-row set goes to position 9.
    fetchUntil(position);
    if (view_.isEmpty())
        return;
    position = std::clamp(position, 0, int(view_.size()) - 1);
    // The target row's id is kept, because ending edits here and in the details may post or cancel
    // and so rearrange the view.
    const int target = rows_[view_[position]].id;
    const quint64 version = viewVersion_;
    detailsCheckBrowseMode();
    checkBrowseMode();
    if (version != viewVersion_)
        position = positionOfRow(target); // a post or cancel reshaped the view
    // No move and no signal when the row is gone or already current.
    if (position < 0 || position == cur_)
        return;
    cur_ = position;
    emitCurrent();
    notifyDetails(false);
    fire(events.afterScroll);
}

void Dataset::first()
{
    requireActive();
    const int before = currentRowId();
    moveTo(0);
    // bof and eof are set after moveTo, because moveTo itself leaves them alone.
    bof_ = true;
    eof_ = view_.isEmpty();
    // afterScroll fires even when the cursor was already on the first row, so a rule runs once for
    // every call of first().
    if (before == currentRowId() && !view_.isEmpty())
        fire(events.afterScroll);
}

void Dataset::last()
{
    requireActive();
    // Every packet is read first, so the last row is the last of the whole set.
    fetchRest();
    const int before = currentRowId();
    moveTo(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.isEmpty();
    if (before == currentRowId() && !view_.isEmpty())
        fire(events.afterScroll);
}

void Dataset::next()
{
    requireActive();
    // At the end of the rows read so far, the next packet is read before deciding whether a next
    // row exists.
    fetchUntil(cur_ + 1);
    // At the last row there is no move, but pending edits still end and eof is set.
    if (view_.isEmpty() || cur_ >= view_.size() - 1) {
        detailsCheckBrowseMode();
        checkBrowseMode();
        eof_ = true;
        return;
    }
    moveTo(cur_ + 1);
    bof_ = false;
    eof_ = false;
}

void Dataset::prior()
{
    requireActive();
    // At the first row there is no move, but pending edits still end and bof is set.
    if (view_.isEmpty() || cur_ <= 0) {
        detailsCheckBrowseMode();
        checkBrowseMode();
        bof_ = true;
        return;
    }
    moveTo(cur_ - 1);
    bof_ = false;
    eof_ = false;
}

// ---------------------------------------------------------------- editing

void Dataset::setState(DatasetState state)
{
    // stateChanged is sent only for a real change, and only while controls are enabled.
    if (state_ == state)
        return;
    state_ = state;
    if (!controlsDisabled())
        Q_EMIT stateChanged();
}

void Dataset::fire(DatasetEvents::Event &event)
{
    event(*this);
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    // An edit with changed fields is posted, and one without changes is cancelled.
    if (modified_)
        post();
    else
        cancel();
}

void Dataset::edit()
{
    requireActive();
    if (isEditing())
        return;
    // Editing an empty view appends a new row instead.
    if (view_.isEmpty()) {
        append();
        return;
    }
    requireWritable();
    fire(events.beforeEdit);
    Row &row = rows_[view_[cur_]];
    // saved_ keeps the whole row for cancel.
    saved_ = row;
    // original holds the values at the start of the edit. storedValues reads them, and the update
    // compares against them.
    row.original = row.values;
    // The modified flag stays false until a field is set, so an untouched edit is cancelled and
    // not posted.
    modified_ = false;
    setState(DatasetState::Edit);
    fire(events.afterEdit);
}

void Dataset::insert()
{
    startInsert(false);
}

void Dataset::append()
{
    startInsert(true);
}

void Dataset::startInsert(bool atEnd)
{
    requireActive();
    requireWritable();
    // Details end their own edits before this dataset ends its edit and starts the new row.
    detailsCheckBrowseMode();
    checkBrowseMode();
    fetchRest(); // a new row goes after every row read
    fire(events.beforeInsert);

    Row row;
    row.id = nextRowId_++;
    row.values.resize(defs_.size());
    row.original.resize(defs_.size());
    // A detail's new row gets the master's current link values, converted to this dataset's field
    // types, so it belongs to that master row.
    if (master_) {
        const QStringList fields = linkFields();
        const QVariantList link = currentMasterLink();
        for (int i = 0; i < fields.size() && i < link.size(); ++i) {
            const int index = fieldIndex(fields[i]);
            if (index >= 0)
                row.values[index] = coerce(defs_[index], link[i]);
        }
    }
    // Cancelling the new row returns the cursor to this row.
    rowBeforeInsert_ = currentRowId();
    rows_.push_back(row);
    // insert() puts the row at the current position, in front of the current row; append(), or an
    // empty view, puts it at the end.
    const int position = (atEnd || cur_ < 0) ? int(view_.size()) : cur_;
    view_.insert(position, int(rows_.size()) - 1);
    ++viewVersion_;
    cur_ = position;
    eof_ = bof_ = false;
    // saved_ is empty because an inserted row has nothing to restore.
    saved_ = Row();
    setState(DatasetState::Insert);
    try {
        calculate(rows_.back());
        // The rules fill a new row field by field: its calculated fields
        // follow once, when they are done (or when a rule reads one).
        {
            Restore<int> held(calculationHeld_, calculationHeld_ + 1);
            fire(events.newRecord);
        }
        settleCalculation();
    } catch (...) {
        // The pending calculation is dropped together with the row.
        calculationPending_ = false;
        // A rule may have posted or cancelled the row itself before failing.
        if (state_ == DatasetState::Insert)
            discardInsertedRow();
        throw;
    }
    // Values set by rules do not count as changes, so a new row the user never touched is
    // cancelled, not posted, by checkBrowseMode.
    modified_ = false;
    emitReset();
    emitCurrent();
    fire(events.afterInsert);
    notifyDetails(true);
    fire(events.afterScroll);
}

void Dataset::discardInsertedRow()
{
    const int position = cur_;
    // The row stays in rows_, only marked deleted, so row indexes held elsewhere remain valid.
    rows_[view_[cur_]].deleted = true;
    view_.removeAt(cur_);
    ++viewVersion_;
    // The cursor goes back to the row that was current before the insert, or to the nearest
    // position when that row no longer shows.
    cur_ = positionOfRow(rowBeforeInsert_);
    if (cur_ < 0)
        cur_ = view_.isEmpty() ? -1 : std::min(position, int(view_.size()) - 1);
    modified_ = false;
    setState(DatasetState::Browse);
    if (view_.isEmpty())
        eof_ = bof_ = true;
    emitReset();
    emitCurrent();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    fire(events.beforeCancel);
    const bool wasInsert = state_ == DatasetState::Insert;
    if (wasInsert) {
        discardInsertedRow();
    } else {
        // The values and originals are restored from saved_, and the row signal repaints it.
        Row &row = rows_[view_[cur_]];
        row.values = saved_.values;
        row.original = saved_.original;
        saved_ = Row();
        modified_ = false;
        setState(DatasetState::Browse);
        if (!controlsDisabled())
            Q_EMIT rowChanged(cur_);
    }
    fire(events.afterCancel);
    // Only a cancelled insert changes the current row, so only then are details notified and
    // afterScroll fired.
    if (wasInsert) {
        notifyDetails(true);
        fire(events.afterScroll);
    }
}

void Dataset::requireWritable() const
{
    // A dataset without a table is read-only: edit, insert and remove throw.
    if (tableName_.isEmpty())
        throw Error(QStringLiteral("Datová sada „%1“ je jen pro čtení.").arg(name_));
}

void Dataset::requireKey() const
{
    // Without key fields, the row cannot be named in an UPDATE or DELETE.
    if (keyIndexes_.isEmpty())
        throw Error(QStringLiteral("Tabulka „%1“ nemá klíč, záznam v ní nelze změnit ani smazat.").arg(tableName_));
}

void Dataset::post()
{
    requireActive();
    if (!isEditing())
        return;
    fire(events.beforePost);
    Row &row = rows_[view_[cur_]];
    // A required Data field that is null fails the post through failPost before anything is sent
    // to the database.
    for (int i = 0; i < defs_.size(); ++i) {
        const FieldDef &def = defs_[i];
        if (def.required && def.kind == FieldKind::Data && row.values[i].isNull())
            failPost({WriteFailure::MissingValue,
                      QStringLiteral("Pole „%1“ musí mít hodnotu.").arg(def.displayLabel.isEmpty() ? def.name
                                                                                              : def.displayLabel),
                      {}});
    }
    const int rowIndex = view_[cur_];
    // The catch-up state is cleared on every exit from post, including a throw.
    const auto forgetCatchUp = qScopeGuard([this] {
        caughtUp_.reset();
        caughtUpWithWrite_ = false;
    });
    writeInTransaction(rows_[rowIndex]);
    rows_[rowIndex].original.clear(); // stored as it stands now

    const int rowId = rows_[rowIndex].id;
    saved_ = Row();
    modified_ = false;
    setState(DatasetState::Browse);
    // Only the rows the write's statement re-read, plus the posted row, are placed again in the
    // view.
    QSet<int> touched = takeCaughtUp(rowIndex);
    touched.insert(rowIndex);
    rearrangeView(touched, rowId);
    emitReset();
    emitCurrent();
    // Details follow the posted row (a new master has its key now) before
    // the after-post rule runs.
    {
        // freshKeyIndex_ tells details that the master's key was just assigned; it is cleared once
        // they have been notified.
        const auto forget = qScopeGuard([this] { freshKeyIndex_ = -1; });
        notifyDetails(false);
    }
    fire(events.afterPost);
}

void Dataset::failPost(const PostError &error)
{
    // The postError handler may switch the action to Abort, which throws Abort instead of an Error
    // carrying the message.
    ErrorAction action = ErrorAction::Fail;
    events.postError(*this, error, action);
    if (action == ErrorAction::Abort)
        throw Abort{};
    throw Error(error.message);
}

QString Dataset::loggedRefusal(const QSqlError &error) const
{
    // The database's own text is preferred, with the driver's text as fallback; it is logged with
    // the table name under lcWrites.
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    qCWarning(lcWrites).noquote() << tableName_ << detail;
    return detail;
}

PostError Dataset::refusal(const QSqlError &error) const
{
    const QString detail = loggedRefusal(error);
    // The writer turns the dialect's failure class and the logged detail into the operator's
    // message.
    return writer().refusal(connection_.dialect().classify(error), detail);
}

SqlWriter Dataset::writer() const
{
    // Every written value is bound through toParam, so PostgreSQL's number formatting applies to
    // writes as well.
    return SqlWriter(connection_.dialect(), tableName_, defs_, keyIndexes_,
                     [this](int field, const QVariant &value) { return toParam(field, value); });
}

void Dataset::writeInTransaction(Row &row)
{
    // writeFolded_ applies only to this write and is cleared on every exit.
    const auto unfold = qScopeGuard([this] { writeFolded_ = false; });
    // Results that folded steps return are collected afresh for each write.
    foldedResults_.clear();
    // A copy of the row taken before the write, for restore.
    const Row before = row;
    const WriteKind kind = state_ == DatasetState::Insert ? WriteKind::Insert : WriteKind::Update;
    // A refused write leaves the row as it was read, its version too: the
    // version a rolled-back write returned is stored nowhere.
    const auto restore = [&row, &before] {
        row.values = before.values;
        row.original = before.original;
        row.version = before.version;
    };
    std::optional<PostError> refused;
    try {
        // The statement outlives the transaction: a refused one is released
        // only after the rollback.
        QSqlQuery query(connection_.database());
        // The stamp is in the row already; the write, the row as this write
        // left it and what the steps store with it commit together. Other
        // rows are re-read only after the commit.
        // Opened right before the write is sent, unless the write is one
        // statement carrying all its steps (openWriteTransaction).
        std::optional<Transaction> transaction;
        bool stored = false;
        // stored reports whether the write returned the row. If not, the row is read again by key
        // before the steps run.
        refused = kind == WriteKind::Insert ? writeInsert(row, query, stored, transaction)
                                            : writeUpdate(row, query, stored, transaction);
        if (refused) {
            if (transaction)
                transaction->rollback();
        } else {
            // The write's steps run inside the same transaction, before the commit.
            if (!stored)
                rereadRow(row);
            runWriteSteps(kind);
            if (transaction)
                transaction->commit();
        }
    } catch (...) {
        // On an exception the fresh-key flag is dropped, the row restored and the exception
        // rethrown.
        freshKeyIndex_ = -1;
        restore();
        throw;
    }
    // A refused write is reported only after the transaction's scope has ended; failPost always
    // throws.
    if (refused) {
        freshKeyIndex_ = -1;
        restore();
        failPost(*refused);
    }
}

void Dataset::runWriteSteps(WriteKind kind)
{
    // writeKind_ tells the inWriteTransaction handlers what is being written; it goes back to None
    // on exit, also when a handler throws.
    writeKind_ = kind;
    const auto done = qScopeGuard([this] { writeKind_ = WriteKind::None; });
    events.inWriteTransaction(*this);
}

// Puts a value the database made into the active row as already stored: values, original and
// saved_ all get it, so a later cancel or optimistic check treats it as stored. An unknown field
// or a missing row is ignored.
void Dataset::adoptStoredValue(const QString &fieldName, const QVariant &value)
{
    const int index = fieldIndex(fieldName);
    Row *row = activeRow();
    if (index < 0 || !row)
        return;
    const QVariant stored = fromDatabase(index, value);
    row->values[index] = stored;
    if (index < row->original.size())
        row->original[index] = stored;
    if (isEditing() && index < saved_.values.size())
        saved_.values[index] = stored;
    calculate(*row);
    Q_EMIT rowChanged(cur_);
}

QString Dataset::returnedColumns()
{
    // Empty when there is no key or the dialect cannot return the written row. The write is then
    // followed by a re-read by key.
    if (keyIndexes_.isEmpty() || !connection_.dialect().returnsWrittenRow())
        return {};
    // Settled before the columns are named: a write that re-reads the set
    // of a detail (foldCatchUp) returns the row version with the row.
    if (master_ && connection_.dialect().foldsWrites())
        usesRowVersions();
    return selectText().returning;
}

bool Dataset::readReturnedRow(Row &row, QSqlQuery &query, bool &stored)
{
    // With no returned row the result is false and the row is untouched; otherwise it is read,
    // calculated and marked stored.
    if (!query.next())
        return false;
    readColumns(row, query, columnIndexes(connection_.resultColumns(query)));
    calculate(row);
    stored = true;
    return true;
}

SqlText Dataset::folded(const SqlText &write, const QString &returning, FoldedWrite &fold)
{
    // Folding happens only when the write returns its row and the dialect folds writes.
    if (returning.isEmpty() || !connection_.dialect().foldsWrites())
        return write;
    // Rules add their steps first, and then the detail's catch-up re-read is added. If neither
    // added anything, the plain write is sent.
    events.foldIntoWrite(*this, fold);
    foldCatchUp(fold);
    if (fold.isEmpty())
        return write;
    writeFolded_ = true;
    return fold.statement(connection_.dialect(), write);
}

bool Dataset::readWriteResult(Row &row, QSqlQuery &query, bool &stored, const FoldedWrite &fold)
{
    const auto result = connection_.resultColumns(query);
    const auto takeResults = [&] {
        for (const QString &name : fold.results())
            foldedResults_.insert(name, query.value(result->indexOf(name)));
    };
    // Without a catch-up, the first result row is the written row, and the values named by the
    // fold's results are kept in foldedResults_.
    if (!fold.catchesUp()) {
        if (!readReturnedRow(row, query, stored))
            return false;
        takeResults();
        return true;
    }
    CaughtUp caught;
    caught.columns = columnIndexes(result);
    // When versionsSeen_ is null the set was never read with versions, so this result is the whole
    // set.
    caught.wholeSet = versionsSeen_.isNull();
    const int writtenColumn = result->indexOf(FoldedWrite::writtenRowColumn());
    const int countColumn = result->indexOf(setCountColumn);
    const int markColumn = result->indexOf(rowVersionMarkColumn);
    bool written = false;
    while (query.next()) {
        // The written-row column is 1 on the written row. The other rows are rows of the detail's
        // set that changed, kept for takeCaughtUp.
        if (query.value(writtenColumn).toInt() == 1) {
            if (countColumn >= 0)
                caught.setCount = query.value(countColumn).toLongLong();
            readColumns(row, query, caught.columns);
            calculate(row);
            takeResults();
            stored = written = true;
            caught.versions.note(query, row.version, markColumn);
        } else {
            caught.rows.push_back(readRow(query, caught.columns));
            caught.versions.note(query, caught.rows.back().version, markColumn);
        }
    }
    // The caught rows are kept only when the written row came back; otherwise writeUpdate reports
    // a change by another user.
    if (written)
        caughtUp_ = std::move(caught);
    return written;
}

// Only a detail read by its master's link alone, all of its rows held:
// the link's condition reads the same over the written row.
void Dataset::foldCatchUp(FoldedWrite &fold) const
{
    const SqlDialect &dialect = connection_.dialect();
    // The catch-up needs: a detail with no condition of its own, row versions, all rows held, a
    // key, a dialect mark and a usable link already read.
    if (!master_ || !where_.isEmpty() || rowVersions_ != RowVersions::Present || morePackets_ || keyIndexes_.isEmpty()
        || dialect.rowVersionMark().isEmpty() || !linkFetched_ || !linkUsable(fetchedLink_))
        return;
    FoldedWrite::CatchUp catchUp;
    catchUp.table = tableName_;
    catchUp.columns = selectText().returning;
    catchUp.set = detailCondition(fetchedLink_);
    // An edit names the written row by its key values from before the edit, so a changed key still
    // matches.
    if (state_ == DatasetState::Edit)
        catchUp.written = keyCondition(rows_[view_[cur_]], true);
    catchUp.mark = dialect.rowVersionMark();
    catchUp.markAs = rowVersionMarkColumn;
    // The first time the whole set is read: no count to check it by.
    if (!versionsSeen_.isNull()) {
        catchUp.unseen = dialect.rowVersionUnseen(dialect.quoteIdentifier(rowVersionColumn), versionsSeen_);
        catchUp.countAs = setCountColumn;
    }
    fold.catchUp(std::move(catchUp));
}

// As the after-post re-read would have: the whole set the first time (held
// rows it lacks are dropped), else the changed rows, checking the count.
QSet<int> Dataset::takeCaughtUp(int writtenIndex)
{
    // Nothing to merge when the write did not catch up.
    if (!caughtUp_)
        return {};
    const CaughtUp caught = *std::exchange(caughtUp_, std::nullopt);
    // The next resyncAll, normally the after-post re-read, skips its read because this statement
    // already did it.
    caughtUpWithWrite_ = true;
    Merged merged;
    merged.versions = caught.versions;
    // More than 4 fresh rows are matched through a hash of held keys; up to 4 are found by a
    // linear search that compares key values.
    const HeldRowOf heldRowOf = caught.rows.size() > 4 ? byKeyText(heldRowsByKey())
                                                       : HeldRowOf([this](const Row &fresh) { return heldRowWithKeyOf(fresh); });
    for (const Row &fresh : caught.rows)
        mergeFreshRow(fresh, caught.columns, heldRowOf, merged);
    if (caught.wholeSet) {
        // The written row counts as held, so the whole-set drop keeps it.
        merged.held.insert(writtenIndex);
        return tookWholeSet(merged);
    }
    return tookChanges(merged, caught.setCount, detailCondition(fetchedLink_));
}

void Dataset::openWriteTransaction(std::optional<Transaction> &transaction, const FoldedWrite &fold)
{
    // One statement that carries every step of its transaction is atomic on
    // its own: no BEGIN and COMMIT around it. Inside another transaction it
    // keeps its savepoint, so a refusal leaves the outer one usable.
    if (writeFolded_ && connection_.transactionDepth() == 0
        && fold.carriedSteps() >= events.inWriteTransaction.size())
        return;
    // For example, with two inWriteTransaction handlers and a fold carrying both, outside any
    // transaction, no Transaction is opened. In every other case one is opened here.
    transaction.emplace(connection_);
}

std::optional<PostError> Dataset::writeInsert(Row &row, QSqlQuery &query, bool &stored,
                                              std::optional<Transaction> &transaction)
{
    // A single key left null is expected from the database. If it comes back, freshKeyIndex_ tells
    // details that the key is new.
    const bool keyFromDatabase = keyIndexes_.size() == 1 && row.values[keyIndexes_[0]].isNull();
    const QString returning = returnedColumns();
    const SqlWriter::Insert insert = writer().insert(row.values, returning);
    FoldedWrite fold;
    const SqlText statement = folded(insert.statement, returning, fold);
    openWriteTransaction(transaction, fold);
    if (!connection_.tryExecWrite(query, statement)) {
        failIfAFoldedStepFailed(connection_.dialect(), query.lastError(), fold,
                                [&] { return loggedRefusal(query.lastError()); });
        return refusal(query.lastError());
    }
    // The write returns either the whole row, only the key (read from the first column), or
    // nothing.
    if (insert.returnsRow) {
        readWriteResult(row, query, stored, fold);
    } else if (insert.returnsKey && query.next()) {
        const int key = keyIndexes_[0];
        row.values[key] = fromDatabase(key, query.value(0));
    }
    query.finish();
    // freshKeyIndex_ is set only when the key was null before the write and has a value now.
    if (keyFromDatabase && !row.values[keyIndexes_[0]].isNull())
        freshKeyIndex_ = keyIndexes_[0];
    return std::nullopt;
}

SqlText Dataset::keyCondition(const Row &row, bool useOriginal) const
{
    requireKey();
    // With useOriginal the row is named by its values as stored, so an edit that changed the key
    // still finds the stored row.
    return writer().keyCondition(useOriginal ? storedValues(row) : row.values);
}

std::optional<PostError> Dataset::writeUpdate(Row &row, QSqlQuery &query, bool &stored,
                                              std::optional<Transaction> &transaction)
{
    requireKey();
    const SqlWriter writer = this->writer();
    const QString returning = returnedColumns();
    const std::optional<SqlText> update = writer.update(row.values, storedValues(row), returning);
    // No changed field means no UPDATE. A transaction is opened anyway so the write steps run and
    // commit.
    if (!update) {
        transaction.emplace(connection_); // the steps still run
        return std::nullopt;
    }
    FoldedWrite fold;
    const SqlText statement = folded(*update, returning, fold);
    openWriteTransaction(transaction, fold);
    if (!connection_.tryExecWrite(query, statement)) {
        failIfAFoldedStepFailed(connection_.dialect(), query.lastError(), fold,
                                [&] { return loggedRefusal(query.lastError()); });
        return refusal(query.lastError());
    }
    // Without a returned row, zero affected rows means the optimistic check found the row changed
    // by another user.
    if (returning.isEmpty()) {
        if (query.numRowsAffected() == 0)
            return writer.changedByOtherUser();
    } else {
        // No row returned: the optimistic check found another user's change.
        if (!readWriteResult(row, query, stored, fold))
            return writer.changedByOtherUser();
    }
    query.finish();
    return std::nullopt;
}

bool Dataset::rereadRow(Row &row)
{
    // No key, or no row found by the current key values, leaves the row as it is and returns
    // false.
    if (keyIndexes_.isEmpty())
        return false;
    QSqlQuery query = connection_.exec(tableSelect(keyCondition(row, false)));
    if (!query.next())
        return false;
    readColumns(row, query, columnIndexes(connection_.resultColumns(query)));
    query.finish(); // read: the kept statement is free for the next row
    calculate(row);
    return true;
}

void Dataset::deleteInTransaction(Row &row, QSqlQuery &query)
{
    const SqlWriter writer = this->writer();
    // The row is deleted by its stored values, and a refusal throws the writer's delete message.
    if (!connection_.tryExecWrite(query, writer.remove(storedValues(row))))
        throw Error(writer.deleteRefusal(loggedRefusal(query.lastError())));
}

void Dataset::remove()
{
    requireActive();
    // Removing an unposted new row just cancels it.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (view_.isEmpty())
        throw Error(QStringLiteral("Datová sada „%1“ je prázdná, není co smazat.").arg(name_));
    requireWritable();
    requireKey();
    fire(events.beforeDelete);
    Row &row = rows_[view_[cur_]];
    // A rule may have stamped the row for its history copy: the row goes
    // back to its stored values whatever becomes of the delete.
    const auto leaveStampedEdit = [this, &row] {
        // Runs after the delete commits and after it fails, leaving the row as stored and the
        // state Browse.
        if (state_ != DatasetState::Edit)
            return;
        row.values = saved_.values;
        row.original = saved_.original;
        modified_ = false;
        setState(DatasetState::Browse);
    };
    try {
        // The delete and what the steps store with it (the history copy of
        // the row as it was last stamped) commit together.
        QSqlQuery query(connection_.database());
        Transaction transaction(connection_);
        deleteInTransaction(row, query);
        runWriteSteps(WriteKind::Delete);
        transaction.commit();
    } catch (...) {
        leaveStampedEdit();
        throw;
    }
    leaveStampedEdit();
    // The row leaves the view. The cursor stays at the same position, or moves to the last row
    // when the deleted row was last.
    row.deleted = true;
    const int position = cur_;
    view_.removeAt(cur_);
    ++viewVersion_;
    cur_ = view_.isEmpty() ? -1 : std::min(position, int(view_.size()) - 1);
    if (view_.isEmpty())
        eof_ = bof_ = true;
    emitReset();
    emitCurrent();
    fire(events.afterDelete);
    notifyDetails(false);
    fire(events.afterScroll);
}

// ---------------------------------------------------------------- re-reading

void Dataset::fetchDeferredRows()
{
    if (!rowsDeferred())
        return;
    // Deferral is turned off so later re-reads work normally.
    fetchDeferred_ = false;
    fetchAll();
}

void Dataset::refetchKeepingPosition()
{
    fetchDeferred_ = false;
    // Row ids change on a re-read, so the cursor is placed again by the bookmark's key values;
    // without a match it falls back to the first row.
    const Bookmark mark = bookmark();
    const int previous = currentRowId();
    if (master_)
        fetchDetail(currentMasterLink());
    else
        fetch(snapshotStatement());
    rebuildView(-1);
    readUntilOneShown(-1);
    cur_ = view_.isEmpty() ? -1 : 0;
    if (mark.isValid() && !mark.key.isEmpty()) {
        const int position = positionOfKey(mark.key);
        if (position >= 0)
            cur_ = position;
    }
    eof_ = bof_ = view_.isEmpty();
    emitReset();
    emitCurrent();
    // Row ids are new after a re-read: details follow the key values.
    notifyDetails(false);
    // afterScroll fires when there was no key, no current row or no previous row, or when the key
    // was not found again.
    if (mark.key.isEmpty() || cur_ < 0 || previous < 0 || positionOfKey(mark.key) != cur_)
        fire(events.afterScroll);
}

void Dataset::refresh()
{
    requireActive();
    detailsCheckBrowseMode();
    checkBrowseMode();
    // Unlike requery, refresh runs the before and after refresh rules around the re-read.
    fire(events.beforeRefresh);
    refetchKeepingPosition();
    fire(events.afterRefresh);
}

void Dataset::requery()
{
    requireActive();
    detailsCheckBrowseMode();
    checkBrowseMode();
    refetchKeepingPosition();
}

void Dataset::resyncAll()
{
    requireActive();
    detailsCheckBrowseMode();
    checkBrowseMode();
    // The first re-read after the post (the after-post rule's) was done by
    // the write's own statement; a later one reads again.
    if (std::exchange(caughtUpWithWrite_, false))
        return;
    // Without a key, for a query, or without a table, rows cannot be merged by key, so everything
    // is read again.
    if (keyIndexes_.isEmpty() || isQuery() || tableName_.isEmpty()) {
        refetchKeepingPosition();
        return;
    }
    // Every packet is read first, so the merge covers the whole set.
    fetchRest();
    if (rowsDeferred())
        return; // no rows read, none to re-read
    const std::optional<SqlText> condition = snapshotCondition();
    const int previous = currentRowId();
    // Once versions have been seen, only changed rows are read and rearranged. Otherwise the
    // choice is, in order: the whole set with versions, a detail by its link, or a table without a
    // master by its held keys in chunks.
    if (condition && usesRowVersions() && !versionsSeen_.isNull()) {
        rearrangeView(resyncChanged(*condition), previous);
    } else {
        if (condition && usesRowVersions())
            resyncWholeSet(*condition);
        else if (condition && master_)
            // A detail re-reads its master's rows by the link: one indexed select.
            mergeStoredRows(tableSelect(*condition), byKeyText(heldRowsByKey()));
        else if (!master_)
            resyncByKeys();
        rebuildView(previous);
    }
    emitReset();
    emitCurrent();
    notifyDetails(false);
}

QHash<QString, int> Dataset::heldRowsByKey() const
{
    // Deleted rows are left out. Each key is its fields' keyText joined by the same separator
    // rowKeyText uses.
    QHash<QString, int> byKey;
    for (int i = 0; i < int(rows_.size()); ++i)
        if (!rows_[i].deleted)
            byKey.insert(rowKeyText(rows_[i], false), i);
    return byKey;
}

Dataset::HeldRowOf Dataset::byKeyText(const QHash<QString, int> &byKey) const
{
    // The map is captured by copy, so the lookup outlives this call.
    return [this, byKey](const Row &fresh) { return byKey.value(rowKeyText(fresh, false), -1); };
}

// A few rows found among many: compared by their key values, no texts built.
int Dataset::heldRowWithKeyOf(const Row &fresh) const
{
    const auto sameKey = [this, &fresh](const Row &row) {
        return std::all_of(keyIndexes_.cbegin(), keyIndexes_.cend(), [&](int k) {
            const QVariant &a = row.values[k];
            const QVariant &b = fresh.values[k];
            // Values of the same type compare with QVariant ==, and different types compare
            // through sameValue, so int 5 matches qlonglong 5.
            return a.typeId() == b.typeId() ? a == b : sameValue(a, b);
        });
    };
    for (int i = 0; i < int(rows_.size()); ++i)
        if (!rows_[i].deleted && sameKey(rows_[i]))
            return i;
    return -1;
}

int Dataset::liveRowCount() const
{
    // Held rows not marked deleted, for comparison with the database's count of the set.
    return int(std::count_if(rows_.cbegin(), rows_.cend(), [](const Row &row) { return !row.deleted; }));
}

std::optional<SqlText> Dataset::snapshotCondition() const
{
    if (!master_) {
        // Rows read through the filter: the set is the filter's too.
        const SqlDialect &dialect = connection_.dialect();
        return bothHold(where_.isEmpty() ? SqlText{} : where_.toSql(dialect),
                        pushedFilter_ ? view_.filter().toSql(dialect) : SqlText{});
    }
    // A detail without a usable link read has no condition, and resyncAll then only rebuilds the
    // view.
    if (!linkFetched_ || !linkUsable(fetchedLink_))
        return std::nullopt;
    return detailCondition(fetchedLink_);
}

bool Dataset::usesRowVersions()
{
    if (declared_.isEmpty() || tableName_.isEmpty() || isQuery() || keyIndexes_.isEmpty())
        return false;
    // Only where a read can tell which writes it saw (SqlDialect::
    // RowVersionOrder): SQL Server's rowversion numbers a write when it
    // happens, so a write that commits after a newer one was read would never
    // be re-read there; that engine re-reads the whole set.
    if (connection_.dialect().rowVersionOrder() == SqlDialect::RowVersionOrder::None)
        return false;
    // Asked once per table; setTableName resets the answer.
    if (rowVersions_ == RowVersions::Unknown) {
        QSqlQuery query = connection_.exec(connection_.dialect().columnExists(tableName_, rowVersionColumn));
        rowVersions_ = query.next() ? RowVersions::Present : RowVersions::Absent;
    }
    return rowVersions_ == RowVersions::Present;
}

// A table without row versions: the held rows by their keys, in chunks.
void Dataset::resyncByKeys()
{
    // Held rows the database no longer returns stay held here; only their values are not
    // refreshed.
    const HeldRowOf heldRowOf = byKeyText(heldRowsByKey());
    QVector<int> live;
    for (int i = 0; i < int(rows_.size()); ++i)
        if (!rows_[i].deleted)
            live << i;
    // At most 200 ORed key conditions per statement: 450 live rows give three selects of 200, 200
    // and 50.
    constexpr int chunk = 200;
    for (int start = 0; start < live.size(); start += chunk) {
        SqlText where;
        const int end = std::min(int(live.size()), start + chunk);
        for (int n = start; n < end; ++n) {
            where.append(n > start ? QStringLiteral(" OR (") : QStringLiteral("("));
            where.append(keyCondition(rows_[live[n]], false)).append(QStringLiteral(")"));
        }
        mergeStoredRows(tableSelect(where), heldRowOf);
    }
}

// The first re-read with row versions: the whole set once, its versions
// from now on; held rows the set no longer has are dropped.
void Dataset::resyncWholeSet(const SqlText &condition)
{
    tookWholeSet(mergeStoredRows(tableSelect(condition), byKeyText(heldRowsByKey())));
}

QSet<int> Dataset::tookWholeSet(const Merged &merged)
{
    // The whole set was read, so the count of unheld rows and the seen versions start over from
    // this read.
    unheldRows_ = merged.unheld;
    versionsSeen_ = seenAfter({}, merged.versions);
    // Returns both the merged rows and the rows just dropped, so the view places all of them
    // again.
    return merged.held | dropRowsNotIn(merged.held);
}

// A count that differs from the rows held and known means rows went
// elsewhere: their keys are checked then.
QSet<int> Dataset::tookChanges(const Merged &merged, qint64 inSet, const SqlText &condition)
{
    unheldRows_ += merged.unheld;
    versionsSeen_ = seenAfter(versionsSeen_, merged.versions);
    QSet<int> touched = merged.held;
    // For example, 10 live held rows and 2 unheld make 12. A database count of 11 means a row left
    // the set, so the set's keys are read to find it.
    if (inSet != liveRowCount() + unheldRows_)
        touched.unite(dropRowsGoneElsewhere(condition));
    return touched;
}

void Dataset::VersionsRead::note(const QSqlQuery &query, qint64 version, int markColumn)
{
    // newest keeps the highest version read; the mark comes from the first row that carries one.
    newest = std::max(newest, version);
    if (markColumn >= 0 && mark.isEmpty())
        mark = query.value(markColumn).toString();
}

// What the rows held have seen of the writes (the value of
// SqlDialect::rowVersionUnseen) after a read that found `read`, when
// before it they had seen `before` (null: unknown).
QVariant Dataset::seenAfter(const QVariant &before, const VersionsRead &read) const
{
    if (rowVersions_ != RowVersions::Present)
        return {};
    switch (connection_.dialect().rowVersionOrder()) {
    case SqlDialect::RowVersionOrder::Commit:
        // Rows written before the versions existed carry 0.
        return qlonglong(std::max({before.isNull() ? qint64(0) : before.toLongLong(), read.newest, qint64(0)}));
    case SqlDialect::RowVersionOrder::Snapshot:
        // A read of every row the last one did not see: what it did not see
        // is what its own snapshot did not. A statement that returned no row
        // brought no mark: what was known stays.
        return read.mark.isEmpty() ? before : QVariant(read.mark);
    // Without an order, no value is kept.
    case SqlDialect::RowVersionOrder::None:
        break;
    }
    return {};
}

// The rows written since the snapshot last read its set, and the current
// row (the one just posted or about to be edited), with the count of the
// whole set in the same statement.
QSet<int> Dataset::resyncChanged(const SqlText &condition)
{
    const QString table = connection_.dialect().quoteIdentifier(tableName_);
    SqlText count;
    // The set's count, as a subquery column, comes with every row the statement returns.
    count.append(QStringLiteral("(SELECT COUNT(*) FROM ") + table);
    if (!condition.sql.isEmpty())
        count.append(QStringLiteral(" WHERE ")).append(condition);
    count.append(QStringLiteral(") AS ") + connection_.dialect().quoteIdentifier(setCountColumn));
    const QString version = connection_.dialect().quoteIdentifier(rowVersionColumn);
    SqlText changed;
    changed.append(connection_.dialect().rowVersionUnseen(version, versionsSeen_));
    // The current row is always read by its key, with the combined condition bounded by the
    // dialect's rowVersionFloor for that row's version.
    if (cur_ >= 0) {
        const Row &current = rows_[view_[cur_]];
        changed.append(QStringLiteral(" OR (")).append(keyCondition(current, false)).append(QStringLiteral(")"));
        changed = bothHold(connection_.dialect().rowVersionFloor(version, versionsSeen_, current.version), changed);
    }
    // Few rows are expected, so held rows are found by comparing key values without building a
    // hash.
    const Merged merged = mergeStoredRows(tableSelect(bothHold(condition, changed), count),
                                          [this](const Row &fresh) { return heldRowWithKeyOf(fresh); });
    qint64 inSet = 0;
    // With no row returned the count comes from none, so it is read by a statement of its own.
    if (merged.setCount) {
        inSet = *merged.setCount;
    } else {
        SqlText alone;
        alone.append(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        if (!condition.sql.isEmpty())
            alone.append(QStringLiteral(" WHERE ")).append(condition);
        QSqlQuery query = connection_.exec(alone);
        inSet = query.next() ? query.value(0).toLongLong() : 0;
    }
    return tookChanges(merged, inSet, condition);
}

// Reads the keys of the set and drops the held rows it no longer has.
QSet<int> Dataset::dropRowsGoneElsewhere(const SqlText &condition)
{
    const SqlDialect &dialect = connection_.dialect();
    QStringList keys;
    // Only the key columns are read, to find which held rows the set still has.
    for (int index : keyIndexes_)
        keys << dialect.quoteIdentifier(defs_.at(index).name);
    SqlText select;
    select.append(QStringLiteral("SELECT ") + keys.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                  + dialect.quoteIdentifier(tableName_));
    if (!condition.sql.isEmpty())
        select.append(QStringLiteral(" WHERE ")).append(condition);
    const QHash<QString, int> byKey = heldRowsByKey();
    QSet<int> kept;
    int inSet = 0;
    QSqlQuery query = connection_.exec(select);
    while (query.next()) {
        ++inSet;
        QStringList parts;
        // Key texts are built the same way as rowKeyText, after fromDatabase, so they match the
        // texts in heldRowsByKey.
        for (int k = 0; k < keyIndexes_.size(); ++k)
            parts << keyText(fromDatabase(keyIndexes_[k], query.value(k)));
        const int index = byKey.value(parts.join(QChar(0x1f)), -1);
        if (index >= 0)
            kept.insert(index);
    }
    // Rows in the set that are not held are counted again from this read.
    unheldRows_ = inSet - int(kept.size());
    return dropRowsNotIn(kept);
}

QSet<int> Dataset::dropRowsNotIn(const QSet<int> &kept)
{
    QSet<int> dropped;
    // Returns the indexes that were newly marked deleted.
    for (int i = 0; i < int(rows_.size()); ++i)
        if (!rows_[i].deleted && !kept.contains(i)) {
            rows_[i].deleted = true;
            dropped.insert(i);
        }
    return dropped;
}

Dataset::Merged Dataset::mergeStoredRows(const SqlText &select, const HeldRowOf &heldRowOf)
{
    Merged merged;
    // Reads every row of the statement, noting the versions, the mark and the set count, and
    // merges each row into its held row.
    QSqlQuery query = connection_.exec(select);
    const auto result = connection_.resultColumns(query);
    const QVector<int> columns = columnIndexes(result);
    const int countColumn = result->indexOf(setCountColumn);
    const int markColumn = result->indexOf(rowVersionMarkColumn);
    while (query.next()) {
        const Row fresh = readRow(query, columns);
        merged.versions.note(query, fresh.version, markColumn);
        // The count column repeats on every row, so the last row's value is kept.
        if (countColumn >= 0)
            merged.setCount = query.value(countColumn).toLongLong();
        mergeFreshRow(fresh, columns, heldRowOf, merged);
    }
    return merged;
}

void Dataset::mergeFreshRow(const Row &fresh, const QVector<int> &columns, const HeldRowOf &heldRowOf, Merged &merged)
{
    const int index = heldRowOf(fresh);
    // A fresh row with no held counterpart only counts as unheld; it is not added.
    if (index < 0) {
        ++merged.unheld; // a row this snapshot does not hold
        return;
    }
    merged.held.insert(index);
    Row &row = rows_[index];
    // Only fields with a column in this result are overwritten. The row then counts as stored and
    // is calculated again.
    for (int i = 0; i < defs_.size(); ++i)
        if (columns[i] >= 0)
            row.values[i] = fresh.values[i];
    row.original.clear();
    row.version = fresh.version;
    calculate(row);
}

// ---------------------------------------------------------------- bookmarks and finding

QString Dataset::rowKeyText(const Row &row, bool useOriginal) const
{
    QStringList parts;
    // With useOriginal, the stored values from before an edit are used.
    for (int index : keyIndexes_)
        parts << keyText(useOriginal ? storedValues(row)[index] : row.values[index]);
    return parts.join(QChar(0x1f));
}

int Dataset::positionOfKey(const QVariantList &key) const
{
    // A key with a different number of values than the key fields never matches.
    if (key.size() != keyIndexes_.size())
        return -1;
    QStringList parts;
    for (const QVariant &v : key)
        parts << keyText(v);
    const QString wanted = parts.join(QChar(0x1f));
    // p carries across packets, so rows already checked are not compared again.
    int p = 0;
    do {
        for (; p < view_.size(); ++p)
            if (rowKeyText(rows_[view_[p]], false) == wanted)
                return p;
    } while (const_cast<Dataset *>(this)->fetchPacket());
    return -1;
}

Bookmark Dataset::bookmark() const
{
    Bookmark mark;
    if (cur_ < 0)
        return mark;
    const Row &row = rows_[view_[cur_]];
    mark.rowId = row.id;
    // The key is kept only when every key value is known. A new row without its key has only its
    // rowId, which a re-read does not keep.
    bool complete = !keyIndexes_.isEmpty();
    QVariantList key;
    for (int index : keyIndexes_) {
        if (row.values[index].isNull())
            complete = false;
        key << row.values[index];
    }
    if (complete)
        mark.key = key;
    return mark;
}

int Dataset::positionOfBookmark(const Bookmark &mark) const
{
    // The key is tried first, because it survives a re-read; the rowId is the fallback.
    if (!mark.key.isEmpty()) {
        const int position = positionOfKey(mark.key);
        if (position >= 0)
            return position;
    }
    return mark.rowId >= 0 ? positionOfRow(mark.rowId) : -1;
}

bool Dataset::bookmarkValid(const Bookmark &mark) const
{
    // A closed dataset has no valid bookmark.
    return isActive() && positionOfBookmark(mark) >= 0;
}

bool Dataset::gotoBookmark(const Bookmark &mark)
{
    requireActive();
    const int position = positionOfBookmark(mark);
    if (position < 0)
        return false;
    moveTo(position);
    return true;
}

bool Dataset::rowMatches(const Row &row, const QVector<int> &fields, const QVariantList &values,
                         LocateOptions options) const
{
    for (int f = 0; f < fields.size(); ++f) {
        const QVariant actual = rowValue(row, fields[f]);
        const QVariant &wanted = values.value(f);
        // A null matches only a null. A value missing from `values` reads as null.
        if (actual.isNull() || wanted.isNull()) {
            if (actual.isNull() != wanted.isNull())
                return false;
            continue;
        }
        // Case-insensitive and partial matching apply only when both values are text. Partial
        // match is by prefix: "Nov" matches "November".
        if (actual.typeId() == QMetaType::QString && wanted.typeId() == QMetaType::QString
            && (options.caseInsensitive || options.partialKey)) {
            const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString a = actual.toString();
            const QString w = wanted.toString();
            if (options.partialKey ? !a.startsWith(w, cs) : a.compare(w, cs) != 0)
                return false;
            continue;
        }
        // Other values compare by keyText, so 5 matches 5.0.
        if (keyText(actual) != keyText(wanted))
            return false;
    }
    return true;
}

QVector<int> Dataset::fieldIndexes(const QString &fields)
{
    QVector<int> indexes;
    // Unknown names throw through fieldByName.
    for (const QString &name : splitFields(fields))
        indexes << fieldByName(name).index();
    return indexes;
}

bool Dataset::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    requireActive();
    const QVector<int> indexes = fieldIndexes(fields);
    detailsCheckBrowseMode();
    checkBrowseMode();
    // Rows read so far are searched first, then further packets, moving to the first match.
    int p = 0;
    do {
        for (; p < view_.size(); ++p)
            if (rowMatches(rows_[view_[p]], indexes, values, options)) {
                moveTo(p);
                return true;
            }
    } while (fetchPacket());
    return false;
}

QVariant Dataset::lookup(const QString &keyFields, const QVariantList &values, const QString &resultField) const
{
    requireActive();
    Dataset *self = const_cast<Dataset *>(this);
    const QVector<int> indexes = self->fieldIndexes(keyFields);
    const int result = self->fieldByName(resultField).index();
    // Every packet is read, and only rows the view shows are searched; the first match's result
    // field is returned.
    fetchRest();
    for (int p = 0; p < view_.size(); ++p)
        if (rowMatches(rows_[view_[p]], indexes, values, {}))
            return rowValue(rows_[view_[p]], result);
    return {};
}

QVariant Dataset::lookupValue(const Row &row, int index) const
{
    const FieldDef &def = defs_.at(index);
    Dataset *source = def.lookupDataset;
    // A missing or closed lookup dataset gives null.
    if (!source || !source->isActive())
        return {};
    QStringList parts;
    // Any unknown key field or null key value gives null without searching.
    for (const QString &name : splitFields(def.keyFields)) {
        const int keyIndex = fieldIndex(name);
        if (keyIndex < 0)
            return {};
        const QVariant value = rowValue(row, keyIndex);
        if (value.isNull())
            return {};
        parts << keyText(value);
    }
    const QString key = parts.join(QChar(0x1f));
    // With caching, the source's whole key-to-result table is built once per field and reused
    // until the next open or close.
    if (def.lookupCache) {
        auto cache = lookupCache_.find(index);
        if (cache == lookupCache_.end())
            cache = lookupCache_.insert(index, source->lookupTable(def.lookupKeyFields, def.lookupResultField));
        return cache->value(key);
    }
    // Without caching, each read searches the source.
    return source->findLookup(def.lookupKeyFields, key, def.lookupResultField);
}

QVector<int> Dataset::lookupFieldIndexes(const QString &fields) const
{
    QVector<int> indexes;
    // Unknown names throw an Error naming the dataset and the field.
    for (const QString &name : splitFields(fields)) {
        const int index = fieldIndex(name);
        if (index < 0)
            throw Error(QStringLiteral("Datová sada „%1“ nemá pole „%2“ pro vyhledání.").arg(name_, name));
        indexes << index;
    }
    return indexes;
}

QString Dataset::valuesKey(const Row &row, const QVector<int> &fields) const
{
    // Joined with the same separator as rowKeyText, so it compares with lookupValue's key text.
    QStringList parts;
    for (int index : fields)
        parts << keyText(rowValue(row, index));
    return parts.join(QChar(0x1f));
}

QVariant Dataset::findLookup(const QString &keyFields, const QString &key, const QString &resultField) const
{
    // Every held row that is not deleted is searched, whether or not the source's view filter
    // shows it.
    const QVector<int> keys = lookupFieldIndexes(keyFields);
    const int result = lookupFieldIndexes(resultField).value(0);
    fetchRest();
    for (const Row &row : rows_)
        if (!row.deleted && valuesKey(row, keys) == key)
            return rowValue(row, result);
    return {};
}

QHash<QString, QVariant> Dataset::lookupTable(const QString &keyFields, const QString &resultField) const
{
    const QVector<int> keys = lookupFieldIndexes(keyFields);
    const int result = lookupFieldIndexes(resultField).value(0);
    fetchRest();
    QHash<QString, QVariant> table;
    for (const Row &row : rows_) {
        if (row.deleted)
            continue;
        const QString key = valuesKey(row, keys);
        // When several rows share a key, the first row in rows_ wins.
        if (!table.contains(key))
            table.insert(key, rowValue(row, result));
    }
    return table;
}

// ---------------------------------------------------------------- master/detail

QStringList Dataset::linkFields() const
{
    // The first N index fields, where N is the number of master fields: master "A;B" with index
    // fields "X;Y;Z" gives X and Y.
    const int count = int(splitFields(masterFields_).size());
    return splitFields(indexFieldNames_).mid(0, count);
}

QVariantList Dataset::currentMasterLink() const
{
    // Empty when the master is closed or has no current row; an unknown master field throws.
    if (!master_ || !master_->isActive() || master_->cur_ < 0)
        return {};
    QVariantList link;
    for (const QString &name : splitFields(masterFields_)) {
        const int index = master_->fieldIndex(name);
        if (index < 0)
            throw Error(QStringLiteral("Datová sada „%1“ nemá pole vazby „%2“.").arg(master_->name_, name));
        link << master_->fieldValue(index);
    }
    return link;
}

bool Dataset::linkHasFreshKey(const QString &masterFields) const
{
    // Asked of the master: true when one of the link's master fields is the key the database just
    // assigned on insert.
    if (freshKeyIndex_ < 0)
        return false;
    const QStringList fields = splitFields(masterFields);
    // The name is compared without regard to case.
    return std::any_of(fields.cbegin(), fields.cend(), [this](const QString &field) {
        return field.compare(defs_[freshKeyIndex_].name, Qt::CaseInsensitive) == 0;
    });
}

void Dataset::fetchDetail(const QVariantList &link)
{
    // A usable link is read, unless this detail has read before and the master's key was just
    // assigned by the database.
    if (linkUsable(link) && !(linkFetched_ && defsReady_ && master_->linkHasFreshKey(masterFields_))) {
        fetch(detailStatement(link));
    } else if (linkFetched_ && defsReady_) {
        // No master row again (a new one without its key, or one just given
        // its key by the database): no rows, and the statement ran when the
        // dataset opened. Spares a round trip per master row appended.
        rows_.clear();
        unheldRows_ = 0;
        versionsSeen_ = {};
    } else {
        // No master row (or a new one without its key yet): no rows. The
        // statement still runs, so a missing table or column is reported
        // when the dataset opens, not at the first master row.
        SqlText none;
        none.append(QStringLiteral("1=0"));
        fetch(tableSelect(none));
    }
    // The link is remembered so masterChanged can skip a link that has not changed.
    fetchedLink_ = link;
    linkFetched_ = true;
}

void Dataset::masterChanged(bool force)
{
    if (!isActive())
        return;
    const QVariantList link = currentMasterLink();
    // Without force, an unchanged link (null matching null) does nothing.
    if (!force && linkFetched_ && link.size() == fetchedLink_.size()) {
        bool same = true;
        for (int i = 0; i < link.size() && same; ++i)
            same = sameValue(link[i], fetchedLink_[i]) && link[i].isNull() == fetchedLink_[i].isNull();
        if (same)
            return;
    }
    // A pending edit ends before the re-read. The cursor then goes to the first row, and the
    // change cascades to this dataset's own details.
    checkBrowseMode();
    fetchDetail(link);
    rebuildView(-1);
    cur_ = view_.isEmpty() ? -1 : 0;
    eof_ = bof_ = view_.isEmpty();
    emitReset();
    emitCurrent();
    notifyDetails(true);
    fire(events.afterScroll);
}

void Dataset::notifyDetails(bool force)
{
    // Iterates over a copy, because a detail's handling may change details_.
    const auto details = details_;
    for (const QPointer<Dataset> &detail : details)
        if (detail && detail->isActive())
            detail->masterChanged(force);
}

void Dataset::detailsCheckBrowseMode()
{
    // Each detail's own details end their edits first, so the deepest level settles before its
    // master.
    const auto details = details_;
    for (const QPointer<Dataset> &detail : details)
        if (detail && detail->isActive()) {
            detail->detailsCheckBrowseMode();
            detail->checkBrowseMode();
        }
}

// ---------------------------------------------------------------- controls and statements

void Dataset::disableControls()
{
    // The calls nest: signals stay off until every disable has been matched by an enable.
    ++disableCount_;
}

void Dataset::enableControls()
{
    // An enable without a matching disable is ignored.
    if (disableCount_ == 0)
        return;
    // The last enable sends the state, reset and current signals, so views catch up with what
    // happened meanwhile.
    if (--disableCount_ == 0) {
        Q_EMIT stateChanged();
        emitReset();
        emitCurrent();
    }
}

void Dataset::emitReset()
{
    // rowsReset is sent only while controls are enabled.
    if (!controlsDisabled())
        Q_EMIT rowsReset();
}

void Dataset::emitCurrent()
{
    if (!controlsDisabled())
        Q_EMIT currentChanged(cur_);
}

int Dataset::execSql()
{
    // Runs the dataset's statement, condition included, on a closed dataset, and returns the
    // number of rows affected.
    if (isActive())
        throw Error(QStringLiteral("Datová sada „%1“ je otevřená, příkaz nelze spustit.").arg(name_));
    QSqlQuery query = connection_.exec(selectStatement());
    return query.numRowsAffected();
}

} // namespace dataset

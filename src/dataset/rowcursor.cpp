/*
 * Builds and runs a forward-only SQL read of a dataset's rows. State derives the select without
 * its order (base) and the select's own order (ownOrder). The cursor then either runs the
 * dataset's statement unchanged, or wraps it as a derived table with the client-side filter,
 * optional GROUP BY totals and a leading order (wrapped). start() runs the statement and maps
 * result columns to dataset fields. next() keeps the previous row beside the current one and reads
 * through the dataset. setLeadingOrder() and setTotals() must come before start(), and value() and
 * count() read whichever row showPrevious() chose.
 */
#include "rowcursor.h"

#include "connection.h"
#include "dataset.h"
#include "sqlscan.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace dataset {

namespace {

// The column a group's row count comes back in.
const QString CountColumn = QStringLiteral("denik_pocet_radku");

struct OrderItem {
    QString field; // a field of the dataset
    bool descending = false;
};

// Only these kinds stand for columns of the select; a field of any other kind cannot be ordered,
// grouped or filtered in SQL.
bool isColumn(const FieldDef &def)
{
    return def.kind == FieldKind::Data || def.kind == FieldKind::Computed;
}

// An ORDER clause is recognised only where it begins a line of the statement's text, since just
// the trimmed line's first five letters are compared.
bool isOrderLine(const QString &line)
{
    return line.trimmed().left(5).compare(QLatin1String("ORDER"), Qt::CaseInsensitive) == 0;
}

// "Vyjezdy.Rok" or "[Vyjezdy].[Rok] DESC" -> the dataset's field "Rok";
// nullopt when the item names no column of the select.
std::optional<OrderItem> orderItem(const Dataset &dataset, const QString &text)
{
    // Matches a trailing ASC or DESC after whitespace, in any letter case.
    static const QRegularExpression direction(QStringLiteral(R"(\s+(ASC|DESC)\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString name = text.trimmed();
    OrderItem item;
    if (const QRegularExpressionMatch m = direction.match(name); m.hasMatch()) {
        item.descending = m.captured(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        // Cuts the direction off, so "[Vyjezdy].[Rok] DESC" leaves "[Vyjezdy].[Rok]".
        name.truncate(m.capturedStart());
    }
    // Keeps the part after the last dot and strips brackets, double quotes and grave accents:
    // "[Vyjezdy].[Rok]" gives "Rok".
    name = name.section(QLatin1Char('.'), -1).remove(QRegularExpression(QStringLiteral("[\\[\\]\"`]")));
    const int index = dataset.fieldIndex(name);
    if (index < 0 || !isColumn(dataset.fieldDef(index)))
        return std::nullopt;
    // The order uses the dataset's own spelling of the field, not the text's.
    item.field = dataset.fieldDef(index).name;
    return item;
}

} // namespace

// What the cursor keeps between calls: its settings (leading order, totals keys and sums), the
// running query with its column map, and the current and previous rows with their group counts.
struct RowCursor::State {
    explicit State(Dataset &dataset) : ds(dataset) {}

    Dataset &ds;
    QStringList leading;
    QStringList keys;
    QStringList sums;
    bool totals = false;
    std::optional<QSqlQuery> query;
    QVector<int> columns; // per field of the dataset: its column, or -1
    int countColumn = -1;
    std::optional<Dataset::Row> row;
    std::optional<Dataset::Row> previous;
    // A row stands for one row unless a count column says otherwise.
    int count = 1;
    int previousCount = 1;
    bool showingPrevious = false;

    // The row value() and count() read; null before the first next(), or when the chosen row is
    // missing.
    const Dataset::Row *shown() const
    {
        const std::optional<Dataset::Row> &r = showingPrevious ? previous : row;
        return r ? &*r : nullptr;
    }

    const SqlDialect &dialect() const { return ds.connection().dialect(); }
    QString quoted(const QString &field) const { return dialect().quoteIdentifier(field); }
    // The select without its order, and that order.
    SqlText base() const;
    std::optional<QList<OrderItem>> ownOrder() const;
    QString orderBy(const QList<OrderItem> &items) const;
    SqlText wrapped() const;
    void mapColumns(const QSqlRecord &record);
};

// For a statement, drops its ORDER lines and binds the dataset's where conditions into the rest;
// for a table, builds its select with the where and cuts the trailing order by the key.
SqlText RowCursor::State::base() const
{
    if (ds.isQuery()) {
        QStringList lines;
        for (const QString &line : ds.sqlText())
            if (!isOrderLine(line))
                lines << line;
        return bindConditions(lines.join(QLatin1Char('\n')), dialect(), ds.where());
    }
    // An empty where passes an empty SqlText, so the table's select gets no condition.
    SqlText select = ds.tableSelect(ds.where().isEmpty() ? SqlText{} : ds.where().toSql(dialect()));
    // The table's select ends with its order by the key (values are bound,
    // so no text of a value can hold these words).
    if (const qsizetype at = select.sql.lastIndexOf(QLatin1String(" ORDER BY ")); at >= 0)
        select.sql.truncate(at);
    return select;
}

// nullopt when any single item names no column, which rejects the whole order; an empty list when
// there is no order at all.
std::optional<QList<OrderItem>> RowCursor::State::ownOrder() const
{
    QList<OrderItem> items;
    QStringList texts;
    if (ds.isQuery()) {
        QString order;
        for (const QString &line : ds.sqlText())
            if (isOrderLine(line))
                order += QLatin1Char(' ') + line;
        static const QRegularExpression orderBy(QStringLiteral(R"(^ORDER\s+BY\s+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        order = order.trimmed().remove(orderBy);
        if (!order.isEmpty())
            texts = order.split(QLatin1Char(','));
    } else {
        // A table's rows follow its key fields.
        texts = ds.keyFieldNamesForOrder();
    }
    for (const QString &text : std::as_const(texts)) {
        const std::optional<OrderItem> item = orderItem(ds, text);
        if (!item)
            return std::nullopt;
        items << *item;
    }
    return items;
}

QString RowCursor::State::orderBy(const QList<OrderItem> &items) const
{
    QStringList terms;
    for (const OrderItem &item : items) {
        QString term = quoted(item.field);
        // With totals, a field outside the keys is not grouped, so the group is ordered by its
        // MIN, or MAX when descending: "Datum DESC" on SQLite becomes MAX(`Datum`) DESC.
        if (totals && !keys.contains(item.field, Qt::CaseInsensitive))
            term = (item.descending ? QStringLiteral("MAX(") : QStringLiteral("MIN(")) + term + QLatin1Char(')');
        terms << term + (item.descending ? QStringLiteral(" DESC") : QString());
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// The select as a derived table: filtered, grouped and ordered by its
// output columns.
SqlText RowCursor::State::wrapped() const
{
    // With totals, the select lists the keys, the group count and one SUM per summed field under
    // the field's own name; without totals it selects every column.
    QStringList columns;
    if (totals) {
        for (const QString &key : keys)
            columns << quoted(key);
        // The count column is a plain name, so it is written unquoted.
        columns << QStringLiteral("COUNT(*) AS ") + CountColumn;
        for (const QString &sum : sums)
            columns << QStringLiteral("SUM(%1) AS %1").arg(quoted(sum));
    }
    SqlText statement;
    statement.append(QStringLiteral("SELECT ")
                     + (columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")))
                     + QStringLiteral(" FROM ("))
        .append(base())
        .append(QStringLiteral(") denik_radky"));
    // The filter goes around the derived table, so it can name only the select's output columns;
    // it is added only while the filter is on and not empty.
    if (ds.isFiltered() && !ds.view_.filter().isEmpty())
        statement.append(QStringLiteral(" WHERE ")).append(ds.view_.filter().toSql(dialect()));
    if (totals) {
        QStringList grouped;
        for (const QString &key : keys)
            grouped << quoted(key);
        statement.append(QStringLiteral(" GROUP BY ") + grouped.join(QStringLiteral(", ")));
    }
    // Leading fields come first, ascending. Own order items follow unless their field is already
    // there, compared without letter case: leading "Rok" with own order "Rok DESC, Nazev" gives
    // ORDER BY Rok, Nazev.
    QList<OrderItem> order;
    for (const QString &field : leading)
        order << OrderItem{field, false};
    for (const OrderItem &item : ownOrder().value_or(QList<OrderItem>{}))
        if (!std::any_of(order.cbegin(), order.cend(),
                         [&](const OrderItem &o) { return o.field.compare(item.field, Qt::CaseInsensitive) == 0; }))
            order << item;
    return statement.append(orderBy(order));
}

void RowCursor::State::mapColumns(const QSqlRecord &record)
{
    // Without totals the dataset maps every field. With totals every field starts unmapped, then
    // the keys and sums are found by name.
    columns = totals ? QVector<int>(ds.fieldCount(), -1) : ds.columnIndexes(record);
    if (totals)
        for (const QStringList *names : {&keys, &sums})
            for (const QString &name : *names)
                if (const int field = ds.fieldIndex(name); field >= 0)
                    columns[field] = record.indexOf(name);
    // The group count exists only with totals; without them next() counts each row as 1.
    countColumn = totals ? record.indexOf(CountColumn) : -1;
    // A missing column is an error only without totals; with totals, unmapped fields read as null.
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (!totals && isColumn(ds.fieldDef(i)) && columns[i] < 0)
            throw Error(QStringLiteral("Datová sada „%1“: sloupec „%2“ v databázi chybí.")
                            .arg(ds.name(), ds.fieldDef(i).name));
}

RowCursor::RowCursor(Dataset &dataset) : d(std::make_unique<State>(dataset)) {}

RowCursor::~RowCursor() = default;

// An empty list counts as all columns.
bool RowCursor::areColumns(const Dataset &dataset, const QStringList &fields)
{
    return std::all_of(fields.cbegin(), fields.cend(), [&](const QString &name) {
        const int index = dataset.fieldIndex(name);
        return index >= 0 && isColumn(dataset.fieldDef(index));
    });
}

bool RowCursor::canRead(const Dataset &dataset)
{
    // A master link or index fields order or limit the rows on the client, which SQL here cannot
    // repeat.
    if (!dataset.isActive() || dataset.masterSource() || !dataset.indexFieldNames().isEmpty())
        return false;
    if (dataset.isFiltered())
        return canFilterInSql(dataset);
    // A throwaway State checks that every item of the select's order names a column.
    return State(const_cast<Dataset &>(dataset)).ownOrder().has_value();
}

bool RowCursor::canFilterInSql(const Dataset &dataset)
{
    // The filter goes around the select, where only its output columns are
    // known, by name alone.
    const Condition &filter = dataset.view_.filter();
    // A dotted reference names a table of the inner select, which the outer query cannot see.
    const QStringList written = filter.fieldReferences();
    if (!areColumns(dataset, filter.fieldNames())
        || std::any_of(written.cbegin(), written.cend(),
                       [](const QString &name) { return name.contains(QLatin1Char('.')); }))
        return false;
    return State(const_cast<Dataset &>(dataset)).ownOrder().has_value();
}

QStringList RowCursor::orderFields() const
{
    QStringList fields;
    // Empty when the order is absent or names something other than a column.
    for (const OrderItem &item : d->ownOrder().value_or(QList<OrderItem>{}))
        fields << item.field;
    return fields;
}

void RowCursor::setLeadingOrder(const QStringList &fields)
{
    d->leading = fields;
}

void RowCursor::setTotals(const QStringList &keys, const QStringList &sums)
{
    // Totals are on only with keys; sums without keys leave them off.
    d->totals = !keys.isEmpty();
    d->keys = keys;
    d->sums = sums;
}

bool RowCursor::hasTotals() const
{
    return d->totals;
}

SqlText RowCursor::statement() const
{
    // The dataset's statement runs unchanged when nothing is added to it; totals, a leading order
    // or an active non-empty filter need the wrapped form.
    const bool asStated = !d->totals && d->leading.isEmpty() && !(d->ds.isFiltered() && !d->ds.view_.filter().isEmpty());
    return asStated ? d->ds.selectStatement() : d->wrapped();
}

void RowCursor::start()
{
    // The old query goes before the new one runs, freeing the connection and clearing both rows so
    // value() sees none.
    d->row.reset();
    d->previous.reset();
    d->showingPrevious = false;
    d->query.reset();
    try {
        d->query = d->ds.connection().exec(statement());
    } catch (const Error &) {
        // As when the dataset reads its rows: a field of the caller's
        // condition the data does not have is named.
        d->ds.requireWhereFields();
        throw;
    }
    // Columns are mapped once per run; next() reuses the map for every row.
    d->mapColumns(d->query->record());
}

bool RowCursor::next()
{
    d->showingPrevious = false;
    // Both rows are kept at the end, so the last row stays current.
    if (!d->query || !d->query->next()) {
        d->query.reset(); // the connection is free for other statements again
        return false;
    }
    // The current row and its count move back, so showPrevious(true) can read them.
    d->previous = std::move(d->row);
    d->previousCount = d->count;
    d->row = d->ds.readRow(*d->query, d->columns);
    d->count = d->countColumn >= 0 ? d->query->value(d->countColumn).toInt() : 1;
    // Calculated fields are computed only for plain rows; a group row holds just keys, sums and
    // the count.
    if (!d->totals)
        d->ds.calculate(*d->row);
    return true;
}

void RowCursor::showPrevious(bool previous)
{
    // Without an earlier row the current one stays shown, e.g. right after the first next().
    d->showingPrevious = previous && d->previous;
}

int RowCursor::fieldIndex(const QString &name) const
{
    return d->ds.fieldIndex(name);
}

QVariant RowCursor::value(int field) const
{
    const Dataset::Row *row = d->shown();
    // A null QVariant before any row or for a field index out of range.
    if (!row || field < 0 || field >= d->ds.fieldCount())
        return {};
    return d->ds.rowValue(*row, field);
}

int RowCursor::count() const
{
    // No row yet counts as 0, not 1.
    if (!d->shown())
        return 0;
    return d->showingPrevious ? d->previousCount : d->count;
}

} // namespace dataset

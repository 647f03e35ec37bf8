#include "foldedwrite.h"

#include <QHash>

namespace dataset {

QString FoldedWrite::requirementColumn(int index)
{
    return QStringLiteral("zapis_podminka_%1").arg(index + 1);
}

QString FoldedWrite::writtenRowColumn()
{
    return QStringLiteral("zapis_radek");
}

namespace {

QString writeName(int index)
{
    return QStringLiteral("krok_%1").arg(index + 1);
}

// The written row, as the statement's first part names it.
const QString writtenName = QStringLiteral("zapis");

} // namespace

QStringList FoldedWrite::results() const
{
    QStringList names;
    for (const Write &write : writes_)
        names << write.resultAs;
    return names;
}

std::optional<QString> FoldedWrite::failedRequirement(const QString &errorText) const
{
    // The failing requirement names itself in the text the engine could not
    // read as a number.
    for (int r = 0; r < requirements_.size(); ++r)
        if (errorText.contains(QLatin1Char('"') + requirementColumn(r) + QLatin1Char('"')))
            return requirements_[r].refusal;
    return std::nullopt;
}

namespace {

// Where a walk over the statement's parts goes: the text and its values, or
// the values alone (the text of that shape known already). A part of the
// text is made only when it is written.
struct TextAndValues {
    SqlText out;
    template <typename Make>
    void text(const Make &make) { out.sql += make(); }
    void append(const SqlText &part) { out.append(part); }
    void bind(const QVariant &value) { out.bind(value); }
};

struct ValuesOnly {
    QVariantList params;
    template <typename Make>
    void text(const Make &) {}
    void append(const SqlText &part) { params += part.params; }
    void bind(const QVariant &value) { params << value; }
};

QString quotedList(const SqlDialect &dialect, const QStringList &names)
{
    QString out;
    for (const QString &name : names) {
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        out += dialect.quoteIdentifier(name);
    }
    return out;
}

} // namespace

// Every post of a dataset writes the same few shapes of statement, which
// differ in their values alone: each shape's text is made once per thread.
SqlText FoldedWrite::statement(const SqlDialect &dialect, const SqlText &write) const
{
    thread_local QHash<QString, QString> texts;
    const QString shape = shapeOf(dialect, write);
    const auto known = texts.constFind(shape);
    if (known != texts.cend()) {
        ValuesOnly values;
        render(values, dialect, write);
        return SqlText{*known, values.params};
    }
    TextAndValues built;
    // The copies and the re-read name every column again: room for them at once.
    built.out.sql.reserve(4 * write.sql.size() + 1024);
    render(built, dialect, write);
    constexpr int Kept = 64;
    if (texts.size() >= Kept)
        texts.clear();
    texts.insert(shape, built.out.sql);
    return built.out;
}

// Everything the statement's text depends on, its values aside.
QString FoldedWrite::shapeOf(const SqlDialect &dialect, const SqlText &write) const
{
    const QChar part(0x1f);
    const QChar item(0x1e);
    QString shape;
    shape.reserve(2 * write.sql.size() + 512);
    shape += QString::number(int(dialect.engine())) + part + write.sql;
    for (const Copy &copy : copies_)
        shape += part + copy.table + item + copy.columns.join(item) + item + copy.extraColumns.join(item) + item
            + QString::number(copy.extraValues.size());
    for (const Write &w : writes_)
        shape += part + w.statement.sql + item + w.resultAs;
    for (const Requirement &r : requirements_)
        shape += part + r.condition.sql;
    if (catchUp_)
        shape += part + catchUp_->table + item + catchUp_->columns + item + catchUp_->set.sql + item
            + catchUp_->unseen.sql + item + catchUp_->written.sql + item + catchUp_->mark + item + catchUp_->markAs
            + item + catchUp_->countAs;
    return shape;
}

template <typename Out>
void FoldedWrite::render(Out &out, const SqlDialect &dialect, const SqlText &write) const
{
    const auto written = [&dialect] { return dialect.quoteIdentifier(writtenName); };
    out.text([&] { return QStringLiteral("WITH ") + written() + QStringLiteral(" AS ("); });
    out.append(write);
    out.text([] { return QStringLiteral(")"); });
    for (int c = 0; c < copies_.size(); ++c) {
        const Copy &copy = copies_[c];
        out.text([&] {
            const QString columns = quotedList(dialect, copy.columns);
            QString targets = columns;
            if (!copy.extraColumns.isEmpty())
                targets += (targets.isEmpty() ? QString() : QStringLiteral(", ")) + quotedList(dialect, copy.extraColumns);
            return QStringLiteral(", ") + dialect.quoteIdentifier(QStringLiteral("kopie_%1").arg(c + 1))
                + QStringLiteral(" AS (INSERT INTO ") + dialect.quoteIdentifier(copy.table) + QStringLiteral(" (")
                + targets + QStringLiteral(") SELECT ") + columns;
        });
        for (const QVariant &value : copy.extraValues) {
            out.text([] { return QStringLiteral(", "); });
            out.bind(value);
        }
        out.text([&] { return QStringLiteral(" FROM ") + written() + QStringLiteral(")"); });
    }
    for (int w = 0; w < writes_.size(); ++w) {
        out.text([&] { return QStringLiteral(", ") + dialect.quoteIdentifier(writeName(w)) + QStringLiteral(" AS ("); });
        out.append(writes_[w].statement);
        out.text([] { return QStringLiteral(")"); });
    }
    out.text([] { return QStringLiteral(" SELECT *"); });
    // A requirement that does not hold fails the statement: the text it
    // casts to a number is its own name (the cast is of the whole CASE, so
    // no planner evaluates the failing branch ahead).
    for (int r = 0; r < requirements_.size(); ++r) {
        out.text([] { return QStringLiteral(", CAST(CASE WHEN "); });
        out.append(requirements_[r].condition);
        out.text([&] {
            return QStringLiteral(" THEN '1' ELSE '%1' END AS INTEGER) AS ").arg(requirementColumn(r))
                + dialect.quoteIdentifier(requirementColumn(r));
        });
    }
    for (int w = 0; w < writes_.size(); ++w)
        out.text([&] {
            return QStringLiteral(", (SELECT * FROM ") + dialect.quoteIdentifier(writeName(w)) + QStringLiteral(") AS ")
                + dialect.quoteIdentifier(writes_[w].resultAs);
        });
    if (catchUp_) {
        out.text([&] {
            return QStringLiteral(", 1 AS ") + dialect.quoteIdentifier(writtenRowColumn()) + QStringLiteral(", (")
                + catchUp_->mark + QStringLiteral(") AS ") + dialect.quoteIdentifier(catchUp_->markAs)
                + QStringLiteral(", ");
        });
        setCount(out, dialect);
    }
    out.text([&] { return QStringLiteral(" FROM ") + written(); });
    if (catchUp_) {
        out.text([] { return QStringLiteral(" UNION ALL "); });
        otherRows(out, dialect);
    }
}

// " AND NOT (the written row's key)" for an update, whose row's stored
// version the statement still sees; an inserted row it does not see at all.
template <typename Out>
void FoldedWrite::othersThanWritten(Out &out) const
{
    if (catchUp_->written.sql.isEmpty())
        return;
    out.text([] { return QStringLiteral(" AND NOT ("); });
    out.append(catchUp_->written);
    out.text([] { return QStringLiteral(")"); });
}

// The rows in the set once the write commits: the stored ones but the row
// written, and the row written if it is in the set. Only where asked.
template <typename Out>
void FoldedWrite::setCount(Out &out, const SqlDialect &dialect) const
{
    if (catchUp_->countAs.isEmpty()) {
        out.text([] { return QStringLiteral("NULL"); });
        return;
    }
    out.text([&] {
        return QStringLiteral("(SELECT COUNT(*) FROM ") + dialect.quoteIdentifier(catchUp_->table) + QStringLiteral(" WHERE (");
    });
    out.append(catchUp_->set);
    out.text([] { return QStringLiteral(")"); });
    othersThanWritten(out);
    out.text([&] {
        return QStringLiteral(") + (SELECT COUNT(*) FROM ") + dialect.quoteIdentifier(writtenName) + QStringLiteral(" WHERE (");
    });
    out.append(catchUp_->set);
    out.text([&] { return QStringLiteral(")) AS ") + dialect.quoteIdentifier(catchUp_->countAs); });
}

template <typename Out>
void FoldedWrite::otherRows(Out &out, const SqlDialect &dialect) const
{
    out.text([&] {
        QString select = QStringLiteral("SELECT ") + catchUp_->columns;
        for (int r = 0; r < requirements_.size() + writes_.size(); ++r)
            select += QStringLiteral(", NULL");
        return select + QStringLiteral(", 0, NULL, NULL") + QStringLiteral(" FROM ")
            + dialect.quoteIdentifier(catchUp_->table) + QStringLiteral(" WHERE (");
    });
    out.append(catchUp_->set);
    out.text([] { return QStringLiteral(")"); });
    if (!catchUp_->unseen.sql.isEmpty()) {
        out.text([] { return QStringLiteral(" AND ("); });
        out.append(catchUp_->unseen);
        out.text([] { return QStringLiteral(")"); });
    }
    othersThanWritten(out);
}

} // namespace dataset

/*
 * Serves report data from rows held in memory, with field names matched regardless of case. When
 * linked to a master source, only the rows whose detail fields equal the master's current values
 * are visible. rowCount, value and moveTo all work on that filtered list, which is rebuilt on
 * every call.
 */
#include "memorysource.h"

namespace reportengine {

MemorySource::MemorySource(const QStringList &fields, const QList<QVariantList> &rows) : fields_(fields), rows_(rows)
{
}

void MemorySource::addRow(const QVariantList &row)
{
    rows_ << row;
}

void MemorySource::linkTo(const DataSource *master, const QStringList &masterFields, const QStringList &detailFields)
{
    master_ = master;
    masterFields_ = masterFields;
    detailFields_ = detailFields;
}

int MemorySource::column(const QString &field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QList<int> MemorySource::visibleRows() const
{
    QList<int> out;
    for (int r = 0; r < rows_.size(); ++r) {
        bool matches = true;
        // With no master every row is visible. Pairs beyond the shorter of the two field lists are
        // ignored, and a detail field missing from fields_ hides every row.
        for (int k = 0; master_ && k < masterFields_.size() && k < detailFields_.size(); ++k) {
            const int c = column(detailFields_.at(k));
            if (c < 0 || rows_.at(r).value(c) != master_->value(masterFields_.at(k)))
                matches = false;
        }
        if (matches)
            out << r;
    }
    return out;
}

int MemorySource::rowCount() const
{
    return int(visibleRows().size());
}

QVariant MemorySource::value(const QString &field) const
{
    const QList<int> rows = visibleRows();
    const int c = column(field);
    if (c < 0 || current_ < 0 || current_ >= rows.size())
        return {};
    return rows_.at(rows.at(current_)).value(c);
}

bool MemorySource::hasField(const QString &field) const
{
    return column(field) >= 0;
}

void MemorySource::moveTo(int row)
{
    // No range check; value() returns an invalid QVariant when the position lies outside the
    // visible rows.
    current_ = row;
}

} // namespace reportengine

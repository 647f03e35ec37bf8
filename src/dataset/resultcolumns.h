#pragma once

// The columns of one statement's result: their names in order and where
// each name is, letter case aside, found once for every row read.
#include <QHash>
#include <QSqlRecord>
#include <QStringList>

namespace dataset {

class ResultColumns {
public:
    explicit ResultColumns(QSqlRecord record);

    const QSqlRecord &record() const { return record_; }
    const QStringList &names() const { return names_; }
    // The first column of that name, letter case aside; -1 when none.
    int indexOf(const QString &name) const;

private:
    QSqlRecord record_;
    QStringList names_;
    QHash<QString, int> byLowerName_;
};

} // namespace dataset

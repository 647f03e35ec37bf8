#pragma once

#include "dataset/condition.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace widgets {

class DatasetModel;

enum class FilterOperator { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, IsNull, IsNotNull };

struct FilterTerm {
    FilterOperator op = FilterOperator::Equal;
    QVariant value;
};

// The operator's filter of a grid: per column a list of terms, any of which
// may hold; a row passes when every filtered column passes. The filter is
// kept as one condition-language text, which is what the grid evaluates,
// so the same text given to Dataset::setFilter selects exactly the rows the
// grid shows. The readable caption uses column captions, the values as
// cells show them and the Czech joining words "nebo" and "a".
class GridFilter {
public:
    explicit GridFilter(const DatasetModel &model);

    void setColumnTerms(int column, const QList<FilterTerm> &terms); // empty terms clear the column
    // A term per value: the column shows the rows holding one of them.
    void setColumnValues(int column, const QVariantList &values);
    void clearColumn(int column) { setColumnTerms(column, {}); }
    void clear();
    bool isEmpty() const { return terms_.isEmpty(); }
    bool isFiltered(int column) const { return terms_.contains(column); }
    QList<FilterTerm> columnTerms(int column) const { return terms_.value(column); }

    QString conditionText() const;
    QString caption() const;
    bool matches(int position) const;

private:
    QString valueText(const QVariant &value, int column) const;
    QString columnCondition(int column, const QList<FilterTerm> &terms) const;
    QString columnCaption(int column, const QList<FilterTerm> &terms) const;
    void rebuild();

    const DatasetModel &model_;
    QMap<int, QList<FilterTerm>> terms_; // by column, in column order
    dataset::Condition condition_;
};

} // namespace widgets

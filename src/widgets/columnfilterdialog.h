#pragma once

#include "columnspec.h"
#include "gridfilter.h"

#include <QDialog>
#include <QVariant>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;

namespace widgets {

// Lets the operator tick the values of a column that the grid should show,
// or, for number and date columns, compare the column with a value
// (equal, not equal, less, greater) or ask for empty or filled cells.
class ColumnFilterDialog : public QDialog {
    Q_OBJECT
public:
    // values and their cell texts, in the order offered; chosen: ticked ones.
    ColumnFilterDialog(const QString &caption, const QVariantList &values, const QStringList &texts,
                       const QVariantList &chosen, QWidget *parent = nullptr);
    QVariantList chosenValues() const;

    // Offers the comparisons for a number or date column (other kinds: none),
    // starting from the column's present terms when they are one comparison.
    void offerComparison(EditorKind kind, const QList<FilterTerm> &current = {});
    // The column's filter as chosen: the comparison, or one term per ticked value.
    QList<FilterTerm> chosenTerms() const;

    // The value typed for a comparison, read as the column's kind; invalid
    // when it is not a number or date.
    static QVariant parseValue(EditorKind kind, const QString &text);

private:
    std::optional<FilterOperator> chosenOperator() const;
    void updateComparison();

    QListWidget *list_;
    QVariantList values_;
    QComboBox *operator_;
    QLineEdit *value_;
    QDialogButtonBox *buttons_;
    EditorKind kind_ = EditorKind::Text;
};

} // namespace widgets

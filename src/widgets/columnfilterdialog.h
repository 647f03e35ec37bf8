#pragma once

#include <QDialog>
#include <QVariant>

class QListWidget;

namespace widgets {

// Lets the operator tick the values of a column that the grid should show.
class ColumnFilterDialog : public QDialog {
    Q_OBJECT
public:
    // values and their cell texts, in the order offered; chosen: ticked ones.
    ColumnFilterDialog(const QString &caption, const QVariantList &values, const QStringList &texts,
                       const QVariantList &chosen, QWidget *parent = nullptr);
    QVariantList chosenValues() const;

private:
    QListWidget *list_;
    QVariantList values_;
};

} // namespace widgets

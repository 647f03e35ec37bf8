#include "picklistcombo.h"

#include "datasetmodel.h"

#include "dataset/dataset.h"

#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace widgets {

PickListCombo::PickListCombo(const PickListSpec &list, int maxLength, QWidget *parent)
    : QComboBox(parent), list_(list)
{
    QList<ColumnSpec> columns;
    const QString display = list.displayField.isEmpty() ? list.keyField : list.displayField;
    int displayColumn = -1;
    for (const QString &field : list.shownFields) {
        if (field.compare(display, Qt::CaseInsensitive) == 0)
            displayColumn = int(columns.size());
        columns << ColumnSpec::text(field);
    }
    if (displayColumn < 0) {
        displayColumn = int(columns.size());
        columns << ColumnSpec::hiddenField(display);
    }
    if (list.source) {
        model_ = new DatasetModel(*list.source, columns, this);
        model_->setReadOnly(true);
        keyIndex_ = list.source->fieldIndex(list.keyField);
        auto *view = new QTableView(this);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setMinimumWidth(360);
        setView(view);
        setModel(model_);
        setModelColumn(displayColumn);
        for (int c = 0; c < columns.size(); ++c)
            view->setColumnHidden(c, columns[c].hidden);
        view->resizeColumnsToContents();
    }
    setMaxVisibleItems(list.dropDownRows);
    setEditable(list.freeText);
    setInsertPolicy(QComboBox::NoInsert);
    if (list.freeText) {
        if (maxLength > 0)
            lineEdit()->setMaxLength(maxLength);
        if (completer()) {
            completer()->setCaseSensitivity(list.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
            completer()->setCompletionMode(QCompleter::InlineCompletion);
        }
    }
}

int PickListCombo::positionOfKey(const QVariant &key) const
{
    if (!list_.source || key.isNull() || !key.isValid())
        return -1;
    const QString wanted = dataset::keyText(key);
    for (int p = 0; p < count(); ++p)
        if (dataset::keyText(list_.source->valueAt(p, keyIndex_)) == wanted)
            return p;
    return -1;
}

void PickListCombo::setKey(const QVariant &key)
{
    initial_ = key;
    const int position = positionOfKey(key);
    setCurrentIndex(position);
    if (position < 0 && isEditable())
        setEditText(key.isNull() ? QString() : key.toString());
}

QVariant PickListCombo::key() const
{
    const int position = currentIndex();
    if (position >= 0 && list_.source && (!isEditable() || currentText() == itemText(position)))
        return list_.source->valueAt(position, keyIndex_);
    if (isEditable()) {
        const QString text = currentText();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return initial_;
}

} // namespace widgets

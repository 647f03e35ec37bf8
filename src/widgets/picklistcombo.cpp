/*
 * Builds a combo box whose popup is a table of the list's dataset columns, with the display field
 * as the combo's shown column. Combo rows and dataset rows are matched by index, so row p of the
 * combo is read as record p of the source, and key values are read straight from the dataset.
 * setKeys finds the row whose key texts equal the given keys and remembers those keys; keys()
 * returns that row's keys, the typed text, or the remembered keys.
 */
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
    // An empty display field falls back to the key field; a display field not among the shown ones
    // is added as a hidden column so the combo can still show it.
    const QString display = list.displayField.isEmpty() ? list.keyField : list.displayField;
    int displayColumn = -1;
    for (const QString &field : list.shownFields) {
        if (field.compare(display, Qt::CaseInsensitive) == 0)
            displayColumn = int(columns.size());
        columns << ColumnSpec::text(field, list.shownCaptions.value(columns.size()));
    }
    if (displayColumn < 0) {
        displayColumn = int(columns.size());
        columns << ColumnSpec::hiddenField(display);
    }
    if (list.source) {
        model_ = new DatasetModel(*list.source, columns, this);
        model_->setReadOnly(true);
        // A key of several fields is given as names joined by ';'; each name's index is looked up
        // once here, and empty pieces are skipped.
        for (const QString &field : list.keyField.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            keyIndexes_ << list.source->fieldIndex(field.trimmed());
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

int PickListCombo::positionOfKeys(const QVariantList &keys) const
{
    // A wrong key count, and below any null or invalid key, means no row matches.
    if (!list_.source || keys.size() != keyIndexes_.size())
        return -1;
    QStringList wanted;
    for (const QVariant &key : keys) {
        if (key.isNull() || !key.isValid())
            return -1;
        wanted << dataset::keyText(key);
    }
    for (int p = 0; p < count(); ++p) {
        bool same = true;
        for (int k = 0; k < keyIndexes_.size() && same; ++k)
            same = dataset::keyText(list_.source->valueAt(p, keyIndexes_[k])) == wanted[k];
        if (same)
            return p;
    }
    return -1;
}

void PickListCombo::setKey(const QVariant &key)
{
    setKeys({key});
}

void PickListCombo::setKeys(const QVariantList &keys)
{
    initial_ = keys;
    const int position = positionOfKeys(keys);
    setCurrentIndex(position);
    // With free text, a key not in the list still shows as edit text when it is one non-null
    // value; otherwise the edit text is cleared.
    if (position < 0 && isEditable())
        setEditText(keys.size() == 1 && !keys.first().isNull() ? keys.first().toString() : QString());
}

QVariant PickListCombo::key() const
{
    return keys().value(0);
}

QVariantList PickListCombo::keys() const
{
    const int position = currentIndex();
    // In free-text mode the row counts only while the edit text still equals that row's text; once
    // the operator types something else, the typed text is returned instead.
    if (position >= 0 && list_.source && (!isEditable() || currentText() == itemText(position))) {
        QVariantList out;
        for (int index : keyIndexes_)
            out << list_.source->valueAt(position, index);
        return out;
    }
    if (isEditable() && keyIndexes_.size() <= 1) {
        const QString text = currentText();
        return {text.isEmpty() ? QVariant() : QVariant(text)};
    }
    // With no row, and no single-field free text, the keys given to setKeys come back unchanged.
    return initial_;
}

} // namespace widgets

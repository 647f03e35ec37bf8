#include "griddelegate.h"

#include "datasetmodel.h"
#include "displayformat.h"
#include "gridmodel.h"
#include "picklistcombo.h"

#include "dataset/dataset.h"
#include "dataset/datetime.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace widgets {

namespace {

constexpr const char *KindProperty = "denikEditorKind";

EditorKind kindOf(const QWidget *editor)
{
    return EditorKind(editor->property(KindProperty).toInt());
}

} // namespace

GridDelegate::GridDelegate(GridModel &model, QObject *parent) : QStyledItemDelegate(parent), model_(model) {}

int GridDelegate::maxLength(int column) const
{
    const DatasetModel &source = model_.source();
    if (source.column(column).maxLength > 0)
        return source.column(column).maxLength;
    const int index = source.dataset().fieldIndex(source.column(column).field);
    return index >= 0 && dataset::isTextType(source.dataset().fieldDef(index).type)
               ? source.dataset().fieldDef(index).size
               : 0;
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int column = index.column();
    const EditorKind kind = model_.source().editorKind(column);
    QWidget *editor = nullptr;
    switch (kind) {
    case EditorKind::CheckBox:
        return nullptr;
    case EditorKind::PickList: {
        auto *combo = new PickListCombo(model_.source().pickList(column), maxLength(column), parent);
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto *self = const_cast<GridDelegate *>(this);
            Q_EMIT self->commitData(combo);
        });
        editor = combo;
        break;
    }
    case EditorKind::Memo:
        editor = new QPlainTextEdit(parent);
        break;
    default: {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        if (kind == EditorKind::Text && maxLength(column) > 0)
            line->setMaxLength(maxLength(column));
        if (kind == EditorKind::Number)
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9 ]*([.,][0-9]*)?")), line));
        editor = line;
        break;
    }
    }
    editor->setProperty(KindProperty, int(kind));
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const int position = model_.positionOf(index);
    const int column = index.column();
    const EditorKind kind = kindOf(editor);
    const QVariant stored = model_.source().storedValue(position, column);
    if (auto *combo = qobject_cast<PickListCombo *>(editor)) {
        combo->setKey(stored);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        memo->setPlainText(stored.toString());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (kind == EditorKind::Number)
            line->setText(stored.isNull() ? QString() : DisplayFormat::cellText(stored, kind));
        else
            line->setText(DisplayFormat::cellText(stored, kind));
    }
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const EditorKind kind = kindOf(editor);
    QVariant value;
    if (auto *combo = qobject_cast<PickListCombo *>(editor)) {
        value = combo->key();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        value = memo->toPlainText();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const QString text = line->text().trimmed();
        value = line->text();
        if ((kind == EditorKind::Date || kind == EditorKind::Time) && !text.isEmpty()) {
            const auto parsed = dataset::DateTime::parseWorkstation(text);
            if (!parsed)
                return; // not a date or time: the cell keeps its value
            value = kind == EditorKind::Date ? QVariant(parsed->date()) : QVariant(parsed->time());
        }
    }
    const QVariant current = model_.source().storedValue(model_.positionOf(index), index.column());
    const bool unchanged = (current.isNull() && (value.isNull() || value.toString().isEmpty()))
                           || (!current.isNull() && value.typeId() == QMetaType::QString
                               && DisplayFormat::cellText(current, kind) == value.toString());
    if (unchanged && kind != EditorKind::PickList)
        return;
    model->setData(index, value, Qt::EditRole);
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (kindOf(editor) == EditorKind::Memo) {
        QRect rect = option.rect;
        rect.setWidth(std::max(rect.width(), 320));
        rect.setHeight(std::max(rect.height() * 6, 120));
        editor->setGeometry(rect);
        editor->raise();
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

} // namespace widgets

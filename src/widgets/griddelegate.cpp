/*
 * Creates, fills and reads the cell editors of a GridModel over a DatasetModel. Pick lists get a
 * PickListCombo and other kinds a frameless QLineEdit, while check boxes and memos get no inline
 * editor; editMemo edits memos in a MemoDialog. Each editor carries its kind and a persistent
 * index of its cell as dynamic properties, because the event filter sees only the widget. Typed
 * text is parsed by TypedInput against a reference day taken from the cell's stored value, and a
 * refused parse keeps the editor open and writes nothing.
 */
#include "griddelegate.h"

#include "datasetmodel.h"
#include "displayformat.h"
#include "gridmodel.h"
#include "memodialog.h"
#include "picklistcombo.h"
#include "typedinput.h"

#include "dataset/dataset.h"
#include "dataset/datetime.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace widgets {

namespace {

// These are the property names under which createEditor stores the editor's kind and its cell;
// kindOf and eventFilter read them back.
constexpr const char *KindProperty = "denikEditorKind";
constexpr const char *IndexProperty = "denikEditorIndex";

EditorKind kindOf(const QWidget *editor)
{
    return EditorKind(editor->property(KindProperty).toInt());
}

// Return, Enter, Tab and Backtab would end the edit, so eventFilter checks the text before it lets
// them through.
bool finishesEdit(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent *>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

} // namespace

GridDelegate::GridDelegate(GridModel &model, QObject *parent) : QStyledItemDelegate(parent), model_(model) {}

int GridDelegate::maxLength(int column) const
{
    const DatasetModel &source = model_.source();
    // A maxLength set on the column wins; otherwise a text field's declared size limits input, and
    // 0 means no limit.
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
    case EditorKind::Memo: // edited in its pop-up window, see editMemo
        // With no editor returned, the view opens nothing inline for these kinds.
        return nullptr;
    case EditorKind::PickList: {
        auto *combo = new PickListCombo(model_.source().pickList(column), maxLength(column), parent);
        // Picking an entry commits at once instead of waiting for the editor to lose focus;
        // commitData is emitted through a const_cast because createEditor is const.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto *self = const_cast<GridDelegate *>(this);
            Q_EMIT self->commitData(combo);
        });
        editor = combo;
        break;
    }
    default: {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        if (kind == EditorKind::Text && maxLength(column) > 0)
            line->setMaxLength(maxLength(column));
        editor = line;
        break;
    }
    }
    editor->setProperty(KindProperty, int(kind));
    // A persistent index stays valid even if rows move while the editor is open.
    editor->setProperty(IndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const int position = model_.positionOf(index);
    const int column = index.column();
    const EditorKind kind = kindOf(editor);
    const QVariant stored = model_.source().storedValue(position, column);
    if (auto *combo = qobject_cast<PickListCombo *>(editor)) {
        // A key of several fields fills the combo from all of its stored keys, a single key from
        // the stored value.
        if (model_.source().keyCount(column) > 1)
            combo->setKeys(model_.source().storedKeys(position, column));
        else
            combo->setKey(stored);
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
        // A key of several fields goes to the model as a list and skips the unchanged check below.
        if (model_.source().keyCount(index.column()) > 1) {
            model->setData(index, QVariant(combo->keys()), Qt::EditRole);
            return;
        }
        value = combo->key();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const TypedInput::Result typed = TypedInput::read(kind, line->text(), referenceDay(index));
        // The refusal is shown on the editor and the cell keeps its value.
        if (!typed.ok()) {
            TypedInput::showRefusal(line, typed.error); // nothing is written
            return;
        }
        value = typed.value;
    }
    const QVariant current = model_.source().storedValue(model_.positionOf(index), index.column());
    // The write is skipped when nothing changed. A null stays null against empty input, and a
    // string equal to the stored value's cell text counts as unchanged, so an untouched cell
    // starts no edit in the dataset.
    const bool unchanged = (current.isNull() && (value.isNull() || value.toString().isEmpty()))
                           || (!current.isNull() && value.typeId() == QMetaType::QString
                               && DisplayFormat::cellText(current, kind) == value.toString());
    // A pick-list value is written even when it has not changed.
    if (unchanged && kind != EditorKind::PickList)
        return;
    model->setData(index, value, Qt::EditRole);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // A value the cell cannot take keeps the cell in edit with what was typed.
    auto *line = qobject_cast<QLineEdit *>(object);
    // Swallowing the key (returning true) keeps the view from closing the editor; valid text and
    // other keys go to the base filter, which commits and closes.
    if (line && finishesEdit(event)) {
        const QModelIndex index = line->property(IndexProperty).value<QPersistentModelIndex>();
        const TypedInput::Result typed = TypedInput::read(kindOf(line), line->text(), referenceDay(index));
        if (!typed.ok()) {
            TypedInput::showRefusal(line, typed.error);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QDate GridDelegate::referenceDay(const QModelIndex &index) const
{
    // Without a valid cell the reference day is today.
    if (!index.isValid())
        return QDate::currentDate();
    return TypedInput::referenceDay(model_.source().storedValue(model_.positionOf(index), index.column()));
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

bool GridDelegate::editMemo(QWidget *parent, const QModelIndex &index, const QString &typed) const
{
    const int position = model_.positionOf(index);
    // A row with no dataset position, or a cell that cannot be edited, is refused before any
    // window opens.
    if (position < 0 || !(model_.flags(index) & Qt::ItemIsEditable))
        return false;
    const DatasetModel &source = model_.source();
    const QVariant stored = source.storedValue(position, index.column());
    const QString before = stored.isNull() ? QString() : stored.toString();
    QPointer<MemoDialog> dialog = new MemoDialog(source.caption(index.column()), before, parent);
    // The dialog is deleted here by hand, and the QPointer shows whether it was destroyed while
    // exec ran.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->appendTyped(typed);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return false;
    const QString after = dialog->text();
    delete dialog;
    // Returns false when the window was cancelled or the text is the same.
    if (!accepted || after == before)
        return false;
    // The row may have moved while the window was open: find it again.
    const QModelIndex target = model_.indexOfPosition(position, index.column());
    // Cleared text is written as a null, not as an empty string; the result is true only when that
    // write succeeds.
    return target.isValid() && model_.setData(target, after.isEmpty() ? QVariant() : QVariant(after), Qt::EditRole);
}

} // namespace widgets

/*
 * Edits the password column with a masked line edit that starts empty. A non-empty entry is hashed
 * by PasswordHash before it reaches the model, and a cell shows the mask when it holds a value and
 * nothing when it is empty.
 */
#include "passworddelegate.h"

#include "datastore/password.h"

#include <QLineEdit>

namespace shell {

QWidget *PasswordDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setEchoMode(QLineEdit::Password);
    editor->setFrame(false);
    return editor;
}

void PasswordDelegate::setEditorData(QWidget *editor, const QModelIndex &) const
{
    // The editor starts blank, so the stored hash is never shown in it, and leaving it untouched
    // writes nothing.
    static_cast<QLineEdit *>(editor)->clear();
}

void PasswordDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString typed = static_cast<QLineEdit *>(editor)->text();
    if (typed.isEmpty())
        return;
    model->setData(index, datastore::PasswordHash::hash(typed), Qt::EditRole);
}

QString PasswordDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return value.isNull() || value.toString().isEmpty() ? QString() : Mask;
}

} // namespace shell

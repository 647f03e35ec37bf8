#pragma once

#include "widgets/griddelegate.h"

namespace shell {

// The password column of the users window: a cell shows a mask (never the
// stored hash); typing into it sets a new password, stored as its hash; an
// empty entry keeps the old one.
class PasswordDelegate : public widgets::GridDelegate {
    Q_OBJECT
public:
    static inline const QString Mask = QStringLiteral("*****");

    using widgets::GridDelegate::GridDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

} // namespace shell

#include "columnfilterdialog.h"

#include "dataset/dataset.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgets {

ColumnFilterDialog::ColumnFilterDialog(const QString &caption, const QVariantList &values, const QStringList &texts,
                                       const QVariantList &chosen, QWidget *parent)
    : QDialog(parent), list_(new QListWidget(this)), values_(values)
{
    setWindowTitle(QStringLiteral("Filtr - ") + caption);
    QStringList chosenKeys;
    for (const QVariant &value : chosen)
        chosenKeys << dataset::keyText(value);
    for (int i = 0; i < values.size(); ++i) {
        auto *item = new QListWidgetItem(texts[i].isEmpty() ? QStringLiteral("(prázdné)") : texts[i], list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(chosenKeys.contains(dataset::keyText(values[i])) ? Qt::Checked : Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

QVariantList ColumnFilterDialog::chosenValues() const
{
    QVariantList out;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            out << values_[i];
    return out;
}

} // namespace widgets

/*
 * Edits the density band of each material in a three-column table. fill loads the stored bands
 * from DensityBands, and store writes back only the rows whose bounds differ from what was loaded.
 * Row m stands for material code m + 1. The OK button runs store through widgets::runGuarded and
 * closes the dialog only when store returns true, so a refused row keeps the edits on screen.
 */
#include "densitybanddialog.h"

#include "materialconsumption.h"

#include "widgets/guard.h"
#include "widgets/messages.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

using namespace Qt::Literals::StringLiterals;

namespace {

// Whole values show without decimals and others with one Czech decimal, so 12.5 gives '12,5'; a
// missing bound gives an empty cell.
QString boundText(std::optional<double> bound)
{
    return bound ? QLocale(QLocale::Czech).toString(*bound, 'f', *bound == qint64(*bound) ? 0 : 1) : QString();
}

// An empty cell is an open bound; anything but a number is refused.
std::optional<std::optional<double>> boundOf(const QTableWidgetItem *item)
{
    // The outer optional is empty for refused text and the inner one for an open bound. Czech
    // input such as '12,5' is tried first, then a dot form such as '12.5'.
    const QString text = item ? item->text().trimmed() : QString();
    if (text.isEmpty())
        return std::optional<double>();
    bool ok = false;
    double value = QLocale(QLocale::Czech).toDouble(text, &ok);
    if (!ok)
        value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return std::optional<double>(value);
}

} // namespace

DensityBandDialog::DensityBandDialog(DensityBands &bands, QWidget *parent) : QDialog(parent), bands_(bands)
{
    setWindowTitle(u"Cílová pásma gramáže"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Gramáž v g/m² pro každý materiál; prázdná mez je otevřená, obě prázdné = "
                                 "pásmo nenastaveno."_s));
    // One row per material, in the order of materialNames.
    table_ = new QTableWidget(MaterialConsumption::MaterialCount, 3, this);
    table_->setObjectName(u"bands"_s);
    table_->setHorizontalHeaderLabels({u"Materiál"_s, u"Od g/m²"_s, u"Do g/m²"_s});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(table_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"&Uložit"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"&Zrušit"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        widgets::runGuarded([this] {
            if (store())
                accept();
        });
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 340);
    fill();
}

void DensityBandDialog::fill()
{
    stored_ = bands_.read();
    for (int m = 0; m < MaterialConsumption::MaterialCount; ++m) {
        auto *name = new QTableWidgetItem(MaterialConsumption::materialNames()[m]);
        // The name column is read-only; only the two bound columns are edited.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        table_->setItem(m, 0, name);
        // A material without a stored band gets the default Band, with both bounds empty, and so
        // shows two empty cells.
        const auto band = stored_.value(m + 1);
        table_->setItem(m, 1, new QTableWidgetItem(boundText(band.from)));
        table_->setItem(m, 2, new QTableWidgetItem(boundText(band.to)));
    }
}

bool DensityBandDialog::store()
{
    for (int m = 0; m < MaterialConsumption::MaterialCount; ++m) {
        const auto from = boundOf(table_->item(m, 1));
        const auto to = boundOf(table_->item(m, 2));
        // A bad cell stops the loop; the rows before it have already been passed to bands_.set.
        if (!from || !to) {
            widgets::Messages::current().information(DensityBands::BadBand);
            return false;
        }
        const auto before = stored_.value(m + 1);
        // Unchanged rows are not written, so saving without edits touches nothing.
        if (*from == before.from && *to == before.to)
            continue;
        if (!bands_.set(m + 1, *from, *to))
            return false;
    }
    // Reloaded so that the next comparison is made against what the database now holds.
    stored_ = bands_.read();
    return true;
}

} // namespace reports

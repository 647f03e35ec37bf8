/*
 * Window for copying data from a previous period's database. The operator picks a UDL file,
 * connectPrevious asks YearTransfer to connect to it and shows its status, and the two red command
 * buttons can be used only after a valid connection. One checkbox per YearTransfer table, all
 * checked at the start, selects which tables CiselnikyClick copies, and UzivateleClick copies the
 * users. Every YearTransfer call runs inside runOperation.
 */
#include "prevodrokform.h"

#include "reportpreview/filedialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace maintenance {

namespace {

void paintRed(QPushButton *button)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::red);
    button->setPalette(palette);
}

} // namespace

PrevodRokForm::PrevodRokForm(datastore::SQLDM1 &dm, QWidget *parent)
    : MaintenanceWindow(dm, QStringLiteral("Převod dat z minulého období"), parent), transfer_(dm, dm.op())
{
    setToolTip(QStringLiteral("Převod dat z minulého období"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Výběr databáze minulého roku:"), this));
    layout->addWidget(new QLabel(QStringLiteral("Cesta k UDL souboru minulého období:"), this));
    auto *fileRow = new QHBoxLayout;
    fileEdit_ = new QLineEdit(this);
    fileEdit_->setObjectName(QStringLiteral("fileEdit"));
    auto *ellipsis = new QToolButton(this);
    ellipsis->setText(QStringLiteral("..."));
    fileRow->addWidget(fileEdit_, 1);
    fileRow->addWidget(ellipsis);
    layout->addLayout(fileRow);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("statusLabel"));
    status_->hide();
    layout->addWidget(status_);
    memo_ = new QPlainTextEdit(this);
    memo_->setReadOnly(true);
    // The memo is sized for two lines of text plus a margin.
    memo_->setMaximumHeight(memo_->fontMetrics().height() * 2 + 12);
    layout->addWidget(memo_);

    auto *grid = new QGridLayout;
    const QList<YearTransfer::Table> &tables = YearTransfer::tables();
    // The checkboxes fill columns of seven: index 8 gives row 8 % 7 = 1 and column 8 / 7 = 1.
    for (int i = 0; i < tables.size(); ++i) {
        auto *box = new QCheckBox(tables.at(i).caption, this);
        box->setChecked(true);
        grid->addWidget(box, i % 7, i / 7);
        // boxes_ keeps the same order as tables(), and CiselnikyClick relies on that by index.
        boxes_ << box;
    }
    layout->addLayout(grid);

    codeLists_ = commandButton(QStringLiteral("Číselníky"), QStringLiteral("Číselníky"));
    users_ = commandButton(QStringLiteral("Uživatelé programu"), QStringLiteral("Uživatelé programu"));
    users_->setToolTip(QStringLiteral("Uživatelé programu - hesla mimo Admin"));
    // Both buttons start disabled until a connection succeeds.
    for (QPushButton *button : {codeLists_, users_}) {
        paintRed(button);
        button->setEnabled(false);
    }
    auto *close = new QPushButton(QStringLiteral("&Zavřít"), this);
    close->setToolTip(QStringLiteral("Zavřít formulář"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(codeLists_);
    buttons->addWidget(users_);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    layout->addWidget(progressArea());
    upperLabel()->hide();

    connect(ellipsis, &QToolButton::clicked, this, [this] { chooseFile(); });
    connect(codeLists_, &QPushButton::clicked, this, [this] { CiselnikyClick(); });
    connect(users_, &QPushButton::clicked, this, [this] { UzivateleClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

PrevodRokForm::~PrevodRokForm() = default;

QCheckBox *PrevodRokForm::checkBox(const QString &caption) const
{
    for (QCheckBox *box : boxes_)
        if (box->text() == caption)
            return box;
    return nullptr;
}

void PrevodRokForm::chooseFile()
{
    const QString path =
        reportpreview::FileDialog::openFileName(this, QStringLiteral("Soubor přístupu k DB - UDL ?"), {QStringLiteral("UDL")});
    if (!path.isEmpty())
        fileEdit_->setText(path);
    // connectPrevious runs even when no file was chosen, using the text already in the field.
    connectPrevious();
}

void PrevodRokForm::connectPrevious()
{
    bool valid = false;
    // valid stays false when runOperation does not run the lambda or when connect throws.
    runOperation([&] { valid = transfer_.connect(fileEdit_->text()); });
    status_->setText(transfer_.status());
    status_->show();
    // This runs after runOperation has already restored the buttons, so the states set here are
    // the ones that stay. On failure only codeLists_ is disabled, and users_ keeps the state it
    // had.
    if (valid) {
        codeLists_->setEnabled(true);
        users_->setEnabled(true);
        memo_->setPlainText(transfer_.connectionString());
    } else {
        codeLists_->setEnabled(false);
    }
    // repaint paints the window at once instead of waiting for the event loop.
    repaint();
}

void PrevodRokForm::CiselnikyClick()
{
    QStringList names;
    const QList<YearTransfer::Table> &tables = YearTransfer::tables();
    // Index i pairs each box with its table because both lists were built in the same order.
    for (int i = 0; i < tables.size(); ++i)
        if (boxes_.at(i)->isChecked())
            names << tables.at(i).name;
    // Only the names of the checked tables are passed to copyTables.
    runOperation([&] { transfer_.copyTables(names); });
}

void PrevodRokForm::UzivateleClick()
{
    runOperation([&] { transfer_.copyUsers(); });
}

} // namespace maintenance

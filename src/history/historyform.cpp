/*
 * Builds and fills the history window. buildUi lays out a heading, a versions tab and, only when
 * the request names a shift, a deleted-entries tab. The constructor fills the versions tab at
 * once, while the deleted tab is filled only the first time it becomes current; deletedShown_
 * keeps it from being read twice. Both tabs read through RowHistory and write each field through
 * caption and valueText. Those look the field up by its lower-case name in FieldLooks: the grid's
 * own looks for versions, and the per-table shiftLooks for deleted rows. Each result's refusal and
 * notice sentences go into the red label above its tree.
 */
#include "historyform.h"

#include "datastore/datamodule.h"
#include "datastore/rowhistory.h"

#include "dataset/datetime.h"
#include "widgets/datagrid.h"
#include "widgets/displayformat.h"
#include "widgets/guard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace history {

using datastore::RowHistory;
using datastore::RowVersion;
using dataset::DateTime;
using widgets::EditorKind;

namespace {

// The links of an entry to its shift and trip: keys, not data.
bool isLink(const QString &field)
{
    // Compared without regard to case, so "idz" or "Idv" are skipped as well.
    return field.compare(QLatin1String("IDZ"), Qt::CaseInsensitive) == 0
           || field.compare(QLatin1String("IDV"), Qt::CaseInsensitive) == 0;
}

QString momentText(const QDateTime &moment)
{
    // An invalid moment gives an empty cell rather than a malformed date.
    return moment.isValid() ? DateTime::shortDate(moment) + QLatin1Char(' ') + DateTime::longTime(moment) : QString();
}

QString whoText(const RowVersion &version)
{
    // The level is appended only when it was recorded; for example, user "A" with level "2" gives
    // "A (úroveň 2)".
    return version.level.isEmpty() ? version.user
                                   : QStringLiteral("%1 (úroveň %2)").arg(version.user, version.level);
}

QString workstationText(const RowVersion &version)
{
    // An empty workstation gets a fixed placeholder text instead of a blank cell.
    return version.workstation.isEmpty() ? QStringLiteral("neuvedeno") : version.workstation;
}

// Shows the sentences of a result; hides the label when there is none.
void say(QLabel &label, const QStringList &sentences)
{
    // Empty sentences, such as a missing refusal, are dropped so they leave no blank lines; with
    // none left, the label is hidden.
    QStringList shown;
    for (const QString &sentence : sentences)
        if (!sentence.isEmpty())
            shown << sentence;
    label.setText(shown.join(QLatin1Char('\n')));
    label.setVisible(!shown.isEmpty());
}

void fitColumns(QTreeWidget &tree)
{
    // Expanding first makes the sizing count child rows too; the last column is not sized, because
    // makeTree makes it stretch.
    tree.expandAll();
    for (int column = 0; column + 1 < tree.columnCount(); ++column)
        tree.resizeColumnToContents(column);
}

} // namespace

HistoryForm::HistoryForm(const datastore::SQLDM1 &dm, HistoryRequest request, QWidget *parent)
    : QWidget(parent, Qt::Window), dm_(dm), request_(std::move(request))
{
    // The window frees itself when closed, so the pointer returned by open must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption);
    buildUi();
    showVersions();
}

HistoryForm *HistoryForm::open(const datastore::SQLDM1 &dm, const widgets::DataGrid &grid)
{
    QWidget *opener = grid.window();
    // The list's caption without what it says about the rights.
    const QString subject = opener->windowTitle().section(QStringLiteral(" - /"), 0, 0);
    auto *form = new HistoryForm(dm, HistoryRequest::forGrid(grid, subject), opener);
    form->show();
    return form;
}

HistoryForm *HistoryForm::openFromDiary(const datastore::SQLDM1 &dm, const widgets::DataGrid &grid,
                                        const QList<widgets::DataGrid *> &diaryGrids)
{
    HistoryRequest request = HistoryRequest::forGrid(grid, tableCaption(grid.dataset().tableName()));
    dataset::Dataset &shifts = *dm.SluzbaTable;
    // The shift comes from the current row of the shift table; if that table is inactive or empty,
    // no shift is set and buildUi adds no deleted tab.
    if (shifts.isActive() && !shifts.isEmpty())
        request.shift = ShiftKey{shifts.fieldByName(QStringLiteral("DS")).asString(),
                                 int(shifts.fieldByName(QStringLiteral("Zaznam")).asInteger())};
    // The opening grid's captions come first; a field's first caption holds.
    QList<const widgets::DataGrid *> grids{&grid};
    // The opening grid may also be in diaryGrids; because existing looks are kept, a second pass
    // over it changes nothing.
    for (const widgets::DataGrid *diaryGrid : diaryGrids)
        grids << diaryGrid;
    for (const widgets::DataGrid *diaryGrid : grids) {
        // operator[] creates an empty FieldLooks the first time a table is seen.
        FieldLooks &looks = request.shiftLooks[diaryGrid->dataset().tableName().toLower()];
        const FieldLooks more = HistoryRequest::looksOf(*diaryGrid);
        // value(key, default) returns the look already stored, if any, so insert rewrites it
        // unchanged; only fields not seen yet take this grid's look.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            looks.insert(it.key(), looks.value(it.key(), it.value()));
    }
    auto *form = new HistoryForm(dm, std::move(request), grid.window());
    form->show();
    return form;
}

void HistoryForm::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    QString heading = request_.subject;
    // The ID is null while the row is new or absent, and then no ID suffix is added; the dash
    // appears only when a subject precedes it.
    if (!request_.id.isNull())
        heading += (heading.isEmpty() ? QString() : QStringLiteral(" – ")) + QStringLiteral("záznam ID %1").arg(request_.id.toString());
    auto *subject = new QLabel(heading, this);
    QFont bold = subject->font();
    bold.setBold(true);
    subject->setFont(bold);
    layout->addWidget(subject);

    tabs_ = new QTabWidget(this);
    versions_ = makeTree({QStringLiteral("Kdy"), QStringLiteral("Kdo"), QStringLiteral("Pracoviště"),
                          QStringLiteral("Akce"), QStringLiteral("Údaj"), QStringLiteral("Změna (původně → nově)")},
                         tabs_);
    tabs_->addTab(makeTab(versionsNotice_, versions_), VersionsTab);
    if (request_.shift) {
        deleted_ = makeTree({QStringLiteral("Záznam"), QStringLiteral("Smazal"), QStringLiteral("Kdy"),
                             QStringLiteral("Pracoviště"), QStringLiteral("Údaj"), QStringLiteral("Poslední hodnota")},
                            tabs_);
        tabs_->addTab(makeTab(deletedNotice_, deleted_), DeletedTab);
        // Index 1 is the deleted tab, the second tab added; the listing runs under runGuarded.
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
            if (tab == 1)
                widgets::runGuarded([this] { showDeleted(); });
        });
    }
    layout->addWidget(tabs_, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("&Zavřít"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A window that only shows: Esc closes it, as it would a dialog.
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 520);
}

QTreeWidget *HistoryForm::makeTree(const QStringList &headers, QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setHeaderLabels(headers);
    tree->setRootIsDecorated(true);
    tree->setAlternatingRowColors(true);
    tree->setUniformRowHeights(true);
    tree->header()->setStretchLastSection(true);
    return tree;
}

QWidget *HistoryForm::makeTab(QLabel *&notice, QTreeWidget *tree)
{
    // The page is parented to tabs_, so buildUi must create tabs_ before it calls makeTab.
    auto *page = new QWidget(tabs_);
    auto *layout = new QVBoxLayout(page);
    // Assigned through the reference parameter; this is how versionsNotice_ and deletedNotice_ get
    // set.
    notice = new QLabel(page);
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("color: #a00000;"));
    notice->hide();
    layout->addWidget(notice);
    layout->addWidget(tree, 1);
    return page;
}

void HistoryForm::showVersions()
{
    versions_->clear();
    RowHistory::Versions result;
    // If runGuarded reports a failure, the tree stays empty and the notice label is left
    // untouched.
    const bool read = widgets::runGuarded([&] { result = RowHistory(dm_).versions(request_.table, request_.id); });
    if (!read)
        return;
    // A grid with no row at all gets NoRowText in place of the not-saved-yet refusal.
    if (result.refusal == RowHistory::NotSavedYet && !request_.hasRow)
        result.refusal = NoRowText;
    QStringList sentences{result.refusal, result.notice};
    // The no-history sentence is added only for a read that was not refused and found no copies.
    if (result.refusal.isEmpty() && result.versions.isEmpty())
        sentences << QStringLiteral("Záznam nemá žádnou uloženou historii.");
    say(*versionsNotice_, sentences);
    for (const RowVersion &version : result.versions) {
        auto *item = new QTreeWidgetItem(
            versions_, {momentText(version.when), whoText(version), workstationText(version), version.action});
        // A row stored before its first copy: what it held then is unknown.
        const bool unknownBefore = &version == &result.versions.first() && version.marker != QLatin1String("+");
        for (const datastore::FieldChange &change : version.changes) {
            if (isLink(change.field))
                continue;
            const QString before = unknownBefore ? UnknownValue : valueText(change.field, change.before, request_.looks);
            const QString text = before + Arrow + valueText(change.field, change.after, request_.looks);
            new QTreeWidgetItem(item, {QString(), QString(), QString(), QString(),
                                       caption(change.field, request_.looks), text});
        }
    }
    fitColumns(*versions_);
    // A first copy of a row stored without one lists the whole row, not changes.
    if (!result.versions.isEmpty() && result.versions.first().marker != QLatin1String("+")) {
        QTreeWidgetItem *first = versions_->topLevelItem(0);
        first->setText(5, FirstCopyText);
        first->setExpanded(false);
    }
}

void HistoryForm::showDeleted()
{
    // Returns when there is no deleted tab or the listing was already done. The flag is set before
    // reading, so a failed read is not tried again.
    if (!deleted_ || deletedShown_)
        return;
    deletedShown_ = true;
    // shift is always set here, because buildUi creates deleted_ only when a shift exists.
    const RowHistory::Deleted result = RowHistory(dm_).deletedInShift(request_.shift->centre, request_.shift->number);
    QStringList sentences{result.refusal, result.notice};
    if (result.refusal.isEmpty() && result.rows.isEmpty())
        sentences << QStringLiteral("Ve směně %1 střediska %2 nebyl smazán žádný záznam.")
                         .arg(request_.shift->number)
                         .arg(request_.shift->centre);
    say(*deletedNotice_, sentences);
    for (const datastore::DeletedRow &row : result.rows) {
        // value() gives empty looks for a table that no diary grid showed, so caption falls back
        // to the raw field names.
        const FieldLooks looks = request_.shiftLooks.value(row.table.toLower());
        auto *item = new QTreeWidgetItem(
            deleted_, {QStringLiteral("%1 (ID %2)").arg(tableCaption(row.table)).arg(row.id), whoText(row.last),
                       momentText(row.last.when), workstationText(row.last)});
        for (const auto &[field, value] : row.last.values) {
            // Null values are skipped, so a deleted row lists only the fields that held something.
            if (value.isNull() || isLink(field))
                continue;
            new QTreeWidgetItem(item, {QString(), QString(), QString(), QString(), caption(field, looks),
                                       valueText(field, value, looks)});
        }
    }
    fitColumns(*deleted_);
}

QString HistoryForm::caption(const QString &field, const FieldLooks &looks) const
{
    const auto look = looks.constFind(field.toLower());
    if (look == looks.cend() || look->caption.isEmpty())
        return field;
    // A caption that does not tell the field apart (the grid's "-" over its
    // check boxes, "DS" over both centres) gets the field's name too.
    const QString &text = look->caption;
    const QString &name = look->field.isEmpty() ? field : look->field;
    // A caption equal to the field name, ignoring case, is shown once rather than as "X (X)".
    if (text.compare(name, Qt::CaseInsensitive) == 0)
        return text;
    const bool saysSomething = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    // Counted over all looks in the set, including fields this row never shows.
    const bool shared = std::count_if(looks.cbegin(), looks.cend(), [&](const FieldLook &other) { return other.caption == text; }) > 1;
    // For example, the caption "-" has no letter or digit and becomes "- (Field)"; a caption used
    // by two looks gets each field's name appended.
    return saysSomething && !shared ? text : QStringLiteral("%1 (%2)").arg(text, name);
}

QString HistoryForm::valueText(const QString &field, const QVariant &value, const FieldLooks &looks) const
{
    const auto look = looks.constFind(field.toLower());
    // An unknown field passes a null look, so the value is written by its type alone.
    return valueText(value, look != looks.cend() ? &*look : nullptr);
}

QString HistoryForm::valueText(const QVariant &value, const FieldLook *look)
{
    if (value.isNull())
        return EmptyValue;
    // Auto, Text and PickList say nothing of the value's type, so the QVariant type picks the
    // kind. A bool becomes a check box, a date-time on dayZero becomes a time, and any other
    // date-time becomes a date.
    EditorKind kind = look ? look->editor : EditorKind::Auto;
    if (kind == EditorKind::Auto || kind == EditorKind::Text || kind == EditorKind::PickList) {
        switch (value.typeId()) {
        case QMetaType::Bool:
            kind = EditorKind::CheckBox;
            break;
        case QMetaType::QDateTime:
            kind = value.toDateTime().date() == DateTime::dayZero() ? EditorKind::Time : EditorKind::Date;
            break;
        case QMetaType::Double:
            // Doubles bypass cellText and the look's format and always use this fixed pattern.
            return widgets::DisplayFormat(QStringLiteral("###0.###")).format(value.toDouble());
        default:
            break;
        }
    }
    const QString text = widgets::DisplayFormat::cellText(value, kind, look ? look->format : QString());
    // An empty formatted text is also shown as EmptyValue, so no cell is left blank.
    return text.isEmpty() ? EmptyValue : text;
}

QString HistoryForm::tableCaption(const QString &table)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("disp"), QStringLiteral("Dispečeři")},
        {QStringLiteral("pocasi"), QStringLiteral("Počasí")},
        {QStringLiteral("exdisp"), QStringLiteral("Externí dispečeři")},
        {QStringLiteral("pohot"), QStringLiteral("Pohotovost")},
        {QStringLiteral("vyjezdy"), QStringLiteral("Výjezdy vozidel")},
        {QStringLiteral("vykony"), QStringLiteral("Výkony")},
        {QStringLiteral("prubeh"), QStringLiteral("Průběh služby")},
        {QStringLiteral("sjizdnost"), QStringLiteral("Sjízdnost")},
        {QStringLiteral("nakladka"), QStringLiteral("Nakládka")},
        {QStringLiteral("dilny"), QStringLiteral("Dílny")},
        {QStringLiteral("poznamka"), QStringLiteral("Upozornění")},
        {QStringLiteral("internet"), QStringLiteral("Webové stránky")},
    };
    // The name is lowered before lookup; an unknown table returns its own name unchanged.
    return captions.value(table.toLower(), table);
}

} // namespace history

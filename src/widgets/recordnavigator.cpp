/*
 * Builds a row of tool buttons, only for the Buttons flags given, that move through, edit and
 * bookmark a dataset, and keeps their enabled state in step with the dataset's state, current
 * record and resets. A click goes through trigger, which ignores an inactive dataset, runs the
 * action under runGuarded and then refreshes the buttons. With a grid attached, Insert starts the
 * grid's new row, and a read-only grid blocks Insert, Delete and Edit.
 */
#include "recordnavigator.h"

#include "datagrid.h"
#include "guard.h"
#include "messages.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace widgets {

RecordNavigator::RecordNavigator(dataset::Dataset &dataset, Buttons buttons, QWidget *parent)
    : QWidget(parent), dataset_(dataset), shown_(buttons)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    addButton(First, QStringLiteral("|◀"));
    addButton(Prior, QStringLiteral("◀"));
    addButton(Next, QStringLiteral("▶"));
    addButton(Last, QStringLiteral("▶|"));
    addButton(Insert, QStringLiteral("+"));
    addButton(Delete, QStringLiteral("−"));
    addButton(Edit, QStringLiteral("✎"));
    addButton(Post, QStringLiteral("✔"));
    addButton(Cancel, QStringLiteral("✖"));
    addButton(Refresh, QStringLiteral("⟳"));
    addButton(SaveBookmark, QStringLiteral("☆"));
    addButton(GotoBookmark, QStringLiteral("★"));
    addButton(Filter, QStringLiteral("▽"));
    layout->addStretch();
    connect(&dataset_, &dataset::Dataset::stateChanged, this, &RecordNavigator::updateButtons);
    connect(&dataset_, &dataset::Dataset::currentChanged, this, &RecordNavigator::updateButtons);
    connect(&dataset_, &dataset::Dataset::rowsReset, this, &RecordNavigator::updateButtons);
    updateButtons();
}

QString RecordNavigator::hint(Button button)
{
    switch (button) {
    case First: return QStringLiteral("První záznam");
    case Prior: return QStringLiteral("Předchozí záznam");
    case Next: return QStringLiteral("Následující záznam");
    case Last: return QStringLiteral("Poslední záznam");
    case Insert: return QStringLiteral("Nový záznam");
    case Delete: return QStringLiteral("Smazat záznam");
    case Edit: return QStringLiteral("Editace záznamu");
    case Post: return QStringLiteral("Uložit změny");
    case Cancel: return QStringLiteral("Zrušit změny ");
    case Refresh: return QStringLiteral("Osvežit data");
    case SaveBookmark: return QStringLiteral("Uložit záložku");
    case GotoBookmark: return QStringLiteral("Přejít na záložku");
    case Filter: return QStringLiteral("Filtr");
    }
    return {};
}

void RecordNavigator::addButton(Button button, const QString &glyph)
{
    // Buttons not in the flags are never created, so buttons_ holds only the shown ones.
    if (!(shown_ & button))
        return;
    auto *tool = new QToolButton(this);
    tool->setText(glyph);
    tool->setToolTip(hint(button));
    tool->setAutoRaise(true);
    connect(tool, &QToolButton::clicked, this, [this, button] { trigger(button); });
    layout()->addWidget(tool);
    buttons_.insert(button, tool);
}

void RecordNavigator::updateButtons()
{
    const bool active = dataset_.isActive();
    const bool editing = active && dataset_.isEditing();
    const bool empty = !active || dataset_.isEmpty();
    const int position = active ? dataset_.recNo() : -1;
    // Record numbers here start at 0: with 5 records, recNo 0 disables First and Prior and recNo 4
    // disables Next and Last; an empty or inactive dataset disables all four.
    const bool atFirst = empty || position <= 0;
    const bool atLast = empty || position >= dataset_.recordCount() - 1;
    // A read-only grid disables only the buttons that change data; moving, posting and cancelling
    // stay as the dataset allows.
    const bool readOnly = grid_ && grid_->isReadOnly();
    const QMap<Button, bool> enabled{
        {First, !atFirst},          {Prior, !atFirst},
        {Next, !atLast},            {Last, !atLast},
        {Insert, active && !readOnly}, {Delete, !empty && !readOnly},
        {Edit, !empty && !editing && !readOnly}, {Post, editing},
        {Cancel, editing},          {Refresh, active},
        {SaveBookmark, !empty},     {GotoBookmark, active && bookmark_.isValid()},
        {Filter, active},
    };
    for (auto it = buttons_.begin(); it != buttons_.end(); ++it)
        it.value()->setEnabled(enabled.value(it.key(), true));
}

void RecordNavigator::trigger(Button button)
{
    // Nothing runs on an inactive dataset, and the buttons are not refreshed then.
    if (!dataset_.isActive())
        return;
    runGuarded([&] { run(button); });
    // Refreshed even when the action failed or was aborted, since part of it may have run before
    // the failure.
    updateButtons();
}

void RecordNavigator::run(Button button)
{
    // The read-only and empty checks are repeated here, so Insert, Delete and Edit do nothing on a
    // read-only grid whatever the buttons show.
    const bool readOnly = grid_ && grid_->isReadOnly();
    switch (button) {
    case First: dataset_.first(); break;
    case Prior: dataset_.prior(); break;
    case Next: dataset_.next(); break;
    case Last: dataset_.last(); break;
    case Insert:
        if (readOnly)
            return;
        if (grid_)
            grid_->startNewRow();
        else
            dataset_.insert();
        break;
    case Delete:
        if (readOnly || dataset_.isEmpty())
            return;
        // With confirmation on, answering no leaves the record as it is.
        if (confirmDelete_ && !Messages::current().question(QStringLiteral("Smazat záznam?")))
            return;
        dataset_.remove();
        break;
    case Edit:
        if (!readOnly)
            dataset_.edit();
        break;
    case Post: dataset_.post(); break;
    case Cancel: dataset_.cancel(); break;
    case Refresh: dataset_.refresh(); break;
    // The bookmark is kept only in this navigator; GotoBookmark is enabled once it is valid.
    case SaveBookmark: bookmark_ = dataset_.bookmark(); break;
    case GotoBookmark:
        if (bookmark_.isValid())
            dataset_.gotoBookmark(bookmark_);
        break;
    case Filter:
        // The grid's column filter opens only when there is a grid, but the signal is emitted
        // either way.
        if (grid_)
            grid_->editCurrentColumnFilter();
        Q_EMIT filterRequested();
        break;
    }
}

} // namespace widgets

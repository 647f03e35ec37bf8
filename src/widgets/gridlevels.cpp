/*
 * A tab bar over a stacked widget, one page per DataGrid level. The tabs drive the switching: a
 * tab change calls showLevel, which changes the page, moves the focus proxy and emits
 * levelChanged, while setCurrentLevel only moves the tab. shown_ stays -1 until the first level is
 * added.
 */
#include "gridlevels.h"

#include "datagrid.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace widgets {

GridLevels::GridLevels(QWidget *parent) : QWidget(parent), tabs_(new QTabBar(this)), stack_(new QStackedWidget(this))
{
    tabs_->setShape(QTabBar::RoundedNorth);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
    connect(tabs_, &QTabBar::currentChanged, this, &GridLevels::showLevel);
}

int GridLevels::addLevel(const QString &caption, DataGrid *grid)
{
    grids_ << grid;
    stack_->addWidget(grid);
    // The level tabs come before the grids in the focus chain: Tab leaves
    // a grid for what follows the area, Shift+Tab reaches the tabs.
    const auto focusable = [](QWidget *widget) { return widget->focusProxy() ? widget->focusProxy() : widget; };
    // Each new grid is chained after the previous grid, and the first one after the tabs.
    QWidget::setTabOrder(grids_.size() == 1 ? tabs_ : focusable(grids_.at(grids_.size() - 2)), focusable(grid));
    // With signals blocked, adding the first tab calls no showLevel; the first level is shown
    // directly below instead.
    const QSignalBlocker quiet(tabs_);
    tabs_->addTab(caption);
    // The tabs stay readable however little room the grid gets.
    tabs_->setMinimumHeight(tabs_->sizeHint().height());
    // Only the first level added becomes the shown one and the area's focus proxy.
    if (shown_ < 0) {
        shown_ = 0;
        stack_->setCurrentIndex(0);
        setFocusProxy(grid);
    }
    return int(grids_.size()) - 1;
}

int GridLevels::currentLevel() const
{
    return shown_;
}

void GridLevels::setCurrentLevel(int level)
{
    if (level >= 0 && level < count())
        tabs_->setCurrentIndex(level);
}

void GridLevels::showLevel(int level)
{
    if (level < 0 || level >= count() || level == shown_)
        return;
    const int previous = shown_;
    // Focus is checked before the page changes and follows to the new grid only when it sat inside
    // the old one.
    const bool hadFocus = stack_->currentWidget() && stack_->currentWidget()->isAncestorOf(QApplication::focusWidget());
    shown_ = level;
    stack_->setCurrentIndex(level);
    setFocusProxy(grids_[level]);
    Q_EMIT levelChanged(level, previous);
    if (hadFocus)
        grids_[level]->setFocus();
}

} // namespace widgets

#pragma once

#include "widgets/datagrid.h"
#include "widgets/gridview.h"

#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>

namespace widgets_testing {

// The texts of the context menu a right click on the grid's current cell
// shows (empty when none shows); the menu is closed again.
inline QStringList contextMenuTexts(widgets::DataGrid &grid)
{
    QStringList offered;
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *menu = qobject_cast<QMenu *>(widget);
            if (!menu || !menu->isVisible())
                continue;
            for (QAction *action : menu->actions())
                offered << action->text();
            menu->close();
        }
    });
    const QRect cell = grid.view().visualRect(grid.view().currentIndex());
    Q_EMIT grid.view().customContextMenuRequested(cell.center());
    QApplication::processEvents();
    return offered;
}

} // namespace widgets_testing

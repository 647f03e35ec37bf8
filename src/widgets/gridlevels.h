#pragma once

#include <QList>
#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace widgets {

class DataGrid;

// A grid area with alternative views of it, its levels, chosen by tabs
// above it: each level is a DataGrid of its own over its own dataset, and
// only the chosen one is shown.
class GridLevels : public QWidget {
    Q_OBJECT
public:
    explicit GridLevels(QWidget *parent = nullptr);

    // Adds a level (the grid becomes a child of this area); returns its index.
    int addLevel(const QString &caption, DataGrid *grid);
    int count() const { return int(grids_.size()); }
    int currentLevel() const;
    void setCurrentLevel(int level);
    DataGrid *grid(int level) const { return grids_.value(level); }
    DataGrid *currentGrid() const { return grid(currentLevel()); }
    QTabBar &tabBar() const { return *tabs_; }

Q_SIGNALS:
    // The operator or the program chose another level.
    void levelChanged(int current, int previous);

private:
    void showLevel(int level);

    QTabBar *tabs_;
    QStackedWidget *stack_;
    QList<DataGrid *> grids_;
    int shown_ = -1;
};

} // namespace widgets

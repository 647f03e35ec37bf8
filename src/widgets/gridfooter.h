#pragma once

#include <QWidget>

class QHeaderView;

namespace widgets {

class GridModel;

// The footer row under a grid: each column's count or sum, aligned with
// the column.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(GridModel &model, QHeaderView &header, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridModel &model_;
    QHeaderView &header_;
};

} // namespace widgets

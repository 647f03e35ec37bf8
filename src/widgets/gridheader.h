#pragma once

#include <QHeaderView>

namespace widgets {

// The column headers of a grid. A header dragged away from the header row
// carries its column to the grouping box; a click sorts by the column.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr const char *MimeType = "application/x-denik-grid-column";

    explicit GridHeader(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint pressPoint_;
    int pressedSection_ = -1;
};

} // namespace widgets

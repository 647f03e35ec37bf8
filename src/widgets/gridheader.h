#pragma once

#include <QHeaderView>

class QMimeData;

namespace widgets {

// The column headers of a grid. A header dragged away from the header row
// carries its column to the grouping box; a click sorts by the column.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr const char *MimeType = "application/x-denik-grid-column";

    explicit GridHeader(QWidget *parent = nullptr);

    // What a header dragged away carries: its column, marked as this
    // header's so that another grid's header is not taken for one of ours.
    QMimeData *columnData(int column) const;
    // The column carried, or -1 when the data comes from elsewhere.
    int columnOf(const QMimeData *data) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint pressPoint_;
    int pressedSection_ = -1;
};

} // namespace widgets

#pragma once

#include <QFrame>
#include <QStringList>

class QHBoxLayout;
class QLabel;

namespace widgets {

class GridHeader;

// The box above a grid that takes a column header dragged into it and
// groups the rows by that column. It shows the grouping columns as buttons;
// clicking one ends grouping by it.
class GroupingBox : public QFrame {
    Q_OBJECT
public:
    explicit GroupingBox(QWidget *parent = nullptr);

    // The header whose columns the box takes.
    void setHeader(const GridHeader *header) { header_ = header; }

    // The captions of the grouping columns, in order.
    void showGrouping(const QStringList &captions);

Q_SIGNALS:
    void columnDropped(int column);
    void ungroupRequested(int level);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QHBoxLayout *layout_;
    QLabel *hint_;
    const GridHeader *header_ = nullptr;
};

} // namespace widgets

#pragma once

#include <QWidget>

namespace codelists {

// A code-list window that does its closing work once, whichever way it is
// closed, and then says it has closed.
class ListWindow : public QWidget {
    Q_OBJECT
public:
    explicit ListWindow(QWidget *parent = nullptr) : QWidget(parent, Qt::Window) {}

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Posts, re-reads and reopens what the window's list needs on closing.
    virtual void finish() = 0;

private:
    bool finished_ = false;
};

} // namespace codelists

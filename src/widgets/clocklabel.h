#pragma once

#include <QDateTime>
#include <QLabel>
#include <functional>

class QTimer;

namespace widgets {

// A clock: the date as d.M.yyyy and the time as hours and minutes, kept
// current by a timer. "Now" can be replaced for tests.
class ClockLabel : public QLabel {
    Q_OBJECT
public:
    using Now = std::function<QDateTime()>;

    explicit ClockLabel(QWidget *parent = nullptr);
    void setNow(Now now);
    static QString textAt(const QDateTime &when);

private:
    void tick();

    Now now_;
    QTimer *timer_;
};

} // namespace widgets

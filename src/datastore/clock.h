#pragma once

#include "dataset/datetime.h"

#include <QDateTime>

namespace datastore {

// "Now" for the record rules: the workstation's local wall-clock time as a
// zone-less date-time. Tests inject a fixed clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override
    {
        const QDateTime local = QDateTime::currentDateTime();
        return dataset::DateTime::make(local.date(), local.time());
    }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now) : now_(std::move(now)) {}
    QDateTime now() const override { return now_; }
    void set(QDateTime now) { now_ = std::move(now); }

private:
    QDateTime now_;
};

} // namespace datastore

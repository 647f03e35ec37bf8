#pragma once

#include "maintenancewindow.h"

namespace maintenance {

// The service window "Servis - admin": the repairs of dates and times, of
// missing flags and distances, and of the work counts of the trips.
class SevisForm : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit SevisForm(datastore::SQLDM1 &dm, QWidget *parent = nullptr);

    QPushButton *button(const QString &caption) const;

protected:
    // Minimising the window minimises the whole application.
    void changeEvent(QEvent *event) override;
};

} // namespace maintenance

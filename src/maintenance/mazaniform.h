#pragma once

#include "maintenancewindow.h"

namespace maintenance {

// The deletion window "Mazání dat - Admin": each button empties a group of
// tables of the current database after one question, a backup offered first.
class MazaniForm : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit MazaniForm(datastore::SQLDM1 &dm, QWidget *parent = nullptr);

    // The button of a group (or "Lidi DBF", which stays disabled).
    QPushButton *button(const QString &caption) const;
    // Runs the group of the button's caption.
    void deleteGroup(const QString &caption);

private:
    // The backup the operator may make before deleting; false when none was made.
    bool offerBackup();
};

} // namespace maintenance

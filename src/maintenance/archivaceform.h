#pragma once

#include "maintenancewindow.h"

class QLineEdit;

namespace maintenance {

// The archive window "Archivace a obnova dat": a backup of the database
// into a file by its engine, and (SQLite and PostgreSQL) the restore of
// such a backup.
class ArchivaceForm : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit ArchivaceForm(datastore::SQLDM1 &dm, QWidget *parent = nullptr);

    QLineEdit *archiveEdit() const { return archiveEdit_; }
    QLineEdit *restoreEdit() const { return restoreEdit_; }

    // The ellipsis of the archive field: the save dialog with the proposed name.
    void chooseArchiveFile();
    // "Archivace"
    void ArchivaceClick();
    // The ellipsis of the restore field.
    void chooseRestoreFile();
    // "Obnova"
    void ObnovaClick();

private:
    QLineEdit *archiveEdit_ = nullptr;
    QLineEdit *restoreEdit_ = nullptr;
};

} // namespace maintenance

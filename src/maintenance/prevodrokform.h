#pragma once

#include "maintenancewindow.h"
#include "yeartransfer.h"

#include <QList>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace maintenance {

// The transfer window "Převod dat z minulého období": the previous season's
// database through its data-link file, then its code lists and user
// accounts copied into the current database.
class PrevodRokForm : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit PrevodRokForm(datastore::SQLDM1 &dm, QWidget *parent = nullptr);
    ~PrevodRokForm() override;

    QLineEdit *fileEdit() const { return fileEdit_; }
    QLabel *statusLabel() const { return status_; }
    QPlainTextEdit *memo() const { return memo_; }
    QPushButton *codeListsButton() const { return codeLists_; }
    QPushButton *usersButton() const { return users_; }
    QCheckBox *checkBox(const QString &caption) const;

    // The ellipsis: the open dialog, then the connection with whatever the field holds.
    void chooseFile();
    // Connects to the previous season named by the field.
    void connectPrevious();
    // "Číselníky"
    void CiselnikyClick();
    // "Uživatelé programu"
    void UzivateleClick();

private:
    YearTransfer transfer_;
    QLineEdit *fileEdit_ = nullptr;
    QLabel *status_ = nullptr;
    QPlainTextEdit *memo_ = nullptr;
    QList<QCheckBox *> boxes_;
    QPushButton *codeLists_ = nullptr;
    QPushButton *users_ = nullptr;
};

} // namespace maintenance

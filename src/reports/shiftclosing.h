#pragma once

#include "datastore/shiftseal.h"

#include <QString>

namespace datastore {
class SQLDM1;
}

namespace reports {

// Closing a shift ("Uzavřít směnu"): every pending change posted, the whole
// diary of the shift printed as report 30 prints it into a PDF that is
// stored in the database with its digest, who closed the shift and when,
// and the shift marked closed - the printout and the marker in one
// transaction. From then on the shift cannot be deleted and levels "3" and
// "4" cannot change it.
//
// Who may close: levels "1" and "2" any shift; a dispatcher (level "3")
// only the shift of the active centre that the dispatcher hands over, that
// is whose last dispatcher duty (the latest start of the shift's Disp rows)
// this account has written.
class ShiftClosing {
public:
    // programFolder: where the report templates are ("frf" inside it).
    ShiftClosing(datastore::SQLDM1 &dataModule, const QString &programFolder);

    // Closes the current shift of SluzbaTable after the operator's yes.
    // A refusal is told to the operator and gives false; an error of the
    // database while posting or printing is thrown (dataset::Error).
    bool closeCurrentShift();

    bool mayClose(const datastore::ShiftKey &shift) const;
    static QString notAllowedMessage();

    // The stored printout of a shift written into a new temporary PDF file,
    // for the desktop's program to open; its path. Throws dataset::Error
    // (Czech) when the shift has no printout or the file cannot be written.
    static QString writePrintout(dataset::Connection &connection, const datastore::ShiftKey &shift);

private:
    void postPending() const;
    void rereadShift() const;
    // The whole diary of the current shift as a PDF carrying the fingerprint;
    // empty after the operator has been told why it could not be printed.
    QByteArray printWholeDiary(const datastore::ShiftKey &shift, const QString &fingerprint) const;
    QString handingOverAccount(const datastore::ShiftKey &shift) const;

    datastore::SQLDM1 &dm_;
    QString folder_;
};

} // namespace reports

#pragma once

#include "dataset/dataset.h"

#include <QString>

namespace datastore {

// The login state of one run: held by the main window, read by the data
// module's rules and by every window.
struct Session {
    QString LoginDS;      // the active dispatch centre, at most 2 characters
    QString LoginUser;    // PASS.userr, at most 20 characters
    QString LoginKod;     // access level "1" to "4": first character of PASS.kod
    QString LoginIDLog;   // ID of this login's UzivatelLog row, in decimal
    bool LoginJenDS = false;

    QString TiskWhere;    // WHERE clause of the trip and work printouts; empty: no condition
    QString TiskWhereN;   // WHERE clause of the loading printouts
    QString TiskMesicTyp; // "P" staff standby, "D" dispatcher duties
    QString TiskFiltr;    // a grid's filter text while its list is printed
    dataset::Bookmark TiskBookmark;
    bool CiselnikZmena = false; // a code list was posted since its window opened
};

} // namespace datastore

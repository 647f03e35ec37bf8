#pragma once

class QWidget;

namespace datastore {
class SQLDM1;
}

namespace diary {

class Denik2007Form;

// Opens the diary window as the main window's command does: the shifts of
// the own centre with the last one current, the staff, vehicle and circuit
// lists limited to the own centre for a level "3" user bound to it (freed
// again when the window has closed), the window over the main window with
// the trips tab active and the focus in its grid.
class DiaryOpening {
public:
    // The window, created and placed but not yet shown.
    static Denik2007Form *open(datastore::SQLDM1 &dm, QWidget &mainWindow);

private:
    static void selectOwnShifts(datastore::SQLDM1 &dm);
    static bool limitsLists(const datastore::SQLDM1 &dm);
    static void limitLists(datastore::SQLDM1 &dm, bool limited);
};

} // namespace diary

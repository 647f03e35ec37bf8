#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace datastore {
class SQLDM1;
}

namespace codelists {

class CodeListForm;
class TCisPocasiForm;

// The opening commands of the code-list windows: clear the change flag where
// the list says so, re-read the list, create the window over the main
// window, apply the user's access level (read-only for levels "3" and "4";
// the own centre's circuits, staff and vehicles for level "3") and the
// centre filter.
class CodeListOpening {
public:
    static inline const QString WriteOwnCentre = QStringLiteral(" - / oprávnění Write DS=%1 /");

    static inline const QString WeatherKey = QStringLiteral("Pocasi");
    using ReportRun = std::function<void(int report)>;

    // The window of a command argument ("OS", "Okruhy", "Lidi", "Dispeceri",
    // "SPZ", "Pocasi", ...),
    // created and placed but not yet shown, printing through run; null for
    // an unknown argument.
    static QWidget *open(datastore::SQLDM1 &dm, const QString &key, QWidget &mainWindow, const ReportRun &run);
    static CodeListForm *openList(datastore::SQLDM1 &dm, const QString &key, QWidget &mainWindow);
    // The weather window; its command leaves CiselnikZmena and the tables as they are.
    static TCisPocasiForm *openWeather(datastore::SQLDM1 &dm, QWidget &mainWindow);

private:
    static void applyCentreRules(datastore::SQLDM1 &dm, CodeListForm &form);
};

} // namespace codelists

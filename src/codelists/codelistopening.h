#pragma once

#include <QString>

class QWidget;

namespace datastore {
class SQLDM1;
}

namespace codelists {

class CodeListForm;

// The opening commands of the code-list windows: clear the change flag where
// the list says so, re-read the list, create the window over the main
// window, apply the user's access level (read-only for levels "3" and "4";
// the own centre's circuits for level "3") and the centre filter.
class CodeListOpening {
public:
    static inline const QString WriteOwnCentre = QStringLiteral(" - / oprávnění Write DS=%1 /");

    // The window of a command argument ("OS", "Okruhy", ...), created and
    // placed but not yet shown; null for an unknown argument.
    static CodeListForm *open(datastore::SQLDM1 &dm, const QString &key, QWidget &mainWindow);

private:
    static void applyCentreRules(datastore::SQLDM1 &dm, CodeListForm &form);
};

} // namespace codelists

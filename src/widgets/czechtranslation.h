#pragma once

#include <QString>

class QCoreApplication;

namespace widgets {

// Qt's own texts in Czech: the buttons of standard dialogs, the file and
// print dialogs, the context menu of a text field. Loads Qt's Czech
// translation from the folder Qt was installed with and makes Czech the
// default locale.
class CzechTranslation {
public:
    // Call once the application object exists; false (the program goes on
    // in English) when the translation is not installed.
    static bool install(QCoreApplication &app);
    // Where the translation of Qt's own texts is looked for.
    static QString folder();
};

} // namespace widgets

#pragma once

#include "shellwindow.h"

class QPushButton;

namespace widgets {
class DataCheckBox;
class DataLineEdit;
}

namespace shell {

// The settings window over the one row of Nastav.
class NastavForm : public ShellWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Základní nastavení programu");

    explicit NastavForm(HlavniForm &main);

    widgets::DataLineEdit *CompanyName = nullptr;
    widgets::DataCheckBox *VyberDS = nullptr;
    widgets::DataCheckBox *ExDS = nullptr;
    widgets::DataLineEdit *Rok = nullptr;
    widgets::DataLineEdit *PocDS = nullptr;
    widgets::DataCheckBox *xShadow = nullptr;
    widgets::DataCheckBox *xInternet = nullptr;
    QPushButton *CloseButton = nullptr;

protected:
    void closeQuery() override;
    void onClose() override;
};

// The organisation window over the one row of Podnik.
class PodnikForm : public ShellWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Vlastní údaje firmy");

    explicit PodnikForm(HlavniForm &main);

    widgets::DataLineEdit *Podnik = nullptr;
    widgets::DataLineEdit *IC = nullptr;
    widgets::DataLineEdit *DIC = nullptr;
    widgets::DataLineEdit *Adresa = nullptr;
    QPushButton *CloseButton = nullptr;

protected:
    void closeQuery() override;
    void onClose() override;
    void abandonEdits() override;
};

// Writes what was typed into a bound editor that still has it; false when
// an editor refused its text (its Czech message is shown there).
bool commitTyped(QWidget &window);
// The same before a window closes: a refused text keeps the window open
// (dataset::Abort, silent: the message is at the editor).
void commitTypedBeforeClosing(QWidget &window);

} // namespace shell

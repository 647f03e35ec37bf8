/*
 * Declares the account window. It keeps its grid and navigator as children and exposes them to
 * callers, along with the caption and the restart note it shows when a pending edit is posted at
 * close.
 */
#pragma once

#include "shellwindow.h"

namespace widgets {
class DataGrid;
class RecordNavigator;
}

namespace shell {

// The users window: every account with its level, centre and password.
class HeslaForm : public ShellWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Tabulka hesel do programu - Admin nebo Programátor.");
    static inline const QString RestartNote = QStringLiteral("Změny nastavení se projeví po restartu programu Ledan!!!");

    explicit HeslaForm(HlavniForm &main);

    widgets::DataGrid *grid() const { return grid_; }
    widgets::RecordNavigator *navigator() const { return navigator_; }
    void exportGrid();

protected:
    void showEvent(QShowEvent *event) override;
    void closeQuery() override;
    void onClose() override;

private:
    widgets::DataGrid *grid_ = nullptr;
    widgets::RecordNavigator *navigator_ = nullptr;
};

} // namespace shell

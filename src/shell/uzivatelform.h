/*
 * Declares the read-only login overview window. The grid and navigator accessors return child
 * widgets that the window owns, created in its constructor; closing the window closes the log
 * table.
 */
#pragma once

#include "shellwindow.h"

namespace widgets {
class DataGrid;
class RecordNavigator;
}

namespace shell {

// The login overview: the UzivatelLog rows, newest first, read only.
class UzivatelForm : public ShellWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Přehled uživatelských přístupů do programu");

    explicit UzivatelForm(HlavniForm &main);

    widgets::DataGrid *grid() const { return grid_; }
    widgets::RecordNavigator *navigator() const { return navigator_; }

protected:
    void onClose() override;

private:
    widgets::DataGrid *grid_ = nullptr;
    widgets::RecordNavigator *navigator_ = nullptr;
};

} // namespace shell

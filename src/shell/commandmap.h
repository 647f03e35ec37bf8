#pragma once

#include <QList>
#include <QString>

namespace shell {

// What a menu item or tool button does. Commands whose windows belong to
// other parts of the program are listed too: their items are present and
// disabled until those windows are wired here.
enum class Command {
    None,            // a heading or an item without an action
    // built in the shell
    Users,           // users and passwords (guarded by level)
    LoginOverview,
    PasswordChange,
    Settings,
    Organisation,       // tool button: opens Podnik first
    OrganisationReread, // menu items: re-read Podnik first
    Help,
    Plan,
    Register,
    About,
    Author,
    Close,
    // windows of other parts
    Diary,
    Standby,
    DataChecks,
    ChangeDS,
    ServiceTools,
    ExportADO,
    VehicleList,
    StaffList,
    DispatcherList,
    CodeList,    // arg: the code-list table
    Overview,    // arg: the overview's letter
    MaterialDashboard,
    Print,       // arg: the printout's code
    Archive,
    YearTransfer,
    DeleteData,
};

struct CommandItem {
    enum Flag { Plain = 0, Hidden = 1, Separator = 2 };

    CommandItem() = default;
    CommandItem(QString caption, QString hint, Command command, QString arg = {}, int flags = Plain)
        : caption(std::move(caption)), hint(std::move(hint)), command(command), arg(std::move(arg)), flags(flags)
    {
    }

    QString caption;
    QString hint;
    Command command = Command::None;
    QString arg;
    int flags = Plain;

    bool isSeparator() const { return flags & Separator; }
    bool isHidden() const { return flags & Hidden; }
};

struct MenuDef {
    QString title;
    QString hint;
    QList<CommandItem> items; // empty: a top-level item that is a command itself
    Command command = Command::None;
};

// The main window's command map: tool buttons left to right (a separator
// where the bar has its gap) and the menus in their order.
const QList<CommandItem> &toolButtons();
const QList<MenuDef> &menus();

} // namespace shell

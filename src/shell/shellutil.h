#pragma once

#include "datastore/season.h"

#include <QString>

class QAction;
class QWidget;

namespace shell {

// A hint of a control: shown as its tool tip and, while the pointer is over
// it, in the main window's hint line.
void setHint(QWidget *widget, const QString &hint);
void setHint(QAction *action, const QString &hint);

// The filter of a user's own PASS row: "Userr='" + name + "'", quoted safely.
QString ownUserFilter(const QString &userName);

// An access level compared as text, as every rights test does ("1" < "2" ...).
bool levelAtMost(const QString &level, const QString &limit);

// The season's name, shared with the windows below the shell.
using datastore::seasonText;

} // namespace shell

#pragma once

#include <QString>

namespace shell {
class Vstup1;
}

// Pictures for the documentation: with DENIK_SCREENSHOTS=<folder> the
// program logs in as DENIK_SCREENSHOT_USER (default "Admin") with
// DENIK_SCREENSHOT_PASSWORD (default "1234"), saves the login window, the
// main window and each window of the shell as shell-*.png there, the diary
// as diary-*.png, the history window of an edited trip as history.png, the staff and circuits lists as codelist-*.png, and quits.
// Messages are written to the standard error instead of boxes. Not part of
// normal use.
void scheduleScreenshots(shell::Vstup1 &login, const QString &folder);

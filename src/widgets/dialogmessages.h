#pragma once

#include "messages.h"

namespace widgets {

// The real dialogs: message boxes with Czech buttons and the program's file
// dialog.
class DialogMessages : public Messages {
public:
    void information(const QString &text) override;
    void error(const QString &text) override;
    bool question(const QString &text) override;
    QString saveFileName(const QString &title, const QString &defaultName, const QString &extension) override;
};

} // namespace widgets

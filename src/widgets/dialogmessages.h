#pragma once

#include "messages.h"

namespace widgets {

// The real dialogs: QMessageBox with Czech buttons and QFileDialog.
class DialogMessages : public Messages {
public:
    void information(const QString &text) override;
    void error(const QString &text) override;
    bool question(const QString &text) override;
    QString saveFileName(const QString &title, const QString &defaultName, const QString &extension) override;
};

} // namespace widgets

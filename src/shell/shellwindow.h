#pragma once

#include <QDialog>

namespace datastore {
class SQLDM1;
struct Session;
}

namespace shell {

class HlavniForm;

// A window opened by a command of the main window: owned by it, shown
// modally, released when closed. Closing asks closeQuery (an exception
// refuses the close and is shown), then runs onClose. Escape closes the same
// way but never saves: what was typed into the editors is dropped and
// abandonEdits cancels the window's pending edits first.
class ShellWindow : public QDialog {
    Q_OBJECT
public:
    explicit ShellWindow(HlavniForm &main);

    void reject() override;

protected:
    datastore::SQLDM1 &dm() const;
    datastore::Session &session() const;
    HlavniForm &mainWindow() const { return main_; }

    virtual void closeQuery() {}
    virtual void onClose() {}
    virtual void abandonEdits() {}
    // True while the window closes on Escape.
    bool closingOnEscape() const { return closingOnEscape_; }
    void closeEvent(QCloseEvent *event) override;

private:
    HlavniForm &main_;
    bool closingOnEscape_ = false;
};

} // namespace shell

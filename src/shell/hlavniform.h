#pragma once

#include "commandmap.h"
#include "environment.h"
#include "guioperator.h"

#include "datastore/session.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <memory>

class QAction;
class QLabel;
class QToolButton;

namespace datastore {
class SQLDM1;
}
namespace reports {
class TiskFastForm;
}
namespace widgets {
class StatusPanels;
}

namespace shell {

// The main window: holds the login state, creates the data module as soon
// as it is first shown, shows who is logged in and where, and offers every
// function through its menus and tool buttons. Closing it stamps the end of
// this login's UzivatelLog row and ends the program.
class AccountRules;

class HlavniForm : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString CaptionStart = QStringLiteral("Denik zimní údržby -  verze 2008");
    static inline const QString UsersRefused =
        QStringLiteral("Nemáte práva na změnu hesel - kontaktujte Adminidtrátora !");
    // The plan workbook is missing: the message names the path looked in.
    static QString planMissing(const QString &path);
    // The desktop has no program for the file (or no browser for the help).
    static QString cannotOpen(const QString &path);
    static inline const QString RegisterText = QStringLiteral("Rejstřík bude doplněn později !!!");
    static constexpr int HelpContext = 10;

    explicit HlavniForm(Environment &env, QWidget *parent = nullptr);
    ~HlavniForm() override;

    datastore::Session &session() { return session_; }
    datastore::SQLDM1 *dataModule() const { return dm_.get(); }
    // The report runner every printout goes through; exists after the first activation.
    reports::TiskFastForm *reportRunner() const { return reportRunner_.get(); }
    GuiOperator &guiOperator() { return operator_; }
    Environment &environment() const { return env_; }

    // The start, run once the window is first shown (later calls do
    // nothing): the data module under the busy cursor, the own PASS row,
    // the displays.
    void FormActivate();
    bool started() const { return started_; }

    // Runs a command as its menu item or tool button does.
    void run(Command command, const QString &arg = {});

    // The items of the command map, by caption (menus) or hint (tool buttons).
    QAction *menuAction(const QString &caption) const;
    QAction *menuOfTitle(const QString &title) const;
    QToolButton *toolButton(const QString &hint) const;
    QList<QAction *> commandActions() const { return actions_.keys(); }
    Command commandOf(QAction *action) const { return actions_.value(action).command; }
    static bool isBuilt(Command command);

    // The window a command opened and that is still open.
    QWidget *openWindow() const { return window_ && window_->isVisible() ? window_.data() : nullptr; }

    // Displays.
    QString titleLine() const;
    void setTitleLine(const QString &text);
    QString labelText(const QString &name) const;
    QString statusPanelText(int panel) const;

    // Where the help document and its topic are.
    QUrl helpUrl(int context) const;

Q_SIGNALS:
    void closed();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void buildCommands();
    QAction *makeAction(const CommandItem &item);
    void fillDisplays();
    void showSeason();
    void stampLogout();
    void showWindow(QWidget *window);
    void openCodeList(const QString &key);
    void openUsers();
    void openSettings();
    // The maintenance windows with the levels they admit.
    void openDataAdministration(Command command);
    void openService();
    void openOrganisation(bool reread);
    void openHelp();
    void openPlan();
    void openFile(const QUrl &url);

    Environment &env_;
    datastore::Session session_;
    GuiOperator operator_;
    std::unique_ptr<datastore::SQLDM1> dm_;
    std::unique_ptr<AccountRules> accountRules_;
    std::unique_ptr<reports::TiskFastForm> reportRunner_;
    QString season_ = QStringLiteral("2008/2009");
    bool started_ = false;
    bool stamped_ = false;
    QHash<QAction *, CommandItem> actions_;
    QHash<QString, QLabel *> labels_;
    QList<QToolButton *> toolButtons_;
    QSet<QAction *> toolActions_;
    widgets::StatusPanels *status_ = nullptr;
    QPointer<QWidget> window_;
};

} // namespace shell

/*
 * Drives the running diary program through a fixed tour to produce documentation pictures. After a
 * delay it fills in the login window and logs in. It then opens each shell window, the diary, a
 * history window, two lists, the material dashboard and a question dialog, and saves a grab of
 * each as a PNG in the given folder. Shooter carries the folder and a failure flag through every
 * step. Short nested event loops between steps let windows open and paint before they are grabbed,
 * and the application quits with 0, with 2 when login fails, or with 3 when any picture failed.
 */
#include "screenshots.h"

#include "dataset/datetime.h"
#include "diary/denik2007form.h"
#include "history/historyform.h"
#include "shell/dotazform.h"
#include "shell/hlavniform.h"
#include "shell/vstup1.h"

#include "widgets/datagrid.h"
#include "widgets/guard.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// Replaces message boxes for the whole run so that no modal dialog can stop the tour; every text
// goes to standard error, prefixed by its kind.
class LoggedMessages final : public widgets::Messages {
public:
    void information(const QString &text) override { log("information", text); }
    void error(const QString &text) override { log("error", text); }
    bool question(const QString &text) override
    {
        log("question", text);
        // Declining every question means any confirmation a window asks for is refused at once
        // instead of being waited on.
        return false;
    }
    // An empty name stands for no file chosen.
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }

private:
    static void log(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "%s: %s\n", kind, text.toLocal8Bit().constData());
    }
};

// Shared by every step of one run; failed only ever goes from false to true, and it decides the
// exit code at the end.
struct Shooter {
    shell::Vstup1 &login;
    QDir folder;
    bool failed = false;

    void save(QWidget *window, const QString &name, const QString &prefix = QStringLiteral("shell-"))
    {
        // A step whose window did not open passes null, which is logged and counted as a failure
        // instead of being dereferenced.
        if (!window) {
            std::fprintf(stderr, "no window for %s\n", qPrintable(name));
            failed = true;
            return;
        }
        // For example, the default prefix shell- with the name main gives shell-main.png inside
        // the folder.
        const QString path = folder.filePath(prefix + name + QStringLiteral(".png"));
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            failed = true;
        }
    }
};

// Runs a nested event loop for the given time so that pending showing, layout and painting finish
// before the next grab; the loop is the timer's context and quits when it fires.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The history window over the diary's current trip, edited twice as a
// dispatcher would.
void shootHistory(diary::Denik2007Form &diary, Shooter &shooter)
{
    diary.tabs().setCurrentIndex(diary::Denik2007Form::Trips);
    widgets::DataGrid *trips = diary.grid(diary::Denik2007Form::TripGrid);
    dataset::Dataset &data = trips->dataset();
    // Two posts in a row leave two changes of the same trip for the history window to list. An
    // empty dataset, or any exception inside the block, counts as not edited.
    const bool edited = !data.isEmpty() && widgets::runGuarded([&] {
        data.edit();
        data.fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("Posyp solí"));
        data.post();
        data.edit();
        data.fieldByName(QStringLiteral("Poznamka")).setValue(QStringLiteral("Posyp solí, pluh 'A' vadný"));
        data.fieldByName(QStringLiteral("DO")).setValue(dataset::DateTime::fromTime(QTime(10, 25)));
        data.post();
    });
    if (!edited) {
        std::fprintf(stderr, "no trip edited for the history window\n");
        shooter.failed = true;
        return;
    }
    wait(300);
    // Emitting the grid's signal directly opens the history window the same way the grid itself
    // would.
    Q_EMIT trips->historyRequested();
    wait(600);
    // Nothing returns the history window, so it is found as a visible top-level HistoryForm and
    // saved with no prefix as history.png.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *history = qobject_cast<history::HistoryForm *>(window); history && history->isVisible()) {
            shooter.save(history, QStringLiteral("history"), QString());
            history->close();
            return;
        }
    }
    // Reached only when no visible history window exists; passing null records the failure.
    shooter.save(nullptr, QStringLiteral("history"));
}

} // namespace

void scheduleScreenshots(shell::Vstup1 &login, const QString &folder)
{
    // Static because the installed pointer must outlive this function and the timer callback that
    // runs later.
    static LoggedMessages messages;
    widgets::Messages::install(&messages);
    // The delay lets the event loop start and the login window appear first. With the login window
    // as context, the callback is dropped if that window is gone. The folder is captured by value.
    QTimer::singleShot(800, &login, [&login, folder] {
        Shooter shooter{login, QDir(folder)};
        QDir().mkpath(folder);
        // Each environment variable falls back to the default shown when it is unset.
        const QString user = qEnvironmentVariable("DENIK_SCREENSHOT_USER", QStringLiteral("Admin"));
        const QString password = qEnvironmentVariable("DENIK_SCREENSHOT_PASSWORD", QStringLiteral("1234"));
        login.Edit1->setText(user);
        login.Edit2->setText(password);
        shooter.save(&login, QStringLiteral("login"));
        // Without a login none of the later windows exist, so the run quits at once with code 2.
        if (!login.login()) {
            std::fprintf(stderr, "login failed\n");
            QApplication::exit(2);
            return;
        }
        login.showMainWindow();
        shell::HlavniForm *main = login.mainWindow();
        main->resize(1024, 768); // the smallest screen the program is made for
        wait(1500);
        main->FormActivate();
        wait(300);
        shooter.save(main, QStringLiteral("main"));

        // Each entry is run, given time to open, saved under its name with the shell- prefix and
        // closed before the next one starts.
        const struct {
            shell::Command command;
            const char *name;
        } windows[] = {
            {shell::Command::Users, "users"},
            {shell::Command::PasswordChange, "password"},
            {shell::Command::LoginOverview, "logins"},
            {shell::Command::Settings, "settings"},
            {shell::Command::Organisation, "organisation"},
        };
        for (const auto &w : windows) {
            main->run(w.command);
            wait(500);
            shooter.save(main->openWindow(), QString::fromLatin1(w.name));
            if (QWidget *open = main->openWindow())
                open->close();
            wait(200);
        }

        // The diary on its trips tab and on the work tab.
        main->run(shell::Command::Diary);
        wait(800);
        // The cast yields null when the open window is not the diary; save then records the
        // failure, and the tab pictures and the history window are skipped.
        auto *diary = qobject_cast<diary::Denik2007Form *>(main->openWindow());
        shooter.save(diary, QStringLiteral("trips"), QStringLiteral("diary-"));
        if (diary) {
            diary->tabs().setCurrentIndex(diary::Denik2007Form::Work);
            wait(500);
            shooter.save(diary, QStringLiteral("work"), QStringLiteral("diary-"));
            shootHistory(*diary, shooter);
            diary->close();
            wait(200);
        }

        // The staff list of the user's centre and the circuits list.
        const struct {
            shell::Command command;
            const char *arg;
            const char *name;
        } lists[] = {{shell::Command::StaffList, "", "staff"}, {shell::Command::CodeList, "Okruhy", "circuits"}};
        for (const auto &list : lists) {
            main->run(list.command, QString::fromLatin1(list.arg));
            wait(600);
            shooter.save(main->openWindow(), QString::fromLatin1(list.name), QStringLiteral("codelist-"));
            if (QWidget *open = main->openWindow())
                open->close();
            wait(200);
        }

        // The material dashboard of the user's centre.
        main->run(shell::Command::MaterialDashboard);
        wait(1000);
        shooter.save(main->openWindow(), QStringLiteral("dashboard"), QString());
        if (QWidget *open = main->openWindow())
            open->close();
        wait(200);

        // The question dialog is built here directly with a fixed text and picture, because no
        // step of the tour raises it; it is parented to the main window and deleted explicitly
        // after its grab.
        datastore::ShiftQuestion question;
        question.caption = QStringLiteral("Pořízení nového záznamu");
        question.text = QStringLiteral("Pořízením nového záznamu budou ostaní\nzáznamy uzamčeny !\n\nPořídit nový záznam ?");
        question.picture = datastore::ShiftQuestion::Picture::Creation;
        auto *dotaz = new shell::DotazForm(question, main);
        dotaz->show();
        wait(400);
        shooter.save(dotaz, QStringLiteral("question"));
        dotaz->close();
        delete dotaz;

        // The flag is read before the main window closes; exit code 3 tells the caller that at
        // least one picture is missing.
        const bool failed = shooter.failed;
        main->close();
        QApplication::exit(failed ? 3 : 0);
    });
}

#pragma once

#include "environment.h"

#include "dataset/connection.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class StatusPanels;
}

namespace shell {

class HlavniForm;

// The login window: its own connection from Ledan2008.UDL beside the
// executable, the offered name of the last login under the same PC user,
// the check of name and password against PASS, the stamps of PASS and the
// UzivatelLog row, then the main window. Closing it ends the program.
class Vstup1 : public QWidget {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Přihlášení uživatele");
    static inline const QString NameMissingText = QStringLiteral("Zadejte jméno uživatele");
    static inline const QString WrongNameText = QStringLiteral("Neplatné vstupní údaje");
    static inline const QString WrongPasswordText = QStringLiteral("Neplatné heslo nebo jméno uživatele");

    enum class Mark { NameMissing, WrongName, WrongPassword };

    explicit Vstup1(Environment &env, QWidget *parent = nullptr);
    ~Vstup1() override;

    // "&Vstup" (or Enter in the password field): true when the user got in;
    // the main window is then created and filled, but not yet shown.
    bool login();
    // A successful login's next step: the login window hides, the main
    // window shows; when the main window closes, so does this window.
    void showMainWindow();

    HlavniForm *mainWindow() const { return main_.get(); }
    const QString &connectionFilePath() const { return path_; }
    bool connectionFileExists() const { return fileExists_; }

    bool markShown(Mark mark) const;
    QString markText(Mark mark) const;
    QString statusPanelText(int panel) const;
    QString stateText() const;
    QString infoText(int line) const; // 0 IP, 1 PC, 2 PC user

    QLineEdit *Edit1 = nullptr; // "&Uživatel:"
    QLineEdit *Edit2 = nullptr; // "&Heslo:"
    QPushButton *VstupButton = nullptr;
    QPushButton *NastaveniButton = nullptr;
    QPushButton *KonecButton = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void FormActivate();
    bool connectDatabase();
    void disconnectDatabase();
    void connectionFailed(const QString &description);
    void offerLastName();
    void showSeason();
    void evaluateMarks(bool nameFocused);
    void refreshLockKeys();
    bool attemptLogin();

    Environment &env_;
    QString path_;
    bool fileExists_ = false;
    bool valid_ = true;
    std::unique_ptr<dataset::Connection> connection_;
    std::unique_ptr<HlavniForm> main_;

    QLabel *title_ = nullptr;
    QLabel *nameMissingMark_ = nullptr;
    QLabel *wrongNameMark_ = nullptr;
    QLabel *wrongPasswordMark_ = nullptr;
    QLabel *ip_ = nullptr;
    QLabel *pc_ = nullptr;
    QLabel *user_ = nullptr;
    QLabel *state_ = nullptr;
    QLabel *pathPanel_ = nullptr;
    widgets::StatusPanels *status_ = nullptr;
};

} // namespace shell

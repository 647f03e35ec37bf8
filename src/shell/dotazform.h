#pragma once

#include "datastore/operatorinterface.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace shell {

// The question window of the shift rules: sky blue (red when a deletion is
// asked), the question in bold, the picture of a deletion or of a creation,
// "&Ano" and "&Ne" with "&Ne" focused. Closing it any other way than by
// "&Ano" answers no.
class DotazForm : public QDialog {
    Q_OBJECT
public:
    static inline const QColor SkyBlue = QColor(0x87, 0xce, 0xeb);
    static inline const QColor Red = QColor(Qt::red);

    explicit DotazForm(const datastore::ShiftQuestion &question, QWidget *parent = nullptr);

    bool confirmed() const { return confirmed_; }
    QColor background() const;

    QLabel *Label1 = nullptr;
    QLabel *Image1 = nullptr; // deletion
    QLabel *Image2 = nullptr; // creation
    QPushButton *BitBtn1 = nullptr; // "&Ano"
    QPushButton *BitBtn2 = nullptr; // "&Ne"

    // Shows the window modally and returns the answer.
    static bool ask(const datastore::ShiftQuestion &question, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    datastore::ShiftQuestion question_;
    bool confirmed_ = false;
};

} // namespace shell

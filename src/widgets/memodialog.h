#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace widgets {

// The pop-up window in which a memo cell is edited: a multi-line editor
// with "OK" and "Storno". The caller writes text() when it was accepted.
class MemoDialog : public QDialog {
    Q_OBJECT
public:
    MemoDialog(const QString &caption, const QString &text, QWidget *parent = nullptr);

    QString text() const;
    QPlainTextEdit &editor() const { return *editor_; }
    // Adds what the operator typed into the cell that opened the window.
    void appendTyped(const QString &typed);

private:
    QPlainTextEdit *editor_;
};

} // namespace widgets

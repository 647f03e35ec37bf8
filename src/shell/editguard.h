#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPointer>

class QWidget;

namespace dataset {
class Dataset;
}

namespace shell {

// Puts the dataset into edit at the first keystroke into one of the watched
// editors, as a data-aware control does, so a rule that refuses the edit
// speaks at once and the key is dropped.
class EditOnKeystroke : public QObject {
    Q_OBJECT
public:
    EditOnKeystroke(dataset::Dataset &dataset, QObject *parent);
    void watch(QWidget *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    dataset::Dataset &dataset_;
};

// Moves the focus from a control to the next (or previous) one that takes it.
void moveFocus(QWidget *from, bool forward);

// Enter moves the focus to the next control of the window (and Ctrl+B, when
// asked, to the previous one); in the last field of a small dialog it
// presses the dialog's default button.
class EnterMovesFocus : public QObject {
    Q_OBJECT
public:
    explicit EnterMovesFocus(QWidget *window, bool ctrlBBack = false);
    void watch(QWidget *control);
    // Enter in lastField presses button instead of moving on.
    void finishWith(QWidget *lastField, QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    bool ctrlBBack_;
    QPointer<QWidget> lastField_;
    QPointer<QAbstractButton> finishButton_;
};

} // namespace shell

#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace widgets_testing {

// Types text one character at a time as a keyboard would, also characters
// outside Latin-1 (QTest::keyClicks refuses those).
inline void typeText(QWidget *target, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

inline void pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents(); // editors commit on Enter through a queued call
}

} // namespace widgets_testing

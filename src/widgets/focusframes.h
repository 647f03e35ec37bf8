#pragma once

#include <QObject>

class QApplication;

namespace widgets {

// Makes the focused control of every window show its focus frame from the
// start. The style draws the frame of a tool button or a check box only
// once the window has seen a keyboard focus change; a dispatcher who opens a
// window and presses Enter must see beforehand what Enter will press.
class FocusFrames : public QObject {
    Q_OBJECT
public:
    // Installs one filter on the application, owned by it.
    static void install(QApplication &app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace widgets

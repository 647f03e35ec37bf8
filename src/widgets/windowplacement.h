#pragma once

class QWidget;

namespace widgets {

// The place of the program's windows over the main window: its left and top,
// its width and its height less 30 pixels. Minimising such a window
// minimises the whole application.
class WindowPlacement {
public:
    static constexpr int HeightReduction = 30;

    static void coverMainWindow(QWidget &window, const QWidget &mainWindow, bool minimizeApplication = true);
    // Minimising the window minimises every window of the application.
    static void minimizeWithApplication(QWidget &window);
};

} // namespace widgets

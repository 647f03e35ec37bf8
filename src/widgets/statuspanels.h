#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;

namespace widgets {

class ClockLabel;

// A status bar of text panels, optionally ending with the clock. The panels
// sit side by side from the left edge in the order added; a stretching panel
// takes the free width, the clock stays at the right. Hints are written into
// a panel, never shown as the bar's temporary message (which would hide the
// panels).
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget *parent = nullptr);

    // Adds a panel of the given width (0: stretches); returns its number.
    int addPanel(int width = 0, const QString &text = {});
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;
    int panelCount() const { return int(panels_.size()); }
    ClockLabel *addClock();

private:
    QList<QLabel *> panels_;
};

} // namespace widgets

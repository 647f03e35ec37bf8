#pragma once

#include "reportengine/preparedreport.h"

#include <QWidget>

namespace reportpreview {

using reportengine::PreparedReport;

// One prepared page on screen at a zoom; it reads the page it shows from
// the report when it is turned to, and holds that page only.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    void setReport(const PreparedReport *report);
    void setPage(int index);
    int page() const { return page_; }
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int Border = 12;
    void load();

    const PreparedReport *report_ = nullptr;
    int page_ = 0;
    reportengine::PreparedPage shown_;
    double zoom_ = 1.0;
};

} // namespace reportpreview

#pragma once

#include "reportengine/exportformat.h"
#include "reportengine/preparedreport.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace reportpreview {

using reportengine::PreparedReport;
using reportengine::ExportFormat;

class PageView;

// The preview of a prepared report: page navigation, zoom, print and page
// set-up, and export to every format through a save dialog that does not
// ask before replacing a file. An exported PDF is opened afterwards.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // Chooses the file of an export; empty when cancelled.
    using FileChooser = std::function<QString(const QString &title, const QString &defaultName,
                                              const QString &extension)>;

    explicit PreviewWindow(PreparedReport report, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    static void setFileChooser(FileChooser chooser);

    const PreparedReport &report() const { return report_; }
    int currentPage() const;
    void showPage(int index);
    void setZoom(double zoom);
    double zoom() const;
    // The export command: dialog, file, progress; false when cancelled.
    bool exportTo(ExportFormat format);
    void print();
    void pageSetup();

private:
    void buildToolBar();
    void updatePageLabel();
    QPrinter &printer();

    PreparedReport report_;
    PageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QSpinBox *pageBox_ = nullptr;
    QLabel *pageCount_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace reportpreview

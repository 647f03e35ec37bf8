#pragma once

#include <QMainWindow>
#include <QTemporaryDir>
#include <memory>

namespace dataset {
class Connection;
class Dataset;
}

namespace widgets {
class DataGrid;
}

// The gallery: a grid with every column kind over a table of a SQLite
// database made in a temporary folder, with its navigator, tool buttons,
// field editors and status bar.
class GalleryWindow : public QMainWindow {
    Q_OBJECT
public:
    GalleryWindow();
    ~GalleryWindow() override;

private:
    void createDatabase();
    void openDatasets();
    void buildGrid();
    void buildToolBar();
    void buildEditors();
    void buildStatusBar();

    QTemporaryDir dir_;
    std::unique_ptr<dataset::Connection> connection_;
    std::unique_ptr<dataset::Dataset> centres_;
    std::unique_ptr<dataset::Dataset> entries_;
    widgets::DataGrid *grid_ = nullptr;
};

#pragma once

#include <QFileSystemModel>

namespace reportpreview {

// The listing of one folder for the file dialog: Qt's file-system model with
// an icon provider that never opens a file, installed before anything is
// listed, and Czech column captions, sizes and dates.
class FolderModel : public QFileSystemModel {
    Q_OBJECT
public:
    explicit FolderModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

} // namespace reportpreview

#pragma once

#include <QAbstractFileIconProvider>

namespace reportpreview {

// Icons and type names of the files a file dialog lists, told from the
// name and the file-system entry alone: it never opens a file to guess its
// type (Qt's own provider reads the contents of files whose suffix it does
// not know, such as SQLite's "-wal" and "-shm").
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

} // namespace reportpreview

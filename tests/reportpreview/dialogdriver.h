#pragma once

// Shows the program's file dialog on a folder offscreen and waits until its
// listing of that folder is complete, as a user would see it.
#include "reportpreview/filedialog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileSystemModel>
#include <QStringList>
#include <QThread>

namespace engine_testing {

// The names the dialog lists in its folder with their type column filled.
inline QStringList listedNames(const reportpreview::FileDialog &dialog)
{
    const QFileSystemModel &model = dialog.model();
    const QModelIndex root = model.index(model.rootPath());
    QStringList names;
    for (int row = 0; row < model.rowCount(root); ++row)
        if (!model.index(row, 2, root).data().toString().isEmpty())
            names << model.index(row, 0, root).data().toString();
    return names;
}

// True once every name in `expected` is listed (bounded wait).
inline bool showUntilListed(reportpreview::FileDialog &dialog, const QString &folder, const QStringList &expected)
{
    dialog.setFolder(folder);
    dialog.show();
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QStringList names = listedNames(dialog);
        if (std::all_of(expected.begin(), expected.end(), [&](const QString &n) { return names.contains(n); }))
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace engine_testing

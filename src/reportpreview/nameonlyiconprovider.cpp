/*
 * Gives icons and type names from QFileInfo's root and directory flags and the file name's suffix
 * alone. Icons are the application style's standard icons: roots get a drive icon, directories a
 * folder icon, and everything else a generic file icon. Type names are Czech with the suffix
 * upper-cased, so "data.db-wal" is "Soubor DB-WAL".
 */
#include "nameonlyiconprovider.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace reportpreview {

QIcon NameOnlyIconProvider::icon(IconType type) const
{
    QStyle *style = QApplication::style();
    switch (type) {
    case Computer: return style->standardIcon(QStyle::SP_ComputerIcon);
    case Desktop: return style->standardIcon(QStyle::SP_DesktopIcon);
    case Trashcan: return style->standardIcon(QStyle::SP_TrashIcon);
    case Network: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case Drive: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case Folder: return style->standardIcon(QStyle::SP_DirIcon);
    // File falls through to the generic file icon below.
    case File: break;
    }
    return style->standardIcon(QStyle::SP_FileIcon);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    // Roots are tested first because a root is also a directory.
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    if (info.isRoot())
        return QStringLiteral("Disk");
    if (info.isDir())
        return QStringLiteral("Složka");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("Soubor") : QStringLiteral("Soubor %1").arg(suffix.toUpper());
}

} // namespace reportpreview

#pragma once

// The places an export can fail to be written, made real for a test: a
// small file system of its own (tmpfs of 64 KiB) when this process may
// mount one, which can be filled up or made read-only; otherwise a plain
// temporary folder with a file-size limit for "full" and permissions for
// "read-only" (which root ignores: such a case is then skipped).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace export_testing {

// How writing the target is made to fail.
enum class Failure {
    Device,         // the target is a character device like /dev/full
    Folder,         // the target is a folder
    Fifo,           // the target is a named pipe with a reader
    ReadOnlyFolder, // an earlier file in a folder nobody may write
    VanishedFolder, // the target's folder was removed
    FullDisk,       // an earlier file on a file system with no room left
};

inline const char *nameOf(Failure failure)
{
    switch (failure) {
    case Failure::Device: return "Device";
    case Failure::Folder: return "Folder";
    case Failure::Fifo: return "Fifo";
    case Failure::ReadOnlyFolder: return "ReadOnlyFolder";
    case Failure::VanishedFolder: return "VanishedFolder";
    case Failure::FullDisk: return "FullDisk";
    }
    return "";
}

inline const QByteArray EarlierContents = QByteArray("the earlier export, which must survive\n").repeated(20);

class SmallVolume {
public:
    SmallVolume()
    {
        mounted_ = dir_.isValid()
                   && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallVolume()
    {
        restoreLimit();
        if (reader_ >= 0)
            ::close(reader_);
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
        else
            QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    SmallVolume(const SmallVolume &) = delete;
    SmallVolume &operator=(const SmallVolume &) = delete;

    QString path() const { return dir_.path(); }

    // Makes `target` fail as `failure` says (a device may move the target
    // to /dev/full itself); false (with the reason) when this machine
    // cannot make it.
    bool prepare(Failure failure, QString &target, QString *reason)
    {
        const QByteArray name = QFile::encodeName(target);
        switch (failure) {
        case Failure::Device:
            // The device of /dev/full, made here so that a writer that
            // replaces it harms nothing.
            if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0)
                return true;
            // Without mknod the process is no root, and cannot replace
            // /dev/full even if a writer tried.
            target = QStringLiteral("/dev/full");
            return ::geteuid() != 0;
        case Failure::Folder:
            return QDir().mkpath(target);
        case Failure::Fifo:
            if (::mkfifo(name.constData(), 0666) != 0)
                return false;
            // A reader, so that a writer opening it does not wait forever.
            reader_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
            return reader_ >= 0;
        case Failure::ReadOnlyFolder:
            return writeEarlier(target) && makeReadOnly(reason);
        case Failure::VanishedFolder:
            return QDir().mkpath(QFileInfo(target).absolutePath()) && QDir(QFileInfo(target).absolutePath()).removeRecursively();
        case Failure::FullDisk:
            return writeEarlier(target) && fill();
        }
        return false;
    }

    // What the folder holds, to see that no temporary file stayed behind.
    QStringList entries() const
    {
        return QDir(path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    static bool writeEarlier(const QString &target)
    {
        QFile file(target);
        return file.open(QIODevice::WriteOnly) && file.write(EarlierContents) == EarlierContents.size();
    }

    bool makeReadOnly(QString *reason)
    {
        if (mounted_)
            return ::mount(nullptr, QFile::encodeName(path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
                   == 0;
        if (::geteuid() == 0) {
            *reason = QStringLiteral("root ignores folder permissions and cannot mount here");
            return false;
        }
        return QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    // Takes every block the file system has left (or, without one of our
    // own, limits every file this process writes to a few bytes).
    bool fill()
    {
        if (!mounted_) {
            std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &saved_);
            rlimit small = saved_;
            small.rlim_cur = 16;
            limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            return limited_;
        }
        QFile filler(QDir(path()).filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        return true;
    }

    void restoreLimit()
    {
        if (limited_)
            ::setrlimit(RLIMIT_FSIZE, &saved_);
        limited_ = false;
    }

    QTemporaryDir dir_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
    int reader_ = -1;
};

// The target of a failed write is what it was before.
inline void expectKept(Failure failure, const QString &target)
{
    struct stat info {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &info) == 0;
    switch (failure) {
    case Failure::Device: EXPECT_TRUE(exists && S_ISCHR(info.st_mode)) << "the device was replaced"; break;
    case Failure::Fifo: EXPECT_TRUE(exists && S_ISFIFO(info.st_mode)) << "the pipe was replaced"; break;
    case Failure::Folder: EXPECT_TRUE(exists && S_ISDIR(info.st_mode)); break;
    case Failure::VanishedFolder: EXPECT_FALSE(exists); break;
    case Failure::ReadOnlyFolder:
    case Failure::FullDisk: {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), EarlierContents) << "the earlier file was changed";
        break;
    }
    }
}

inline const QList<Failure> &allFailures()
{
    static const QList<Failure> all{Failure::Device,         Failure::Folder,         Failure::Fifo,
                                    Failure::ReadOnlyFolder, Failure::VanishedFolder, Failure::FullDisk};
    return all;
}

} // namespace export_testing

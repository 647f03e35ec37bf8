#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>

namespace reportengine {

// A file the program writes for the user: the contents go to a temporary
// file beside the target, which replaces the target only when every byte
// was written and the file closed; on any failure the earlier file stays as
// it was and a dataset::Error names the file in Czech. A target that exists
// and is not a regular file (a folder, a device, a pipe) is refused before
// anything is written.
class ExportFile {
public:
    // Opens the temporary file; throws when the target cannot be written.
    explicit ExportFile(const QString &path);
    // Without commit() the temporary file is removed and the target untouched.
    ~ExportFile();
    ExportFile(const ExportFile &) = delete;
    ExportFile &operator=(const ExportFile &) = delete;

    // The temporary file, for writers that paint onto a device (PDF, images).
    QIODevice &device() { return file_; }
    // Checks every write and the final close, then replaces the target.
    void commit();

    static void write(const QString &path, const QByteArray &bytes);
    // For writers that take a file name (libxlsxwriter): `writeTo` fills a
    // temporary file in the target's folder and returns an empty text, or
    // the reason (Czech) why it failed; the target is replaced only after
    // success.
    using NamedWriter = std::function<QString(const QString &temporaryPath)>;
    static void writeByName(const QString &path, const NamedWriter &writeTo);

    // The reason given when the contents could not be written completely.
    static inline const QString WriteFailed =
        QStringLiteral("zápis se nezdařil (například plný disk); původní soubor zůstal beze změny");

    [[noreturn]] static void fail(const QString &path, const QString &why);

private:
    QString path_;
    QSaveFile file_;
};

} // namespace reportengine

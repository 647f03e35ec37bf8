#pragma once

#include <QByteArray>
#include <QString>

namespace reportengine {

// Writing an export file: replaced without a question, and a failure
// becomes a dataset::Error naming the file.
class ExportFile {
public:
    static void write(const QString &path, const QByteArray &bytes);
    [[noreturn]] static void fail(const QString &path, const QString &why);
};

} // namespace reportengine

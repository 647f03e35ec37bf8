// The preview offscreen: page navigation, zoom, and the export command with
// a scripted save dialog and PDF opener.
#include "reportengine/enginefixture.h"

#include "reportengine/exporter.h"
#include "reportpreview/previewwindow.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace engine_testing;
using reportengine::ExportFormat;
using reportengine::MemorySource;
using reportpreview::PreviewWindow;

TEST(PreviewWindow, NavigatesExportsWithoutAskingAndOpensThePdf)
{
    MemorySource rows({QStringLiteral("n")});
    // 120 rows with a 20 px band each fill the three pages asserted below.
    for (int i = 0; i < 120; ++i)
        rows.addRow({i});
    PreviewWindow preview(prepare(report({band("TfrxMasterData", "MasterData1", 0, 20, {memo("[frxDBDataset1.\"n\"]")},
                                               "DataSet=\"frxDBDataset1\"")}),
                                  {{QStringLiteral("frxDBDataset1"), &rows}}));
    ASSERT_EQ(preview.report().pageCount(), 3);
    preview.showPage(2);
    EXPECT_EQ(preview.currentPage(), 2);
    // A page number beyond the last one leaves the current page unchanged.
    preview.showPage(7);
    EXPECT_EQ(preview.currentPage(), 2) << "no page beyond the last";
    preview.setZoom(1.5);
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.5);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("vystup.pdf"));
    // An existing empty file at the target. The export must replace it without asking.
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QStringList asked, opened;
    // The chooser is shared by all previews. This one records each call and returns the target
    // only for PDF. An empty result stands for a cancelled dialog.
    PreviewWindow::setFileChooser([&](const QString &title, const QString &name, const QString &extension) {
        asked << title + QLatin1Char('|') + name + QLatin1Char('|') + extension;
        return extension == QLatin1String("pdf") ? target : QString();
    });
    // The opener is replaced so the test only records the path instead of starting a viewer.
    reportengine::Exporter::setOpener([&](const QString &path) {
        opened << path;
        return true;
    });

    EXPECT_TRUE(preview.exportTo(ExportFormat::Pdf));
    EXPECT_FALSE(preview.exportTo(ExportFormat::Csv)) << "a cancelled dialog exports nothing";
    // The chooser is asked once per export, with the same title, the suggested name "test" and the
    // format's extension.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Uložit jako - export|test|pdf"),
                                  QStringLiteral("Uložit jako - export|test|csv")}));
    EXPECT_EQ(opened, QStringList{target});
    // More than 1000 bytes shows the PDF was written over the empty file.
    EXPECT_GT(QFile(target).size(), 1000);

    // Both shared hooks are reset so later tests get the defaults.
    PreviewWindow::setFileChooser({});
    reportengine::Exporter::setOpener({});
}

// A written PDF that no program can open is named in a message, not dropped
// without a word.
TEST(PreviewWindow, SaysWhereThePdfIsWhenNothingOpensIt)
{
    MemorySource rows({QStringLiteral("n")});
    rows.addRow({1});
    PreviewWindow preview(prepare(report({band("TfrxMasterData", "MasterData1", 0, 20, {memo("[frxDBDataset1.\"n\"]")},
                                               "DataSet=\"frxDBDataset1\"")}),
                                  {{QStringLiteral("frxDBDataset1"), &rows}}));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("bez programu.pdf"));
    PreviewWindow::setFileChooser([&](const QString &, const QString &, const QString &) { return target; });
    // The opener reports that no program could open the file.
    reportengine::Exporter::setOpener([](const QString &) { return false; });
    QString shown;
    // The timer fires once the message box's own event loop runs. It reads the box's text and
    // accepts the box, so exportTo can return. Without a modal box, shown stays empty.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });

    EXPECT_TRUE(preview.exportTo(ExportFormat::Pdf));
    EXPECT_TRUE(QFile::exists(target));
    // The message is the one Exporter::cannotOpen builds for the target path.
    EXPECT_EQ(shown, reportengine::Exporter::cannotOpen(target));
    EXPECT_TRUE(shown.contains(QStringLiteral("bez programu.pdf")) && shown.contains(QStringLiteral("ručně")))
        << shown.toStdString();

    PreviewWindow::setFileChooser({});
    reportengine::Exporter::setOpener({});
}

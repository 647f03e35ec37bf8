/*
 * Runs one numbered report through ReportRunner behind a progress dialog, then hands the prepared
 * pages to the presenter or to a modal preview. Only after the pages are closed does the runner
 * finish; failed outcomes are sorted into error messages or information messages.
 */
#include "tiskfastform.h"

#include "reportpreview/previewwindow.h"
#include "widgets/messages.h"

#include <QProgressDialog>

namespace reports {

TiskFastForm::TiskFastForm(datastore::SQLDM1 &dataModule, const QString &folder, QWidget *parent)
    : QWidget(parent), runner_(dataModule, folder)
{
    setWindowTitle(QStringLiteral("Tisk přes fast report"));
}

void TiskFastForm::runReport(int number)
{
    // A range of 0 to 0 makes the dialog a busy indicator, and the null cancel text gives it no
    // cancel button; it appears only when preparing takes longer than 500 ms.
    QProgressDialog progress(QStringLiteral("Příprava sestavy číslo %1 ...").arg(number), QString(), 0, 0,
                             parentWidget());
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    ReportRunner::Result result = runner_.prepare(number, [&progress](int pages) {
        progress.setLabelText(QStringLiteral("Příprava sestavy - stránka %1 ...").arg(pages));
        // Setting the value on a modal dialog makes Qt process events, so the page label repaints
        // while preparing goes on.
        progress.setValue(0);
    });
    progress.reset();
    switch (result.outcome) {
    case ReportRunner::Outcome::Prepared:
        present(result.pages);
        // This is called after present returns, that is after the preview is closed.
        runner_.finish(number);
        break;
    case ReportRunner::Outcome::MissingTemplate:
    case ReportRunner::Outcome::BrokenTemplate:
    case ReportRunner::Outcome::OutOfMemory:
        widgets::Messages::current().error(result.message);
        break;
    case ReportRunner::Outcome::NoReport:
    case ReportRunner::Outcome::NotInCatalogue:
        widgets::Messages::current().information(result.message);
        break;
    }
}

void TiskFastForm::present(const reportengine::PreparedReport &pages)
{
    if (presenter_) {
        presenter_(pages);
        return;
    }
    reportpreview::PreviewWindow preview(pages, parentWidget());
    preview.exec();
}

} // namespace reports

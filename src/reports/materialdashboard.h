#pragma once

#include "densitybands.h"
#include "densitydistribution.h"
#include "materialconsumption.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

QT_BEGIN_NAMESPACE
class QCategoryAxis;
class QChartView;
QT_END_NAMESPACE

namespace datastore {
class SQLDM1;
}

namespace reports {

// The window "Přehled spotřeby materiálu": the material of a period per
// day with the trips, per centre and road class, and the spreading density
// per material against its target band with the work rows outside it; for
// the own centre or every centre. Each tab saves its chart as PNG or PDF
// and its numbers as a workbook.
class MaterialDashboard : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Přehled spotřeby materiálu");
    // How many rows outside the band the list shows at most.
    static constexpr int OutlierLimit = 500;

    explicit MaterialDashboard(datastore::SQLDM1 &dm, QWidget *parent = nullptr);

    // Re-reads every aggregate for the chosen period and centre.
    void refresh();
    const MaterialConsumption::Totals &totals() const { return totals_; }
    MaterialConsumption::Period period() const;

    QCheckBox *centreBox() const { return centreBox_; }
    QDateEdit *fromEdit() const { return from_; }
    QDateEdit *toEdit() const { return to_; }
    QTabWidget *tabs() const { return tabs_; }
    QComboBox *materialBox() const { return material_; }
    QTableWidget *outlierTable() const { return outliers_; }
    QChartView *chartOfTab(int tab) const;
    QTableWidget *numbersOfTab(int tab) const;
    // Fills the list of the chosen material's rows outside its band.
    void showOutliers();
    // What the dispatcher looks for in the diary for a row of the list.
    QString outlierText(int row) const;

    enum class Export { Png, Pdf, Workbook };
    // Asks for a file name and writes the tab's chart or numbers.
    void exportTab(int tab, Export kind);

private:
    QWidget *buildTop();
    QWidget *chartTab(int tab, const QString &chartName, const QStringList &captions);
    QWidget *buildDensityTab();
    QWidget *exportBar(int tab);
    void showDays();
    void showCentres();
    void showDensity();
    static QCategoryAxis *densityAxis(const QList<DensityDistribution::Bin> &bins);
    void editBands();
    QString tabName(int tab) const;

    datastore::SQLDM1 &dm_;
    MaterialConsumption consumption_;
    DensityBands bands_;
    QMap<int, DensityDistribution::Band> bandOf_;
    MaterialConsumption::Totals totals_;
    QList<MaterialConsumption::OutlierRow> outlierRows_;

    QDateEdit *from_ = nullptr;
    QDateEdit *to_ = nullptr;
    QCheckBox *centreBox_ = nullptr;
    QPushButton *bandsButton_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QList<QChartView *> charts_;
    QList<QTableWidget *> numbers_;
    QComboBox *material_ = nullptr;
    QLabel *share_ = nullptr;
    QLabel *outlierNote_ = nullptr;
    QTableWidget *outliers_ = nullptr;
};

} // namespace reports

#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace datastore {
class SQLDM1;
}
namespace dataset {
class Dataset;
}
namespace widgets {
class DataGrid;
class DataLineEdit;
class GridLevels;
class RecordNavigator;
}

namespace datastore {
struct ShiftKey;
}

namespace diary {

class ExternalSpan;
struct GridDecl;

// The diary window: one shift of the dispatcher's centre in its header (the
// record picker, the shift's editors, its navigator, the dispatchers on
// duty, the web pages and the clock) and the shift's entries on ten tabs,
// each grid bound to a dataset of the data module so that every write runs
// the record rules. It keeps the datasets in step with the chosen shift,
// tab and grid level.
class Denik2007Form : public QWidget {
    Q_OBJECT
public:
    // The caption names the season the database keeps: "Deník zimní údržby 2008/2009".
    static inline const QString CaptionStart = QStringLiteral("Deník zimní údržby");

    // The tabs, in the order shown.
    enum Tab { Weather, ExternalDispatchers, Standby, Trips, Work, Course, Passability, Loading, Workshops, Notices };
    // Every grid of the window.
    enum Grid {
        DispatcherGrid,
        WeatherGrid,
        ExternalDispatcherGrid,
        StandbyGrid,
        TripGrid,
        ExternalTripGrid,
        TripCourseGrid,
        WorkTripGrid,
        ExternalWorkTripGrid,
        WorkGrid,
        CourseGrid,
        ExternalCourseGrid,
        PassabilityGrid,
        LoadingGrid,
        WorkshopGrid,
        NoticeGrid,
        WebPageGrid,
    };
    // The grids with levels: "Výjezdy" / "Výjezdy externí" on the two trip
    // tabs, "Místní průběh" / "Externí průběh" on the course tab.
    enum Levels { TripLevels, WorkTripLevels, CourseLevels };

    explicit Denik2007Form(datastore::SQLDM1 &dm, QWidget *parent = nullptr);
    ~Denik2007Form() override;

    QTabWidget &tabs() const { return *tabs_; }
    widgets::DataGrid *grid(Grid which) const { return grids_.value(which); }
    widgets::GridLevels *levels(Levels which) const { return levels_.value(which); }
    // The navigator of a tab's tool bar; of the header with -1.
    widgets::RecordNavigator *navigator(int tab) const { return navigators_.value(tab); }
    widgets::RecordNavigator *workNavigator() const { return workNavigator_; }
    widgets::RecordNavigator *tripCourseNavigator() const { return tripCourseNavigator_; }
    QComboBox &recordPicker() const { return *picker_; }
    // The header editor of a field of the shift.
    widgets::DataLineEdit *headerEditor(const QString &field) const { return editors_.value(field.toLower()); }
    QWidget &tripCoursePanel() const { return *tripCoursePanel_; }
    QPushButton &closeButton() const { return *closeButton_; }
    // The buttons of the tool bars whose commands are not here yet.
    QList<QToolButton *> commandButtons() const { return commandButtons_; }
    // True while the course of duty hangs under the current trip.
    bool courseUnderTrips() const;

    QMenuBar &menuBar() const { return *menuBar_; }
    // The closing commands: close the shift, verify its sealed printout,
    // open the printout; and the label with the closing state.
    QAction &closeShiftAction() const { return *closeShiftAction_; }
    QAction &verifyClosingAction() const { return *verifyClosingAction_; }
    QAction &openPrintoutAction() const { return *openPrintoutAction_; }
    QLabel &closingLabel() const { return *closingLabel_; }

    // "Uzavřít směnu": the current shift closed with its printout sealed.
    void closeShift();
    // "Ověřit uzavření": says "shoda" or "neshoda" and why.
    void verifyClosing();
    // The closed shift's printout opened with the desktop's program.
    void openClosedPrintout();

    // Locates the shift of the own centre with the typed record number;
    // beeps and keeps the current shift when there is none.
    void chooseShift(const QString &number);

Q_SIGNALS:
    // The window has run its closing steps.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString caption() const;
    void buildMenu();
    QToolButton *actionButton(QAction *action, QWidget *parent);
    void buildHeader(QWidget *header);
    QWidget *buildHeaderEditors();
    void buildTabs();
    QWidget *tabPage(Tab tab, const QString &title, dataset::Dataset &main, QWidget *content,
                     widgets::DataGrid *navigatedGrid);
    QWidget *tripsPage();
    QWidget *workPage();
    QWidget *coursePage();
    widgets::DataGrid *makeGrid(Grid which, dataset::Dataset &data, const GridDecl &decl, QWidget *parent);
    widgets::GridLevels *makeLevels(Levels which, widgets::DataGrid *local, widgets::DataGrid *external,
                                    QWidget *parent);
    QToolButton *commandButton(const QString &text, const QString &hint, QWidget *parent);
    widgets::DataLineEdit *headerEditor(const QString &field, int kind, const QString &hint, QWidget *parent);

    void tabChanged(int tab);
    void rereadTab(int tab);
    void rereadLists();
    void levelChanged(Levels which, int level);
    void showExternal(Levels which);
    void leaveExternal(Levels which);
    void focusMoved(QWidget *old, QWidget *now);
    void postTripLeftBehind();
    void linkCourseToTrips();
    void linkCourseToShift();
    void relinkCourse(dataset::Dataset &master, const QString &masterFields, const QString &indexFields);
    void postHeader();
    void showCurrentShift();
    void shiftMoved();
    std::optional<datastore::ShiftKey> currentShift() const;
    void showClosingState();
    void closingStateMayHaveChanged();
    // The first key typed into a closed shift's grid or header editor asks
    // the record rules for the edit at once, as a data-aware control does,
    // so a refusal speaks before anything is typed; true when refused.
    void guardTyping(QWidget *editor, dataset::Dataset &data);
    bool typingRefused(QObject *editor, const QEvent *event);
    void closingSteps();
    bool inside(const QWidget *area, const QWidget *widget) const;

    datastore::SQLDM1 &dm_;
    QTabWidget *tabs_ = nullptr;
    QMenuBar *menuBar_ = nullptr;
    QAction *closeShiftAction_ = nullptr;
    QAction *verifyClosingAction_ = nullptr;
    QAction *openPrintoutAction_ = nullptr;
    QLabel *closingLabel_ = nullptr;
    bool shiftSealed_ = false;
    QHash<QObject *, dataset::Dataset *> typingGuards_;
    bool closingStateQueued_ = false;
    QComboBox *picker_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QWidget *tripCoursePanel_ = nullptr;
    QWidget *headerEditors_ = nullptr;
    QList<QLabel *> sharedAccelerators_;
    QHash<int, widgets::DataGrid *> grids_;
    QHash<int, widgets::GridLevels *> levels_;
    QHash<int, widgets::RecordNavigator *> navigators_;
    QHash<QString, widgets::DataLineEdit *> editors_;
    widgets::RecordNavigator *workNavigator_ = nullptr;
    widgets::RecordNavigator *tripCourseNavigator_ = nullptr;
    QList<QToolButton *> commandButtons_;
    std::unique_ptr<ExternalSpan> externalTrips_;
    std::unique_ptr<ExternalSpan> externalCourse_;
    bool staffListWasFiltered_ = false;
    bool staffListOpened_ = false;
    bool closing_ = false;
};

} // namespace diary

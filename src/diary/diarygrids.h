#pragma once

#include "griddecl.h"

#include <QHash>

namespace datastore {
class SQLDM1;
}

namespace diary {

// The grids of the diary window as the dispatcher sees them: for each grid
// its columns with captions, editors and pick lists over the data module's
// code lists, hidden and read-only columns, sort order, new-item row and
// deletion question.
class DiaryGrids {
public:
    // The longest course-of-duty description the grids let one type.
    static constexpr int CourseTextLength = 110;

    explicit DiaryGrids(const datastore::SQLDM1 &dm) : dm_(dm) {}

    GridDecl dispatchers() const;         // header "Dispečeři:"
    GridDecl weather() const;             // "&Počasí"
    GridDecl externalDispatchers() const; // "E&xterní disp."
    GridDecl standby() const;             // "P&ohotovost"
    GridDecl trips() const;               // "&Výjezdy vozidel", level "Výjezdy"
    GridDecl externalTrips() const;       // "&Výjezdy vozidel", level "Výjezdy externí"
    GridDecl tripCourse() const;          // "&Výjezdy vozidel", "Průběh služby - SPZ"
    GridDecl workTrips() const;           // "Výkony ", level "Výjezdy"
    GridDecl externalWorkTrips() const;   // "Výkony ", level "Výjezdy externí"
    GridDecl work() const;                // "Výkony ", the work rows
    GridDecl course() const;              // "Prů&běh služby", level "Místní průběh"
    GridDecl externalCourse() const;      // "Prů&běh služby", level "Externí průběh"
    GridDecl passability() const;         // "&Sjízdnost"
    GridDecl loading() const;             // "&Nakládka "
    GridDecl workshops() const;           // "&Dílny"
    GridDecl notices() const;             // "&Upozornění"

private:
    widgets::PickListSpec centres() const;
    widgets::PickListSpec staff(const QStringList &shown) const;
    widgets::PickListSpec staffNames() const;
    widgets::PickListSpec vehicles(const QString &display, const QStringList &shown) const;
    widgets::PickListSpec circuits() const;
    widgets::PickListSpec courseTexts() const;
    widgets::ColumnSpec tripColumn(const QString &field, const QStringList &plates, const QStringList &types) const;
    QList<widgets::ColumnSpec> externalTripColumns(const QStringList &fields, const QHash<QString, QString> &captions,
                                                   const QStringList &hiddenFields) const;
    widgets::PickListSpec codeList(dataset::Dataset *source, const QString &key, const QStringList &shown) const;

    const datastore::SQLDM1 &dm_;
};

} // namespace diary

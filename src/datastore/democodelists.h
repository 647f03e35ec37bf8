#pragma once

#include "dataset/connection.h"

#include <QList>
#include <QString>
#include <QTime>

namespace datastore {

struct DemoPerson {
    QString number; // OsCislo
    QString name;   // "Příjmení Jméno"
    QString phone;
    bool dispatcher = false;
    bool own = true;    // SUS: works for the organisation
    QString owner;      // CV: road-master centre or supplier code
};

struct DemoVehicle {
    QString code;  // SPZ
    QString plate; // SPZZ
    QString type;
    bool own = true;
    QString owner;     // CV
    QString ownerName; // the owner's name as a trip copies it
    bool passengerCar = false;
    bool tractor = false;
};

struct DemoCircuit {
    QString code;
    QString route;
    double width = 0;
    int road = 0; // number of the first-class road, 0 for other roads
};

struct DemoCentre {
    QString code; // DS; its first character is the area
    QString name;
    QTime shiftStart;
    QString depot; // SK
    QString partner; // the other centre of the area (external dispatchers)
    QList<DemoPerson> staff;
    QList<DemoVehicle> vehicles;
    QList<DemoCircuit> circuits;

    QList<DemoPerson> dispatchers() const;
    QList<DemoPerson> drivers() const; // own drivers, then the supplier's
};

// The code lists of the demo organisation: three areas with two dispatch
// centres each, their staff, vehicles (own and of suppliers), circuits,
// depots, the first-class roads, the weather vocabulary, standby kinds,
// event texts, customers and web pages. Always the same rows.
class DemoCodeLists {
public:
    static const QList<DemoCentre> &centres();

    explicit DemoCodeLists(const dataset::Connection &connection);

    // Inserts every code list except the materials (part of the seed).
    void insert() const;

private:
    void insertAreasAndCentres() const;
    void insertOwners() const;
    void insertStaffAndVehicles() const;
    void insertCircuitsAndRoads() const;
    void insertDepotsAndCustomers() const;
    void insertWeatherVocabulary() const;
    void insertShiftVocabulary() const;
    void insertWebPages() const;

    const dataset::Connection &connection_;
};

} // namespace datastore

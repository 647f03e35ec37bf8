#pragma once

#include "dataset/connection.h"

#include <QDate>

namespace datastore {

// The rows a new database needs before anyone can log in: the settings row
// (duty day from 6:00, history copies on), the organisation row, the
// administrator's account and the seven material codes.
class Seed {
public:
    static constexpr const char *AdminName = "Admin";
    // The default password of the administrator and of every new account.
    static constexpr const char *DefaultPassword = "1234";
    static constexpr int AdminLevel = 1;

    explicit Seed(const dataset::Connection &connection);

    // The year in which the winter season of the given day began (a season
    // runs from July to June).
    static int seasonYear(QDate day);

    // Inserts the seed rows into the freshly created tables. Throws
    // dataset::Error.
    void insert(int seasonYear) const;

private:
    void insertSettings(int seasonYear) const;
    void insertOrganisation() const;
    void insertAdministrator() const;
    void insertMaterials() const;

    const dataset::Connection &connection_;
};

} // namespace datastore

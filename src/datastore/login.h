#pragma once

#include "operatorinterface.h"
#include "session.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace dataset {
class Connection;
}

namespace datastore {

// The login: checks a typed name and password against PASS, stamps the
// account row with the PC user and the time, writes the UzivatelLog row and
// gives the session of the run. Nothing typed becomes part of a statement.
class Login {
public:
    static inline const QString WrongLogin = QStringLiteral("Neplatné přihlašovací údaje ");

    // Where and when the login happens.
    struct Workstation {
        QString pcUserName;
        QDateTime now;
    };

    Login(dataset::Connection &connection, OperatorInterface &op);

    // The name of the last login under the PC user (PASS.PCName), empty
    // when that user never logged in.
    QString lastNameOf(const QString &pcUserName) const;

    // The first year of the season the database keeps (Nastav.Rok, "2008"
    // for 2008/2009); empty when it is not set.
    QString seasonYear() const;

    // The session of a successful login; nullopt after the message that the
    // name or the password is wrong. The first account in the table's order
    // whose name matches exactly and whose password verifies is taken.
    std::optional<Session> attempt(const QString &name, const QString &password, const Workstation &at);

private:
    dataset::Connection &connection_;
    OperatorInterface &op_;
};

} // namespace datastore

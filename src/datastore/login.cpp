#include "login.h"

#include "password.h"
#include "rowinserter.h"

#include "dataset/condition.h"
#include "dataset/connection.h"
#include "dataset/dataset.h"

#include <QSqlQuery>

#include <memory>

namespace datastore {

using dataset::FieldDef;
using namespace Qt::Literals::StringLiterals;

namespace {

// The login's view of PASS: the columns it reads and stamps.
std::unique_ptr<dataset::Dataset> passView(dataset::Connection &connection)
{
    auto pass = std::make_unique<dataset::Dataset>(connection, u"PASS"_s);
    pass->setTableName(u"PASS"_s);
    pass->setFieldDefs({FieldDef::autoInc(u"ID"_s), FieldDef::text(u"userr"_s, 15), FieldDef::integer(u"kod"_s),
                        FieldDef::text(u"heslo"_s, PasswordHash::MaxLength), FieldDef::text(u"DS"_s, 2),
                        FieldDef::boolean(u"JenDS"_s), FieldDef::text(u"PCName"_s, 30),
                        FieldDef::dateTime(u"PCCAS"_s)});
    return pass;
}

// Moves to the first row whose name is the typed one and whose stored
// password verifies; false when there is none.
bool findAccount(dataset::Dataset &pass, const QString &name, const QString &password)
{
    for (pass.first(); !pass.eof(); pass.next()) {
        if (pass.fieldByName(u"userr"_s).asString() != name)
            continue;
        if (PasswordHash::verify(pass.fieldByName(u"heslo"_s).asString(), password))
            return true;
    }
    return false;
}

// Stamps the account with the PC user and the time; a password still kept
// in plain text is replaced by its hash on the way.
void stampAccount(dataset::Dataset &pass, const QString &password, const Login::Workstation &at)
{
    pass.edit();
    pass.fieldByName(u"PCName"_s).setValue(at.pcUserName);
    pass.fieldByName(u"PCCAS"_s).setValue(at.now);
    if (!PasswordHash::isHash(pass.fieldByName(u"heslo"_s).asString()))
        pass.fieldByName(u"heslo"_s).setValue(PasswordHash::hash(password));
    pass.post();
}

// A level is one character; a missing one counts as the lowest right.
QString levelOf(dataset::Dataset &pass)
{
    const dataset::Field kod = pass.fieldByName(u"kod"_s);
    return kod.isNull() ? u"4"_s : QString::number(kod.asInteger()).left(1);
}

} // namespace

Login::Login(dataset::Connection &connection, OperatorInterface &op) : connection_(connection), op_(op) {}

QString Login::lastNameOf(const QString &pcUserName) const
{
    auto pass = passView(connection_);
    pass->setIndexFieldNames(u"PCName;PCCAS"_s);
    // The PC user's name is a quoted literal of the condition, bound as a value.
    pass->setWhere(dataset::Condition::parse(u"PCName="_s + dataset::Condition::quotedText(pcUserName)));
    pass->open();
    pass->last();
    return pass->isEmpty() ? QString() : pass->fieldByName(u"userr"_s).asString();
}

QString Login::seasonYear() const
{
    QSqlQuery query = connection_.exec(u"SELECT Rok FROM Nastav"_s);
    return query.next() ? query.value(0).toString().trimmed() : QString();
}

std::optional<Session> Login::attempt(const QString &name, const QString &password, const Workstation &at)
{
    // Every row is compared on the client, as a literal value: nothing
    // typed becomes part of a statement or of a filter.
    auto pass = passView(connection_);
    pass->open();
    if (!findAccount(*pass, name, password)) {
        op_.message(WrongLogin);
        return std::nullopt;
    }
    stampAccount(*pass, password, at);

    Session session;
    session.LoginKod = levelOf(*pass);
    const QVariant logId = RowInserter(connection_, u"UzivatelLog"_s, {u"Uzivatel"_s, u"Od"_s, u"Kod"_s}, u"ID"_s)
                               .insert({name.left(20), at.now, session.LoginKod});
    session.LoginIDLog = logId.toString().left(10);
    session.LoginUser = pass->fieldByName(u"userr"_s).asString().left(20);
    session.LoginDS = pass->fieldByName(u"DS"_s).asString().left(2);
    const dataset::Field jenDS = pass->fieldByName(u"JenDS"_s);
    session.LoginJenDS = jenDS.isNull() || jenDS.asBoolean(); // a new row's value when unset
    return session;
}

} // namespace datastore

#pragma once

#include <QString>

namespace datastore {

// The winter season that began in the year ("2008" -> "2008/2009"), as every
// window names the season the database keeps (Nastav.Rok); empty when the
// year is not one.
QString seasonText(const QString &year);

} // namespace datastore

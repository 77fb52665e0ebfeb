#pragma once

#include <QString>
#include <string>

#include "eqctl_global.h"

// The one pair of conversions between the product's texts (Windows-1252
// bytes, with the equation codes 0xAD, 0xAE, 0xAF) and what Qt shows, for
// the editor and the run window alike. Both go through the library's codec
// (platform/Cp1252.h): the codes become visible arrows and an overline, and
// come back as codes.
EQCTL_EXPORT QString VersQString(const std::string& octets);
// Characters with no Windows-1252 byte become "?".
EQCTL_EXPORT std::string VersOctets(const QString& texte);

#pragma once

#include "Drivers.h"
#include "LanguageDrivers.h"

namespace vess {

enum class NameKind { Table = 0, Field = 1, Index = 2 };

// Turns a name into one the driver accepts, unquoted: characters it refuses
// become "_", a name starting with a digit gets a letter before it, a reserved
// word gets "_" after it, and a name too long is cut (in bytes of the
// language driver where the driver counts bytes, never inside a character).
// A valid name comes back unchanged.
QString validName(const DriverDesc &driver, const QString &name, NameKind kind, const LanguageDriver &language);

} // namespace vess

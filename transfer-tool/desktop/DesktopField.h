#pragma once

#include <QString>

namespace vess {

// A field of a desktop table to create: name, driver type code, size and
// decimals (Paradox: the type codes of drivers::px; dBASE: of drivers::dbf).
struct DesktopField {
    QString name;
    int type = 0;
    int size = 0;
    int decimals = 0;
};

} // namespace vess

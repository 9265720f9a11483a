#pragma once

#include "core/TableSchema.h"
#include "drivers/Drivers.h"

namespace vess {

// A field as the target is to create it, and what the target cannot hold of it.
struct MappedField {
    int type = 0;
    int units1 = 0;
    int units2 = 0;
    QString note;   // empty when every value is kept exactly
};

// The type mapping between drivers: every source type goes to a creatable type
// of the target through what the field holds.
namespace typemap {

// What a field of a driver holds, sizes taken into account (a desktop number
// field without decimals is an integer where it can hold only integers).
Logical logicalOf(const DriverDesc &driver, const FieldDesc &field);
// from and to are rows of drivers::all(), the same driver where they are one row.
MappedField translate(const DriverDesc &from, const FieldDesc &field, const DriverDesc &to);
// The column type of a field in CREATE TABLE; SQL drivers only.
QString columnDdl(const DriverDesc &driver, const FieldDesc &field);
// What a target cannot hold exactly, one line per kind of field.
QStringList limitsOf(const DriverDesc &to);

} // namespace typemap

} // namespace vess

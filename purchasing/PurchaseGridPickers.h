#pragma once

#include "PurchaseLineGrid.h"

#include <QString>

#include <optional>

class Database;
class QWidget;

namespace purchasegrid {

// Runs the picker a column of the inquiry or order grid arms (brand, pack,
// unit, class); nothing for the look-up column and columns without one, or
// when the picker is left without a pick.
std::optional<QString> pickValue(Picker picker, Database &db, QWidget *parent);

} // namespace purchasegrid

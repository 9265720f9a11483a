/*
 * Turns the Picker value that pickerAt gives for a grid column into a window name, runs that
 * window and trims what was picked.
 */
#include "PurchaseGridPickers.h"

#include "WindowRegistry.h"

namespace purchasegrid {

std::optional<QString> pickValue(Picker picker, Database &db, QWidget *parent)
{
    std::optional<QString> picked;
    switch (picker) {
    case Picker::Brand: picked = windows::runPicker(QStringLiteral("Tcompany"), db, parent); break;
    case Picker::Pack: picked = windows::runPicker(QStringLiteral("Tpack"), db, parent); break;
    case Picker::Unit: picked = windows::runPicker(QStringLiteral("TFunit"), db, parent); break;
    case Picker::Class: picked = windows::runPicker(QStringLiteral("TFclass"), db, parent); break;
    case Picker::Lookup:
    case Picker::None: break;
    }
    // A pick of blanks only becomes an empty string, which still counts as a pick, unlike nullopt.
    if (picked)
        return picked->trimmed();
    return std::nullopt;
}

} // namespace purchasegrid

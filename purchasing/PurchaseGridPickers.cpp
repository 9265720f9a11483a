#include "PurchaseGridPickers.h"

#include "Frm_lookup_picker.h"

namespace purchasegrid {

std::optional<QString> pickValue(Picker picker, Database &db, QWidget *parent)
{
    std::optional<QString> picked;
    switch (picker) {
    case Picker::Brand: picked = Tcompany::pick(db, parent); break;
    case Picker::Pack: picked = Tpack::pick(db, parent); break;
    case Picker::Unit: picked = TFunit::pick(db, parent); break;
    case Picker::Class: picked = TFclass::pick(db, parent); break;
    case Picker::Lookup:
    case Picker::None: break;
    }
    if (picked)
        return picked->trimmed();
    return std::nullopt;
}

} // namespace purchasegrid

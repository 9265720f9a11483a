/*
 * Fills the window registry with the lookup lists, the model catalogue window and the lookup
 * pickers. Windows are registered by type, pickers under a text name with a small function that
 * runs the picker on the database and parent it is given. Opening by name works only after this
 * function has run.
 */
#include "LookupWindows.h"

#include "ChangeModel_Frm.h"
#include "Frm_append_lookup.h"
#include "Frm_lookup_picker.h"
#include "WindowRegistry.h"

void registerLookupWindows()
{
    windows::registerWindow<Tappend_calling>();
    windows::registerWindow<Tappend_address>();
    windows::registerWindow<Tappend_class>();
    windows::registerWindow<Tappend_company>();
    windows::registerWindow<Tappend_pack>();
    windows::registerWindow<Tappend_depot>();
    windows::registerWindow<Tappend_unit>();
    windows::registerWindow<Tappend_coin>();
    windows::registerWindow<Tappend_invoice>();
    windows::registerWindow<Tappend_pay>();
    windows::registerWindow<TChangeModel_Frm>();
    // The text is the key callers ask for, so renaming the class must not change it on one side
    // only.
    windows::registerPicker(QStringLiteral("Tcompany"), [](Database &db, QWidget *parent) {
        return Tcompany::pick(db, parent);
    });
    windows::registerPicker(QStringLiteral("Tdepot"), [](Database &db, QWidget *parent) {
        return Tdepot::pick(db, parent);
    });
    windows::registerPicker(QStringLiteral("TFunit"), [](Database &db, QWidget *parent) {
        return TFunit::pick(db, parent);
    });
    windows::registerPicker(QStringLiteral("Tpack"), [](Database &db, QWidget *parent) {
        return Tpack::pick(db, parent);
    });
    windows::registerPicker(QStringLiteral("TFclass"), [](Database &db, QWidget *parent) {
        return TFclass::pick(db, parent);
    });
    // Record pickers return a whole record rather than one text, so the record type is named as
    // the template argument.
    windows::registerRecordPicker<PickedInvoiceType>(QStringLiteral("TFtype"), [](Database &db, QWidget *parent) {
        return TFtype::pick(db, parent);
    });
    windows::registerRecordPicker<PickedCurrency>(QStringLiteral("Tcoin"), [](Database &db, QWidget *parent) {
        return Tcoin::pick(db, parent);
    });
}

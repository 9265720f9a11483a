#pragma once

#include "Frm_Upsizing.h"

namespace vess {

class TOverWriteDlg;

// The Upsize button's run on the wizard's open databases: progress on the
// progress page, circular links in a plain message box, every step in the
// form's report. The overwrite dialog answers for existing target tables.
UpsizeHandler upsizeHandler(TOverWriteDlg &overwrite);

} // namespace vess

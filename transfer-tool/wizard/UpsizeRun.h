#pragma once

#include "wizard/Frm_Upsizing.h"

#include <QObject>
#include <QString>

namespace vess {

class TOverWriteDlg;

// What a run tells the wizard's window from its threads; connected queued,
// the window takes each on its own thread.
class RunSignals : public QObject
{
    Q_OBJECT
signals:
    void started(int maximum);
    void step(const QString &stepText);
    void advanced(int position);
};

// The Upsize button's run on the wizard's open databases, on a thread of its
// own with connections of its own, while the window goes on answering:
// progress on the progress page, circular links in a plain message box,
// every step in the form's report. The overwrite dialog answers for
// existing target tables; it and the message box are shown by the window's
// thread while the run waits.
UpsizeHandler upsizeHandler(TOverWriteDlg &overwrite);

} // namespace vess

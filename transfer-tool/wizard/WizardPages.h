#pragma once

#include "core/TableSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vess {

class EngineConfig;

// The wizard's pages by position in its notebook.
enum WizardPage {
    SourcePage = 0, TargetPage, TablesPage, InspectPage, FieldsPage, IndexesPage, ProgressPage, ReportPage,
    PageCount
};

enum class DefaultButton { Unchanged, Next, Upsize, Write };

// What a page enables and which button Enter presses there.
struct PageRule {
    bool back = false;
    bool next = false;
    bool upsize = false;
    bool help = false;
    bool exit = true;
    int helpContext = 0;  // 0: the context stays as it was
    DefaultButton defaultButton = DefaultButton::Unchanged;
};

PageRule pageRule(int page);

// How the source was chosen, to judge which target aliases it excludes.
struct SourceChoice {
    bool byDirectory = false;
    int aliasIndex = -1;   // in the source alias list
    QString directory;
    QString aliasName;
};

// A target alias is refused when it is the source itself: the same list
// position, or any alias naming the same store (StoreIdentity) as the source
// alias or the source directory.
bool targetAllowed(const EngineConfig &config, const SourceChoice &source, int targetIndex, const QString &targetAlias);

// The two sorted lists of the table page and what its four buttons do.
// Positions refer to the lists as they are before the move.
struct TableLists {
    QStringList available;
    QStringList selected;

    // Moves the items at the given positions to the other list (items it
    // already holds stay where they are); answers the position to select in
    // the list they left, or -1 when it is empty.
    int include(const QList<int> &positions);
    int exclude(const QList<int> &positions);
    void includeAll();
    void excludeAll();
};

// The four cells of the inspection grid's row for one table; sets the
// mapping's fields-unchanged flag to match what the row says.
QStringList inspectionRow(TTableMapping &mapping);

} // namespace vess

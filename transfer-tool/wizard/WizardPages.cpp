/*
 * Holds the decisions behind the wizard's pages apart from any widget: which buttons a page
 * enables, which targets a source rules out, how tables move between two lists and what the
 * inspection grid says. The functions work on the values they are given and keep no state between
 * calls. The lists must be sorted before a move, because each insertion relies on that order.
 */
#include "wizard/WizardPages.h"

#include "core/EngineConfig.h"
#include "core/VessmarkTexts.h"
#include "engines/StoreIdentity.h"

#include <algorithm>

namespace vess {

PageRule pageRule(int page)
{
    using D = DefaultButton;
    // The values follow PageRule: back, next, upsize, help, exit, help context, default button.
    switch (page) {
    case SourcePage: return {false, true, false, true, true, 1001, D::Next};
    case TargetPage: return {true, true, false, false, true, 0, D::Next};
    case TablesPage: return {true, true, false, false, true, 0, D::Next};
    case InspectPage: return {true, false, true, true, true, 1002, D::Upsize};
    case FieldsPage: return {true, true, false, true, true, 1003, D::Next};
    case IndexesPage: return {true, true, false, true, true, 1004, D::Next};
    // While the run works, every button is off, exit included.
    case ProgressPage: return {false, false, false, false, false, 0, D::Unchanged};
    case ReportPage: return {false, false, false, true, true, 1005, D::Write};
    // An unknown page gets the defaults of PageRule: only exit is enabled.
    default: return {};
    }
}

bool targetAllowed(const EngineConfig &config, const SourceChoice &source, int targetIndex, const QString &targetAlias)
{
    // Writing into the store that is being read would empty it before it is read.
    const StoreIdentity target = StoreIdentity::ofAlias(config.alias(targetAlias));
    // A directory has no place in the alias list, so only the stores are compared.
    if (source.byDirectory)
        return !StoreIdentity::ofDirectory(source.directory).sameAs(target);
    return targetIndex != source.aliasIndex && !StoreIdentity::ofAlias(config.alias(source.aliasName)).sameAs(target);
}

namespace {

// QString's own order is by character code, so "Z" comes before "a".
void insertSorted(QStringList &list, const QString &item)
{
    list.insert(std::lower_bound(list.begin(), list.end(), item), item);
}

int moveItems(QStringList &from, QStringList &to, QList<int> positions)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    int lastMoved = -1;
    int removed = 0;
    for (int p : positions) {
        // Ascending order makes each earlier removal shift the rest by one. From A, B, C, D,
        // positions 1 and 3 take B at 1, then D at 3 - 1 = 2; A and C remain and 1 is selected.
        const int at = p - removed;
        if (at < 0 || at >= from.size() || to.contains(from.at(at)))
            continue;
        insertSorted(to, from.takeAt(at));
        ++removed;
        lastMoved = at;
    }
    if (from.isEmpty())
        return -1;
    if (lastMoved < 0)
        return 0;
    return std::min(lastMoved, int(from.size()) - 1);
}

} // namespace

int TableLists::include(const QList<int> &positions)
{
    return moveItems(available, selected, positions);
}

int TableLists::exclude(const QList<int> &positions)
{
    return moveItems(selected, available, positions);
}

void TableLists::includeAll()
{
    for (const QString &item : std::as_const(available))
        if (!selected.contains(item))
            insertSorted(selected, item);
    // Names already in the other list are dropped here as well, whereas include() leaves them in
    // place.
    available.clear();
}

void TableLists::excludeAll()
{
    for (const QString &item : std::as_const(selected))
        if (!available.contains(item))
            insertSorted(available, item);
    selected.clear();
}

QStringList inspectionRow(TTableMapping &mapping)
{
    bool unchanged = mapping.SrcFields.size() == mapping.TgtFields.size();
    // Only names and their order count, with case; a changed field type still reads as unchanged.
    for (int i = 0; unchanged && i < mapping.SrcFields.size(); ++i)
        unchanged = mapping.SrcFields.at(i).name == mapping.TgtFields.at(i).name;
    mapping.FieldsUnchanged = unchanged;
    const int indexes = int(mapping.TgtIndexes.size());
    const QString indexCell = indexes == 0 ? text(5100)
                                           : QString::number(indexes) + text(mapping.IndexesUnchanged ? 5602 : 5603);
    return {mapping.sourceName(), text(unchanged ? 5600 : 5601), indexCell, text(mapping.LinksVerified ? 5604 : 5605)};
}

} // namespace vess

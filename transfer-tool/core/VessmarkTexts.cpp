/*
 * Turns a text's number into the text, from a constant array built into the program. The first
 * lookup copies the array into a hash, and text, hasText and textf go through that one hash, which
 * is not changed afterwards. textf fetches its pattern through text and puts a single argument
 * into it. An unknown number is no error: it yields a null string, and hasText tells the two cases
 * apart. The constants in namespace txt repeat some of these numbers, so renumbering a row means
 * changing its constant too.
 */
#include "core/VessmarkTexts.h"

#include <QHash>

namespace vess {

namespace {

// A plain aggregate of a number and the address of a literal, which lets the whole array be
// constexpr and need no construction at start-up.
struct Entry {
    // The key of the lookup. Rows may stand in any order, because the hash finds them and not
    // their position.
    int id;
    // Points at a string literal, which lives as long as the program, so nothing owns or frees it.
    // The bytes are read as UTF-8.
    const char *text;
};

// The program's texts by number; every user-visible text is looked up here.
constexpr Entry entries[] = {
    {1000, "Vessmark"},
    {1001, "Select Source Alias"},
    {1002, "Select Target Alias"},
    {1003, "Select Tables to Move"},
    {1004, "Inspect or Modify Items"},
    {1005, "Modify Fields"},
    {1006, "Modify an Index on Table:"},
    {1007, "Progress"},
    {1008, "Report"},
    {1100, "&Help"},
    {1101, "< &Back"},
    {1102, "&Next >"},
    {1103, "&Exit"},
    {1104, "&Upsize"},
    {1105, "&Done"},
    {1200, "You can select the source for the data to move by indicating either a directory or an alias. Choose a selection method below:"},
    {1201, "Select by &alias name"},
    {1202, "Select by &directory"},
    {1203, "Select an alias from the Source Alias Names list for the source of the data to move, then click 'Next' to continue. Click 'Help' for an overview of how the Vessmark works."},
    {1204, "Select a directory using the list on the right, then click 'Next' to continue. You can change drives using the drop-down list on the lower right. Click 'Help' for an overview of how the Vessmark works."},
    {1205, "Source Alias Names"},
    {1300, "Select an alias from the Target Alias Names list for the target to move the data. Click 'Back' to return to the previous screen or 'Next' to continue."},
    {1301, "Target Alias Names"},
    {1400, "Select from the list of tables to upsize by moving them from the Available Tables list to the Selected Tables list. Single arrow buttons move the selected table and double arrow buttons move all tables."},
    {1401, "Available Tables:"},
    {1402, "Selected Tables:"},
    {1403, ">"},
    {1404, ">>"},
    {1405, "<"},
    {1406, "<<"},
    {1500, "To modify table information for acceptable translation to a target, select status cells that indicate 'Modified' or 'Has Problem' and click 'Modify...Item'. When all the necessary information is modified, click 'Upsize' to continue."},
    {1501, "&Modify Table Name or Field Mapping Information For Selected Item"},
    {1600, "View or modify the names and values that the Vessmark has selected for the tables that will be created on the target database. Select a field name in the list box on the left and view or modify the values displayed."},
    {1601, "Table Name:"},
    {1602, "Source Field Names"},
    {1603, "Field Name:"},
    {1604, "Field Type:"},
    {1605, "Is Required:"},
    {1606, "Min Value:"},
    {1607, "Max Value:"},
    {1608, "Default:"},
    {1609, "Source"},
    {1610, "Target"},
    {1800, "Index Name:"},
    {1801, "Original Index Expression:"},
    {1802, "Available Fields For Indexing:"},
    {1803, "Selected Fields For Indexing:"},
    {1804, ">"},
    {1805, ">>"},
    {1806, "<"},
    {1807, "<<"},
    {1900, "Moving data to target database. Please wait."},
    {2000, "Report of upsizing activities:"},
    {2001, "Write a copy of this report to file"},
    {5100, "N/A"},
    {5101, "True"},
    {5102, "False"},
    {5104, " - "},
    {5200, "Are you sure you want to exit the Vessmark?"},
    {5201, "Table exists, overwrite?"},
    {5202, "&Overwrite"},
    {5203, "&Append"},
    {5204, "&Cancel"},
    {5300, "Cannot select the same alias for source and target"},
    {5301, " tables contain circular referential integrity constraints"},
    {5302, "No referential integrity problems have been detected for this table"},
    {5303, "Number of fields exceeds maximum allowed for key"},
    {5304, "Dependent table %s is not selected"},
    {5305, "Master table %s is not selected"},
    {5306, "Table %s does not have a link to this table"},
    {5307, "Table %s has wrong number of fields in linking key"},
    {5308, "Table %s has wrong fields in linking key"},
    {5309, "No aliases were found"},
    {5350, "%s is not a valid name for the target database"},
    {5351, "The name %s is used twice"},
    {5400, "Creating "},
    {5401, "Altering "},
    {5402, "Copying data to "},
    {5403, "Creating index #"},
    {5404, " for table "},
    {5405, "Creating referential integrity #"},
    {5406, " for table "},
    {5500, "Fields"},
    {5501, "Indexes"},
    {5502, "Referential Integrity"},
    {5600, "Unchanged"},
    {5601, "Modified Names"},
    {5602, ", Unchanged"},
    {5603, ", Modified"},
    {5604, "Verified OK"},
    {5605, "Has Problem"},
    {5700, "Object"},
    {5701, "Operation"},
    {5702, "OldName"},
    {5703, "OldType"},
    {5704, "NewName"},
    {5705, "NewType"},
    {5706, "Status"},
    {5800, "Success"},
    {5801, "Table contains circular referential integrity constraints"},
    {5802, "Create Table"},
    {5803, "Create Foreign Key"},
    {5804, "Create Index"},
    {5805, "Move Data"},
    {5806, "Table"},
    {5807, "Index"},
    {5808, "Field"},
    {5809, "Expression"},
    {5810, "Normal"},
    {5811, ":"},
    {5812, "dBASE Tables|*.dbf"},
    {5813, "Paradox Tables|*.db"},
    {5814, "Text Files|*.txt"},
    {5815, "~USiz001"},
    {5816, "Table by this name already exists, overwrite not specified"},
    {5817, "Not all data could be moved."},
    {5818, "Referential Integrity"},
    {5819, "Create Referential Integrity"},
    {5820, "View"},
    {5821, "Not copied: views are not transferred"},
    {5900, "keyviol"},
    {5901, "problems"},
    {5902, "changed"},
};

// The hash is built by the first caller. C++ initialises a local static once even when several
// threads arrive together, and afterwards it is only read, so lookups take no lock. The reference
// stays valid until the program's statics are destroyed.
const QHash<int, QString> &table()
{
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> t;
        // insert replaces the value of a key that is already there, so of two rows with the same
        // number the later one would win without notice.
        for (const Entry &e : entries)
            t.insert(e.id, QString::fromUtf8(e.text));
        return t;
    }();
    return texts;
}

} // namespace

// value() returns a default-constructed string for a missing key and adds nothing to the hash.
// text(5201) gives "Table exists, overwrite?", while text(1700) gives a null string.
QString text(int id)
{
    return table().value(id);
}

// Needed where a missing number must be noticed, since text alone only returns a null string for
// it.
bool hasText(int id)
{
    return table().contains(id);
}

// textf(5304, "ORDERS") gives "Dependent table ORDERS is not selected". Only the first "%s" is
// filled.
QString textf(int id, const QString &argument)
{
    QString t = text(id);
    const qsizetype at = t.indexOf(QLatin1String("%s"));
    // A text without the placeholder, or an unknown number, gives -1 here and comes back as it is,
    // with the argument dropped. Replacing by position leaves a "%s" inside the argument
    // untouched.
    if (at >= 0)
        t.replace(at, 2, argument);
    return t;
}

} // namespace vess

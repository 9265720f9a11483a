#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Every way the shell opens a window or runs an action: the main menu, the
// main window's button row, the navigator, the dashboard frames and the
// history launcher. One table, read by the windows that build these controls.
namespace entries {

enum class Place { Menu, ButtonRow, Navigator, Frame, Launcher };
enum class OpenMode { Modeless, Modal };

struct Target {
    enum class Kind { None, Window, Action };
    Kind kind = Kind::None; // None: a plain label
    QString name;           // window class or action name
};

struct Entry {
    Place place;
    // Menu: the menu path above the item ({"统计分析", "按客户统计"});
    // Navigator: the group; Frame: the frame class; Launcher: "Tindex";
    // ButtonRow: "main".
    QStringList owner;
    QString objectName; // the control's designer name, where it has one
    QString caption;
    QString code;       // rights code; empty: open to everyone
    Target target;
    OpenMode mode = OpenMode::Modeless;
    bool separatorBefore = false;
};

// Names of the actions in the table.
inline const QString dataTransferTool = QStringLiteral("DataTransferTool");
inline const QString userManual = QStringLiteral("UserManual");
inline const QString systemInit = QStringLiteral("SystemInit");          // two questions, progress dialog
inline const QString systemInitQuiet = QStringLiteral("SystemInitQuiet"); // two questions, no progress dialog
inline const QString systemInitFlags = QStringLiteral("SystemInitFlags"); // the flag variant
inline const QString quickExit = QStringLiteral("QuickExit");            // the main window's own
inline const QString closeLauncher = QStringLiteral("CloseLauncher");    // the launcher's own

const QList<Entry> &all();
// Entries of one place and owner, in table order (owner compared in full).
QList<Entry> at(Place place, const QStringList &owner);
// The menu entries, in table order.
QList<Entry> menu();

// The navigator groups with the frame each shows while open.
struct NavigatorGroup {
    QString objectName; // RzGroup1..RzGroup8
    QString caption;
    QString frame;      // Tkimage1..Tkimage8
};
const QList<NavigatorGroup> &navigatorGroups();
inline const QString homeFrame = QStringLiteral("Tkimage4");
// The frames in the order the main window creates them.
QStringList frameCreationOrder();

// The enabling of the navigator groups after login: each step sets its
// groups to the test of its code; a later step overrides an earlier one.
struct GroupRightStep {
    QString code;
    QStringList groups;
};
const QList<GroupRightStep> &groupRightSteps();
// Group name -> enabled, for the current user; groups no step names stay enabled.
QHash<QString, bool> enabledGroups();

} // namespace entries

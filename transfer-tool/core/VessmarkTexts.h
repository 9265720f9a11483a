/*
 * Declares the lookup of the program's texts by number and names the numbers that code refers to,
 * so that text(txt::Success) gives "Success".
 */
#pragma once

#include <QString>

// Vessmark's numbered string table.
namespace vess {

// A number without a text gives a null string, not an error.
QString text(int id);
bool hasText(int id);
// The text with its "%s" replaced by the argument.
QString textf(int id, const QString &argument);

namespace txt {
// These values must equal the numbers of their rows in the array behind text(). Nothing ties the
// two together at compile time, so a wrong value would show another text or none.
inline constexpr int Title = 1000;
inline constexpr int NotApplicable = 5100;
inline constexpr int OverwritePrompt = 5201;
inline constexpr int OverwriteButton = 5202;
inline constexpr int AppendButton = 5203;
inline constexpr int CancelButton = 5204;
inline constexpr int DependentNotSelected = 5304;
inline constexpr int MasterNotSelected = 5305;
inline constexpr int NoLinkBack = 5306;
inline constexpr int WrongLinkFieldCount = 5307;
inline constexpr int WrongLinkFields = 5308;
inline constexpr int NoAliases = 5309;
// The following six numbers have no constants here, so the run has to stay consecutive.
inline constexpr int ColumnObject = 5700;  // to 5706
inline constexpr int Success = 5800;
inline constexpr int CreateTable = 5802;
inline constexpr int CreateForeignKey = 5803;
inline constexpr int CreateIndex = 5804;
inline constexpr int MoveData = 5805;
inline constexpr int ObjectTable = 5806;
inline constexpr int ObjectIndex = 5807;
inline constexpr int ObjectField = 5808;
inline constexpr int Expression = 5809;
inline constexpr int Normal = 5810;
inline constexpr int NameSeparator = 5811;
inline constexpr int DbaseFilter = 5812;
inline constexpr int ParadoxFilter = 5813;
inline constexpr int TextFilter = 5814;
inline constexpr int ReportTableName = 5815;
inline constexpr int ObjectLink = 5818;
inline constexpr int CreateLink = 5819;
inline constexpr int ObjectView = 5820;
inline constexpr int ViewNotCopied = 5821;
} // namespace txt

} // namespace vess

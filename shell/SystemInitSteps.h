#pragma once

class Database;
class QWidget;

// The system initialisation as the user meets it: the questions, the
// progress dialog, the one transaction, and a failure message that says
// nothing was changed.
namespace systeminit {

// Empties the tables after two questions; the menu shows the progress
// dialog, the maintenance frame does not.
void emptyAfterQuestions(Database &db, QWidget *opener, bool withProgress);
// Sets the flag tables after one question, with the progress dialog.
void markAfterQuestion(Database &db, QWidget *opener);

inline constexpr const char *failureText = "系统初始化失败，数据没有任何改动：";

} // namespace systeminit

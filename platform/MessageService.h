#pragma once

#include <QList>
#include <QString>

class DbError;
class QWidget;

// Every message box of the programs goes through here, so that tests can
// answer them without a screen.
namespace msgbox {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Kind { Info, Error, Question };

struct Shown {
    Kind kind;
    QString title;
    QString text;
    Icon icon;
    // Behind the box's details button: the driver's own text of a database
    // failure, which is not the user's language.
    QString detail = {};
};

// A box with one OK button.
void info(QWidget *parent, const QString &title, const QString &text, Icon icon = Icon::None);
// The application's standard error box: the program's title, an error icon.
void error(QWidget *parent, const QString &text);
// The same for a database failure: "数据库操作失败! " with its cause in plain
// words below it; the driver's own text behind the details button.
void error(QWidget *parent, const DbError &failure);
// The same under a text of the window's own.
void error(QWidget *parent, const QString &text, const DbError &failure);
QString databaseFailureText();
// A plain box under the program's title, without icon.
void plain(QWidget *parent, const QString &text);
// Yes/No; true on Yes.
bool question(QWidget *parent, const QString &title, const QString &text, Icon icon = Icon::Question);

// The title of the program, used by the standard and plain boxes.
void setApplicationTitle(const QString &title);
QString applicationTitle();

// Answers boxes instead of the user while it lives: records every box shown
// and answers questions from a queue (No when the queue is empty).
class ScriptedResponder
{
public:
    ScriptedResponder();
    ~ScriptedResponder();
    ScriptedResponder(const ScriptedResponder &) = delete;
    ScriptedResponder &operator=(const ScriptedResponder &) = delete;

    void answer(bool yes) { m_answers.append(yes); }
    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    bool sawText(const QString &text) const;
    void clear() { m_shown.clear(); }

    bool respond(const Shown &box);

private:
    QList<Shown> m_shown;
    QList<bool> m_answers;
    ScriptedResponder *m_previous;
};

} // namespace msgbox

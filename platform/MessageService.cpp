/*
 * Shows the program's message boxes or hands them to a scripted responder. Each public function
 * fills a Shown and passes it to show(), the one place that chooses between the two. The responder
 * and the program's title are globals shared by all callers, so the title must be set before the
 * boxes that use it. Responders nest: each remembers the one before it and puts it back when it
 * ends.
 */
#include "MessageService.h"

#include "FailureCause.h"
#include "WindowHold.h"

#include <QMessageBox>
#include <QPointer>
#include <QStringList>

namespace msgbox {
namespace {

ScriptedResponder *g_responder = nullptr;
QString g_title;

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// True only for Yes. The functions that show an OK box ignore the result.
bool show(QWidget *parent, const Shown &box)
{
    if (g_responder)
        return g_responder->respond(box);
    // The windows under the box wait for it; the box itself is on the heap,
    // so that whatever may still delete its parent cannot free it under its
    // own loop.
    const WindowHold hold(parent);
    // The pointer turns null if the parent deletes the box during exec(), and the delete below
    // then does nothing.
    QPointer<QMessageBox> mb = new QMessageBox(
        toQt(box.icon), box.title, box.text,
        box.kind == Kind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    // Enter answers Yes unless the user moves to No.
    if (box.kind == Kind::Question)
        mb->setDefaultButton(QMessageBox::Yes);
    if (!box.detail.isEmpty())
        mb->setDetailedText(box.detail);
    const int answer = mb->exec();
    delete mb.data();
    return answer == QMessageBox::Yes;
}

} // namespace

void info(QWidget *parent, const QString &title, const QString &text, Icon icon)
{
    show(parent, {Kind::Info, title, text, icon});
}

void error(QWidget *parent, const QString &text)
{
    show(parent, {Kind::Error, applicationTitle(), text, Icon::Critical});
}

void error(QWidget *parent, const DbError &failure)
{
    // A refusal already speaks the user's language; a driver's text does not.
    if (failure.cause() == DbCause::Refused)
        error(parent, failure.text());
    else
        error(parent, databaseFailureText(), failure);
}

void error(QWidget *parent, const QString &text, const DbError &failure)
{
    show(parent, {Kind::Error, applicationTitle(), withFailureCause(text, failure), Icon::Critical, failure.text()});
}

QString databaseFailureText()
{
    return QStringLiteral("数据库操作失败! ");
}

void plain(QWidget *parent, const QString &text)
{
    show(parent, {Kind::Info, applicationTitle(), text, Icon::None});
}

bool question(QWidget *parent, const QString &title, const QString &text, Icon icon)
{
    return show(parent, {Kind::Question, title, text, icon});
}

void setApplicationTitle(const QString &title)
{
    g_title = title;
}

QString applicationTitle()
{
    return g_title;
}

// m_previous takes the old responder before the body replaces it.
ScriptedResponder::ScriptedResponder()
    : m_previous(g_responder)
{
    g_responder = this;
}

ScriptedResponder::~ScriptedResponder()
{
    // Responders must end in the reverse order of their creation; otherwise this could bring back
    // one that is already gone.
    g_responder = m_previous;
}

QStringList ScriptedResponder::texts() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        list << s.text;
    return list;
}

bool ScriptedResponder::sawText(const QString &text) const
{
    return texts().contains(text);
}

bool ScriptedResponder::respond(const Shown &box)
{
    m_shown.append(box);
    if (box.kind != Kind::Question)
        return true;
    // Answers are used up in the order they were queued: after answer(true), the first question
    // gets Yes and the second No.
    return m_answers.isEmpty() ? false : m_answers.takeFirst();
}

} // namespace msgbox

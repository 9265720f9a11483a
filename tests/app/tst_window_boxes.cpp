#include "EntryOpener.h"
#include "Frm_main.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ProgramStart.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestWidgets.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

using testui::keyPress;
using testui::typeKeys;

namespace {

const QString kLeaveQuestion = QStringLiteral("你确认不保存记录吗？");

QPushButton *buttonNamed(QWidget *window, const QString &text)
{
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == text && b->isVisible())
            return b;
    }
    qWarning("no button %s", qPrintable(text));
    return nullptr;
}

// A number cell of the grid and what typed into it brings up the refusal
// box: a second decimal point, or a whole number past what the column holds
// where the window takes whole numbers only.
std::pair<int, QString> refusedTyping(const StringGrid &grid)
{
    using Filter = StringGrid::KeyFilter;
    for (Filter filter : {Filter::Decimal, Filter::SignedDecimal, Filter::Digits}) {
        for (int c = 1; c < grid.lines().colCount(); ++c) {
            if (grid.keyFilter(c) == filter && grid.isColumnEditable(c))
                return {c, filter == Filter::Digits ? QStringLiteral("99999999999") : QStringLiteral("1..")};
        }
    }
    return {-1, {}};
}

// Plays the user while real boxes and dialogs run: once the box or dialog the
// test waits for is up, the window is told to go (as a screen reader's
// press of 退出 does, modal or not); then that box or dialog is left, and the
// 退出 question is answered 是. Notes what came up, and whether the question
// came while the first one was still up.
class CloseWhileUp : public QObject
{
public:
    enum class Way { ExitButton, Close, DeleteLater };

    CloseWhileUp(QWidget *window, Way way)
        : m_window(window), m_way(way)
    {
        connect(&m_timer, &QTimer::timeout, this, &CloseWhileUp::step);
        m_timer.start(10);
    }

    QStringList seen;
    bool questionOverFirst = false;

private:
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && box->text() == kLeaveQuestion) {
            if (m_answered.contains(box))
                return;
            m_answered << box;
            seen << box->text();
            questionOverFirst = m_first && m_first->isVisible();
            box->button(QMessageBox::Yes)->click();
            return;
        }
        if (!m_first) {
            m_first = modal;
            seen << (box ? box->text() : QString::fromLatin1(modal->metaObject()->className()));
            // Later, from the loop of what is up: a timer does not fire
            // again inside its own slot, and the close may bring up boxes.
            QMetaObject::invokeMethod(this, &CloseWhileUp::goAway, Qt::QueuedConnection);
            return;
        }
        if (modal == m_first && m_told) {
            if (box)
                QTest::keyClick(box, Qt::Key_Return);
            else if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
    }

    void goAway()
    {
        m_told = true;
        if (!m_window)
            return;
        switch (m_way) {
        case Way::ExitButton:
            if (QPushButton *exit = buttonNamed(m_window, QStringLiteral("退出")))
                exit->click();
            break;
        case Way::Close: m_window->close(); break;
        case Way::DeleteLater: m_window->deleteLater(); break;
        }
    }

    QPointer<QWidget> m_window;
    Way m_way;
    QTimer m_timer;
    QPointer<QWidget> m_first;
    bool m_told = false;
    QList<QPointer<QMessageBox>> m_answered;
};

} // namespace

Q_DECLARE_METATYPE(CloseWhileUp::Way)

// A document window told to go while one of its boxes or dialogs runs (a
// screen reader's press reaches a window a modal box blocks) goes only once
// that box or dialog has ended: nothing the box runs on is deleted under it,
// and the window still asks before dropping the unsaved document.
class TestWindowBoxes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aWindowWaitsForItsRefusalBox_data() { ways(); }
    void aWindowWaitsForItsRefusalBox();
    void aWindowWaitsForItsLookup_data() { ways(); }
    void aWindowWaitsForItsLookup();

private:
    static void ways();
    QPointer<QWidget> openWindow(const QString &window);
    QPointer<QWidget> openNewDocument(const QString &window);
    static void checkGone(const QPointer<QWidget> &window, const CloseWhileUp &user, CloseWhileUp::Way way,
                          const QString &first);

    QTemporaryDir m_dir;
    std::unique_ptr<ProgramStart> m_start;
};

void TestWindowBoxes::initTestCase()
{
    testfiles::write(m_dir.filePath(QStringLiteral("aliases.ini")),
                     "[Pelodrin]\nDRIVER=SQLITE\nPATH=" + m_dir.filePath(QStringLiteral("p.db")).toUtf8() + "\n");
    {
        msgbox::ScriptedResponder startBoxes;
        m_start = std::make_unique<ProgramStart>(
            StartupPaths{m_dir.filePath(QStringLiteral("config.ini")), m_dir.filePath(QStringLiteral("aliases.ini"))});
        m_start->run();
        QVERIFY(startBoxes.shown().isEmpty());
    }
    CurrentRights = QStringLiteral("W");
}

void TestWindowBoxes::cleanupTestCase()
{
    m_start.reset();
}

void TestWindowBoxes::ways()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<CloseWhileUp::Way>("way");
    const char *windows[] = {"Tquote", "Tcontract", "Tsell", "Tstocknew", "Torder",
                             "Tinquire", "Tloan", "Tmovesell", "TInventorying"};
    const std::pair<const char *, CloseWhileUp::Way> ways[] = {{"退出", CloseWhileUp::Way::ExitButton},
                                                               {"close", CloseWhileUp::Way::Close},
                                                               {"deleteLater", CloseWhileUp::Way::DeleteLater}};
    for (const char *w : windows) {
        for (const auto &[name, way] : ways)
            QTest::addRow("%s, %s", w, name) << QString::fromLatin1(w) << way;
    }
}

QPointer<QWidget> TestWindowBoxes::openWindow(const QString &window)
{
    // Opened as the main window opens it: deleted on close.
    QPointer<QWidget> w = entries::openWindow(window, entries::OpenMode::Modeless, m_start->mainWindow());
    if (!w || !QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

QPointer<QWidget> TestWindowBoxes::openNewDocument(const QString &window)
{
    QPointer<QWidget> w = openWindow(window);
    if (!w)
        return nullptr;
    // Where 新增 opens the line dialog at once, it is left.
    QTimer leaveLineDialog;
    connect(&leaveLineDialog, &QTimer::timeout, &leaveLineDialog, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    leaveLineDialog.start(0);
    if (QPushButton *add = buttonNamed(w, QStringLiteral("新增")))
        add->click();
    return w;
}

void TestWindowBoxes::checkGone(const QPointer<QWidget> &window, const CloseWhileUp &user, CloseWhileUp::Way way,
                                const QString &first)
{
    QTRY_VERIFY(window.isNull());
    QStringList expected{first};
    if (way != CloseWhileUp::Way::DeleteLater)
        expected << kLeaveQuestion;
    QCOMPARE(user.seen, expected);
    QVERIFY(!user.questionOverFirst);
}

void TestWindowBoxes::aWindowWaitsForItsRefusalBox()
{
    QFETCH(QString, window);
    QFETCH(CloseWhileUp::Way, way);

    QPointer<QWidget> w = openNewDocument(window);
    QVERIFY(w);
    auto *grid = w->findChild<StringGrid *>(QStringLiteral("StringGrid1"));
    QVERIFY(grid);
    const auto [col, typed] = refusedTyping(*grid);
    QVERIFY(col > 0);
    grid->setFocus();
    grid->setCurrentCell(col, 1);
    keyPress(*grid, Qt::Key_F2);
    typeKeys(*grid, typed.chopped(1));
    typeKeys(*grid, typed.right(1));

    CloseWhileUp user(w, way);
    QTRY_VERIFY(!user.seen.isEmpty() || w.isNull());
    QVERIFY(!user.seen.isEmpty());
    QVERIFY2(user.seen.first().startsWith(QStringLiteral("输入的数据有误! \n原因：")), qPrintable(user.seen.first()));
    checkGone(w, user, way, user.seen.first());
}

void TestWindowBoxes::aWindowWaitsForItsLookup()
{
    QFETCH(QString, window);
    QFETCH(CloseWhileUp::Way, way);

    // The look-up of the line's model, run on the window's stack; where 新增
    // opens the line dialog at once (进货入库单), that dialog.
    const bool newOpensLineDialog = window == QLatin1String("Tstocknew");
    QPointer<QWidget> w = newOpensLineDialog ? openWindow(window) : openNewDocument(window);
    QVERIFY(w);
    auto *grid = w->findChild<StringGrid *>(QStringLiteral("StringGrid1"));
    QVERIFY(grid);
    CloseWhileUp user(w, way);
    if (newOpensLineDialog)
        QTimer::singleShot(0, buttonNamed(w, QStringLiteral("新增")), &QPushButton::click);
    else
        QTimer::singleShot(0, grid, [grid] { emit grid->pickRequested(grid->lines().keyColumn(), 1); });
    QTRY_VERIFY(!user.seen.isEmpty() || w.isNull());
    QVERIFY(!user.seen.isEmpty());
    checkGone(w, user, way, user.seen.first());
}

QTEST_MAIN(TestWindowBoxes)
#include "tst_window_boxes.moc"

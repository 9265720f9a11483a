/*
 * Tests user administration on two levels: UserAdministration directly, for staff numbers and
 * rights strings, and the Tcontroluser window through its buttons, fields and grid. A window case
 * seeds the user table, clicks a row or starts a new entry, fills the form, presses save or
 * delete, and then reads the row back with SQL rather than trusting the grid. A message responder
 * collects the boxes, and a modal script plays the delete dialog. Order matters in the window:
 * edit and delete act on the row clicked before, and save does something only after add or edit
 * has been pressed.
 */
#include "Frm_controlmodify.h"
#include "Frm_controluser.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "ShellFixture.h"
#include "TestDatabase.h"
#include "TestWidgets.h"
#include "UserAccounts.h"
#include "UserAdministration.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QHeaderView>
#include <QTest>

class TestControlUser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void staffNumberAfter_data();
    void staffNumberAfter();
    void addNumbersFromTheDatabase_data() { testdb::addEngineRows(); }
    void addNumbersFromTheDatabase();
    void rightsString_data();
    void rightsString();
    void addBuildsRightsFromPresetAndTicks_data() { testdb::addEngineRows(); }
    void addBuildsRightsFromPresetAndTicks();
    void addRefusesMissingInput();
    void editWithEmptyPasswordKeepsHash_data() { testdb::addEngineRows(); }
    void editWithEmptyPasswordKeepsHash();
    void editOrDeleteWithoutRowRefused_data() { testdb::addEngineRows(); }
    void editOrDeleteWithoutRowRefused();
    void deleteRemovesChosenUser_data() { testdb::addEngineRows(); }
    void deleteRemovesChosenUser();
    void numberFieldKeysNeverSetPassword();
    void usersGridShowsAllThreeColumns();
};

namespace {

// Owns one shown window for the length of a test and wraps the widget names, so the cases read as
// user actions.
struct UsersWindow {
    explicit UsersWindow(Database &db)
        : window(new Tcontroluser(db))
    {
        window->show();
    }
    // The QPointer turns null if the window is destroyed earlier, and deleting null does nothing,
    // so the window cannot be deleted twice.
    ~UsersWindow() { delete window.data(); }

    template<typename T> T *child(const char *name) { return testui::child<T>(window, name); }
    void press(const char *name) { testui::press(window, name); }
    void clickRow(int row) { testui::clickRow(child<QTableWidget>("DBGridEh1"), row); }
    // Looks the user up by the number in column 0, so a case does not depend on the order in which
    // the grid lists its rows.
    void clickUser(const QString &no)
    {
        auto *grid = child<QTableWidget>("DBGridEh1");
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->text() == no)
                return clickRow(row);
        // QFAIL returns from this helper alone: the test is marked as failed, but the calling case
        // runs on.
        QFAIL("user not in the grid");
    }
    QString gridText(int row, int column) { return child<QTableWidget>("DBGridEh1")->item(row, column)->text(); }
    // On a combo box that is not editable, setCurrentText ignores a text missing from the list, so
    // a misspelt kind leaves the old choice standing.
    void setKind(const QString &kind) { child<QComboBox>("bsSkinComboBox1")->setCurrentText(kind); }
    void fill(const QString &name, const QString &password)
    {
        child<QLineEdit>("bsSkinEdit2")->setText(name);
        child<QLineEdit>("bsSkinEdit3")->setText(password);
    }
    // Items are matched by the code kept under Qt::UserRole, not by their visible text. An unknown
    // code changes nothing and raises no failure.
    void tick(const QString &code, bool on = true)
    {
        auto *list = child<QListWidget>("CheckListBox1");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == code)
                list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    QPointer<Tcontroluser> window;
};

UserRow userRow(Database &db, const QString &no)
{
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT 姓名, 员工类别, 密码, 权限 FROM 权限信息表 WHERE 编号 = ?"),
                            QVariantList{no});
    // A missing user comes back as a default row, which is why a case can test for deletion by an
    // empty name.
    if (!q.next())
        return {};
    // Filled by position: number, name, kind, password, rights. The SELECT list has to keep the
    // same order after the number.
    return {no, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

int userCount(Database &db)
{
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM 权限信息表")).toInt();
}

} // namespace

void TestControlUser::staffNumberAfter_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty table") << QStringList{} << QStringLiteral("QV001");
    QTest::newRow("only the administrator") << QStringList{QStringLiteral("controller")} << QStringLiteral("QV001");
    QTest::newRow("QV009") << QStringList{QStringLiteral("QV009")} << QStringLiteral("QV010");
    // ZX900 has another prefix and does not count, so the highest number is 99 and the next one
    // 100. The list is unsorted, so the last entry, QV012, must not decide.
    QTest::newRow("QV099 among others")
        << QStringList{QStringLiteral("controller"), QStringLiteral("QV099"), QStringLiteral("ZX900"), QStringLiteral("QV012")}
        << QStringLiteral("QV100");
    QTest::newRow("QV100") << QStringList{QStringLiteral("QV099"), QStringLiteral("QV100")} << QStringLiteral("QV101");
    // The text order would put QV999 last and issue QV1000 twice.
    QTest::newRow("past QV999") << QStringList{QStringLiteral("QV1000"), QStringLiteral("QV999")} << QStringLiteral("QV1001");
    // Blanks around a number are ignored, so " QV005 " counts as 5. QVabc and QV hold no number
    // and qv800 has the wrong case, which leaves QV006 as the next.
    QTest::newRow("padded and odd ones")
        << QStringList{QStringLiteral(" QV005 "), QStringLiteral("QVabc"), QStringLiteral("QV"), QStringLiteral("qv800")}
        << QStringLiteral("QV006");
}

void TestControlUser::staffNumberAfter()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, next);
    QCOMPARE(UserAdministration::staffNumberAfter(numbers), next);
}

void TestControlUser::addNumbersFromTheDatabase()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    UserAdministration users(db);
    // With no users in the fresh schema the numbering starts at 1, padded to three digits.
    QCOMPARE(users.nextStaffNumber(), QStringLiteral("QV001"));

    insertUser(db, QStringLiteral("controller"), QStringLiteral("管理员"), QStringLiteral("x"));
    insertUser(db, QStringLiteral("ZX900"), QStringLiteral("外来"), QStringLiteral("x"));
    // The prefix is compared with case, so qv700 does not push the numbering to 701; QV099 below
    // is the one that counts.
    insertUser(db, QStringLiteral("qv700"), QStringLiteral("小写"), QStringLiteral("x"));
    insertUser(db, QStringLiteral("QV099"), QStringLiteral("甲"), QStringLiteral("x"));
    QCOMPARE(users.add(QStringLiteral("乙"), QStringLiteral("业务员"), QStringLiteral("pw"), QStringLiteral("BF")),
             QStringLiteral("QV100"));
    // The second add must see the row written by the first: QV100 is taken, so it gets QV101.
    QCOMPARE(users.add(QStringLiteral("丙"), QStringLiteral("业务员"), QStringLiteral("pw"), QStringLiteral("BF")),
             QStringLiteral("QV101"));
    const UserRow added = userRow(db, QStringLiteral("QV100"));
    QCOMPARE(added.name, QStringLiteral("乙"));
    // The password is stored as a hash, not as typed, and that hash has to accept the original
    // text.
    QVERIFY(passwordhash::isHashed(added.password));
    QVERIFY(passwordhash::verify(added.password, QStringLiteral("pw")));

    // Numbering goes on from the highest number and leaves gaps unfilled: after QV101 and QV999
    // the next is QV1000, not QV102.
    insertUser(db, QStringLiteral("QV999"), QStringLiteral("丁"), QStringLiteral("x"));
    QCOMPARE(users.add(QStringLiteral("戊"), QStringLiteral("其它"), QStringLiteral("pw"), QStringLiteral("ZK")),
             QStringLiteral("QV1000"));
    // As text, QV1000 sorts before QV999. A text maximum would offer QV1000 again, so the numbers
    // have to be compared as numbers.
    QCOMPARE(users.nextStaffNumber(), QStringLiteral("QV1001"));
}

void TestControlUser::rightsString_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("holdsCode");
    // Splits "N J H" into its three codes. Skipping empty parts keeps a doubled blank from
    // yielding an empty code.
    const auto list = [](const char *codes) { return QString::fromLatin1(codes).split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    QTest::newRow("salesman preset") << QStringLiteral("B") << list("N J H G F") << QStringLiteral("BFGHJN") << true;
    QTest::newRow("checklist order, not tick order") << QStringLiteral("A") << list("W E1 N4 E I8") << QStringLiteral("AEE1I8N4W") << true;
    // A preset without ticks gives its bare letter, and that letter alone must not count as a
    // right.
    QTest::newRow("letter alone") << QStringLiteral("Z") << QStringList{} << QStringLiteral("Z") << false;
    // Without a preset the ticks are dropped and the string is empty, so no rights string starts
    // without its letter.
    QTest::newRow("no preset adds nothing") << QString() << list("E F") << QString() << false;
    QTest::newRow("one-letter item") << QStringLiteral("B") << list("F") << QStringLiteral("BF") << true;
}

void TestControlUser::rightsString()
{
    QFETCH(QString, preset);
    QFETCH(QStringList, ticked);
    QFETCH(QString, rights);
    QFETCH(bool, holdsCode);
    // A QSet has no order, so the fixed order of the codes in the result has to come from
    // rightsString itself.
    const QString built = UserAdministration::rightsString(preset, QSet<QString>(ticked.begin(), ticked.end()));
    QCOMPARE(built, rights);
    QCOMPARE(UserAdministration::holdsAnyCode(built), holdsCode);
}

void TestControlUser::addBuildsRightsFromPresetAndTicks()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    msgbox::ScriptedResponder boxes;
    UsersWindow w(db);

    w.press("bsSkinButton3"); // 添加新用户
    QVERIFY(w.child<QGroupBox>("GroupBoxNew")->isVisible());
    // The grid is locked while a new user is entered.
    QVERIFY(!w.child<QTableWidget>("DBGridEh1")->isEnabled());
    // Ticked by hand before the kind is chosen, to show that the preset adds its ticks without
    // clearing this one.
    w.tick(QStringLiteral("W"));
    w.setKind(QStringLiteral("采购员")); // checks 采购员操作, which adds its ticks
    QVERIFY(w.child<QRadioButton>("RadioButton2")->isChecked());
    QVERIFY(w.child<QListWidget>("CheckListBox1")->isEnabled());
    // Both texts carry blanks on purpose: they are trimmed before saving, so the stored hash has
    // to match "secret" without them.
    w.fill(QStringLiteral("  赵六 "), QStringLiteral(" secret "));
    w.press("bsSkinButton7"); // 保存

    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("添加成功! ")});
    QCOMPARE(boxes.shown().first().title, QStringLiteral("系统信息"));
    const UserRow saved = userRow(db, QStringLiteral("QV001"));
    QCOMPARE(saved.name, QStringLiteral("赵六"));
    QCOMPARE(saved.kind, QStringLiteral("采购员"));
    // C is the preset's letter, F, G, I, J and N are its ticks, and W is the one set by hand.
    QCOMPARE(saved.rights, QStringLiteral("CFGIJNW"));
    QVERIFY(passwordhash::verify(saved.password, QStringLiteral("secret")));
    QCOMPARE(w.gridText(0, 0), QStringLiteral("QV001"));
    QCOMPARE(w.gridText(0, 1), QStringLiteral("赵六"));
    // Saving returns the window to idle and clears the number field and the preset, but not the
    // ticks, as the second user below shows.
    QCOMPARE(w.window->mode(), Tcontroluser::Mode::Idle);
    QVERIFY(w.child<QLineEdit>("bsSkinEdit1")->text().isEmpty());
    QVERIFY(w.window->checkedPreset().isEmpty());

    // The next user starts with the ticks left over; a preset only adds.
    boxes.clear();
    w.press("bsSkinButton3");
    w.child<QRadioButton>("RadioButton1")->click(); // 业务员操作
    w.fill(QStringLiteral("钱七"), QStringLiteral("pw"));
    w.press("bsSkinButton7");
    // F, G, I, J, N and W were left from the first user. The preset puts B in front and adds H to
    // them, which gives BFGHIJNW.
    QCOMPARE(userRow(db, QStringLiteral("QV002")).rights, QStringLiteral("BFGHIJNW"));
}

void TestControlUser::addRefusesMissingInput()
{
    // The refusal for missing rights is expected under the application title, so the title has to
    // be set to a known text first.
    msgbox::setApplicationTitle(QStringLiteral("Zelmora"));
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, shellCatalogue());
    msgbox::ScriptedResponder boxes;
    UsersWindow w(db);
    w.press("bsSkinButton3");

    w.setKind(QStringLiteral("其它")); // 自定义, ticks nothing
    // A password of three blanks counts as empty, so the first save stops at the required fields
    // and does not get as far as the rights.
    w.fill(QStringLiteral("孙八"), QStringLiteral("   "));
    w.press("bsSkinButton7");
    // Now the fields are complete, and the second save fails on the missing ticks alone.
    w.fill(QStringLiteral("孙八"), QStringLiteral("pw"));
    w.press("bsSkinButton7");
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("员工编号、员工姓名、员工密码都不能为空！"), QStringLiteral("请设置权限！")}));
    QCOMPARE(boxes.shown().last().title, QStringLiteral("Zelmora"));
    QCOMPARE(userCount(db), 0);
    QCOMPARE(w.window->mode(), Tcontroluser::Mode::Adding); // the input stays for correction
}

void TestControlUser::editWithEmptyPasswordKeepsHash()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    // Both users share one hash, so the comparisons further down show exactly whose password was
    // changed.
    const QString hash = passwordhash::hash(QStringLiteral("abc"));
    insertUser(db, QStringLiteral("QV001"), QStringLiteral("周九"), hash, QStringLiteral("ZE1K"), QStringLiteral("其它"));
    insertUser(db, QStringLiteral("controller"), QStringLiteral("管理员"), hash, QStringLiteral("AE2"), QStringLiteral("总经理"));
    msgbox::ScriptedResponder boxes;
    UsersWindow w(db);
    w.clickUser(QStringLiteral("QV001"));
    w.press("bsSkinButton4"); // 修改用户信息
    QCOMPARE(w.window->mode(), Tcontroluser::Mode::Editing);
    QCOMPARE(w.child<QLineEdit>("bsSkinEdit1")->text(), QStringLiteral("QV001"));
    // The stored hash is not put into the field. An empty field on saving means that the password
    // stays as it is.
    QVERIFY(w.child<QLineEdit>("bsSkinEdit3")->text().isEmpty());
    QCOMPARE(w.child<QComboBox>("bsSkinComboBox1")->currentText(), QStringLiteral("其它"));
    // E1 ticks 系统设置 too, as the rights test reads it.
    QCOMPARE(w.window->tickedCodes(), (QSet<QString>{QStringLiteral("E"), QStringLiteral("E1"), QStringLiteral("K")}));
    w.child<QLineEdit>("bsSkinEdit2")->setText(QStringLiteral("周九新"));
    w.clickUser(QStringLiteral("controller")); // a click meanwhile does not redirect the save
    w.press("bsSkinButton7");

    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("修改成功! ")});
    UserRow saved = userRow(db, QStringLiteral("QV001"));
    QCOMPARE(saved.password, hash);
    QCOMPARE(saved.name, QStringLiteral("周九新"));
    QCOMPARE(saved.kind, QStringLiteral("其它"));
    // The rights are rebuilt from the ticks: loading E1 ticked E as well, so ZE1K is written back
    // as ZEE1K.
    QCOMPARE(saved.rights, QStringLiteral("ZEE1K"));
    // The click on the grid during editing moved neither the edit nor the save to this row.
    QCOMPARE(userRow(db, QStringLiteral("controller")).name, QStringLiteral("管理员"));

    // The administrator row is edited like any other; a typed password is stored hashed.
    w.clickUser(QStringLiteral("controller"));
    w.press("bsSkinButton4");
    QVERIFY(w.child<QRadioButton>("RadioButton3")->isChecked()); // 总经理: 高级操作员
    // The typed password is trimmed like that of a new user; the hash below has to match "neu".
    w.child<QLineEdit>("bsSkinEdit3")->setText(QStringLiteral(" neu "));
    w.press("bsSkinButton7");
    saved = userRow(db, QStringLiteral("controller"));
    QVERIFY(saved.password != hash);
    QVERIFY(passwordhash::verify(saved.password, QStringLiteral("neu")));
    // Loading E2 ticks E too, so AE2 becomes AEE2 although no tick was touched.
    QCOMPARE(saved.rights, QStringLiteral("AEE2"));
    QCOMPARE(userRow(db, QStringLiteral("QV001")).password, hash);
}

void TestControlUser::editOrDeleteWithoutRowRefused()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    insertUser(db, QStringLiteral("QV001"), QStringLiteral("吴十"), QStringLiteral("pw"));
    msgbox::ScriptedResponder boxes;
    modal::Script dialogs; // no step: a dialog shown would be counted
    UsersWindow w(db);

    w.press("bsSkinButton4");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("请先在列表中选择要修改的用户! ")});
    QCOMPARE(w.window->mode(), Tcontroluser::Mode::Idle);
    QVERIFY(!w.child<QGroupBox>("GroupBoxNew")->isVisible());
    w.press("bsSkinButton7"); // 保存 of an idle window writes nothing
    w.press("bsSkinButton5");
    QCOMPARE(boxes.texts().last(), QStringLiteral("请先在列表中选择要删除的用户! "));
    // Two boxes, one for edit and one for delete; the save pressed between them was silent.
    QCOMPARE(boxes.shown().size(), 2);
    QCOMPARE(dialogs.unexpected(), 0);
    QCOMPARE(userRow(db, QStringLiteral("QV001")).name, QStringLiteral("吴十"));
    QCOMPARE(userRow(db, QStringLiteral("QV001")).password, QStringLiteral("pw"));
    QCOMPARE(userCount(db), 1);

    // A user deleted at another workstation after the click: no success is reported.
    w.clickRow(0);
    // Editing starts while the row still exists, and the row is deleted behind the window's back
    // afterwards. The save has to notice that it changed no row, and must not insert the user
    // again.
    w.press("bsSkinButton4");
    sql::exec(db, QStringLiteral("DELETE FROM 权限信息表"));
    boxes.clear();
    w.press("bsSkinButton7");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("该用户已不存在，修改没有保存! ")});
    QCOMPARE(userCount(db), 0);
}

void TestControlUser::deleteRemovesChosenUser()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    insertUser(db, QStringLiteral("QV001"), QStringLiteral("郑一"), QStringLiteral("pw"));
    insertUser(db, QStringLiteral("QV002"), QStringLiteral("王二"), QStringLiteral("pw"));
    msgbox::ScriptedResponder boxes;
    modal::Script dialogs;
    QStringList shownFields;
    // One step for each of the two delete presses below, used in this order: the first looks at
    // the fields and leaves, the second confirms.
    dialogs.then([&](QDialog &d) {
        for (const char *name : {"bsSkinEdit1", "bsSkinEdit2", "bsSkinEdit3", "bsSkinEdit4"})
            shownFields << testui::text(&d, name);
        testui::press(&d, "bsSkinButton2"); // 退出
        return int(QDialog::Rejected);
    });
    dialogs.then([](QDialog &d) {
        testui::press(&d, "bsSkinButton1"); // 删除
        // Same return value as in the first step, so what deletes the user is the button inside
        // the dialog and not the dialog's result.
        return int(QDialog::Rejected);
    });
    UsersWindow w(db);

    w.clickUser(QStringLiteral("QV002"));
    w.press("bsSkinButton5");
    QCOMPARE(shownFields, (QStringList{QStringLiteral("QV002"), QStringLiteral("王二"), QStringLiteral("业务员"), QString()}));
    QCOMPARE(userCount(db), 2);
    // Pressed without a new click: leaving the dialog with 退出 keeps the chosen user.
    w.press("bsSkinButton5");
    QCOMPARE(dialogs.pending(), 0);
    // Success is not announced by a message; the shorter grid is the sign of it.
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(userCount(db), 1);
    QVERIFY(userRow(db, QStringLiteral("QV002")).name.isEmpty());
    QCOMPARE(w.child<QTableWidget>("DBGridEh1")->rowCount(), 1);

    // The deleted user is no longer the chosen one.
    QVERIFY(w.window->rememberedRow().no.isEmpty());
    w.press("bsSkinButton4");
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("请先在列表中选择要修改的用户! ")});
}

void TestControlUser::numberFieldKeysNeverSetPassword()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, shellCatalogue());
    insertUser(scratch.db(), QStringLiteral("QV001"), QStringLiteral("冯二"), QStringLiteral("pw"));
    msgbox::ScriptedResponder boxes;
    UsersWindow w(scratch.db());
    w.clickRow(0);
    w.press("bsSkinButton4");
    auto *number = w.child<QLineEdit>("bsSkinEdit1");
    auto *name = w.child<QLineEdit>("bsSkinEdit2");
    auto *password = w.child<QLineEdit>("bsSkinEdit3");

    // Keys typed in the number field must change neither the number nor the password field.
    QTest::keyClick(number, Qt::Key_A);
    QTest::keyClick(number, Qt::Key_Space);
    QVERIFY(password->text().isEmpty());
    QCOMPARE(number->text(), QStringLiteral("QV001"));

    // Enter walks from number to name to password. The window's own focusWidget() is asked, which
    // works even if the window is not the active one.
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(w.window->focusWidget(), name);
    QCOMPARE(name->selectedText(), QStringLiteral("冯二")); // typing replaces the name
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(w.window->focusWidget(), password);
    QVERIFY(password->text().isEmpty());
}


void TestControlUser::usersGridShowsAllThreeColumns()
{
    TESTDB_OPEN_SQLITE_SCHEMA(scratch, shellCatalogue());
    // The numbers are padded to four digits, QV0001 to QV0020.
    for (int i = 1; i <= 20; ++i) // enough rows for the vertical scroll bar
        insertUser(db, QStringLiteral("QV%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("业务员%1").arg(i),
                   QStringLiteral("x"), QStringLiteral("B"), QStringLiteral("高级操作员"));
    UsersWindow w(db);
    auto *grid = w.child<QTableWidget>("DBGridEh1");
    QHeaderView *header = grid->horizontalHeader();
    // A section at least as wide as its size hint shows its heading uncut; a failure names the
    // heading.
    for (int column = 0; column < 3; ++column)
        QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                 qPrintable(grid->horizontalHeaderItem(column)->text()));
    // The viewport leaves out the vertical scroll bar, so fitting into it means that no column is
    // pushed out of sight. The check is repeated for a while because the sizes are not final right
    // after show().
    QTRY_VERIFY2(header->length() <= grid->viewport()->width(), // once the layout has settled
             qPrintable(QStringLiteral("%1 > %2").arg(header->length()).arg(grid->viewport()->width())));
}

QTEST_MAIN(TestControlUser)
#include "tst_controluser.moc"

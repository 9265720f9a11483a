// The automation server: which dispatch class wraps what, the walk from a
// form to its controls and properties, the script line of a click, and the
// same walk by an outside client over a private D-Bus.
#include "automation/AutomationClassMap.h"
#include "automation/AutomationDispatch.h"
#include "automation/AutomationService.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vess;

class StyleHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Styles styles READ styles CONSTANT)
    Q_PROPERTY(Weight weight READ weight CONSTANT)
public:
    enum Style { Bold = 1, Italic = 2, Underline = 4 };
    Q_DECLARE_FLAGS(Styles, Style)
    Q_FLAG(Styles)
    enum Weight { Light, Heavy };
    Q_ENUM(Weight)

    using QObject::QObject;
    Styles styles() const { return m_styles; }
    Weight weight() const { return Heavy; }
    Styles m_styles;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(StyleHolder::Styles)

namespace {

// A small form: a named and an unnamed button, a grid, tabs, a list, a
// password field and an object with a set property.
struct Form
{
    QWidget form;
    QPushButton *ok;
    QPushButton *unnamed;
    QTableWidget *grid;
    QTabWidget *tabs;
    QListWidget *list;
    QLineEdit *password;
    StyleHolder *styles;

    Form()
    {
        form.setObjectName(QStringLiteral("Form1"));
        form.setWindowTitle(QStringLiteral("Vessmark"));
        form.resize(600, 400);
        ok = new QPushButton(QStringLiteral("&OK"), &form);
        ok->setObjectName(QStringLiteral("OKBtn"));
        ok->setGeometry(10, 10, 80, 25);
        ok->setEnabled(false);
        unnamed = new QPushButton(QStringLiteral("Go"), &form);
        unnamed->setGeometry(100, 10, 80, 25);
        grid = new QTableWidget(6, 3, &form);
        grid->setObjectName(QStringLiteral("Grid1"));
        grid->setGeometry(10, 50, 300, 200);
        grid->setItem(5, 2, new QTableWidgetItem(QStringLiteral("6205-2RS")));
        grid->setCurrentCell(5, 2);
        tabs = new QTabWidget(&form);
        tabs->setObjectName(QStringLiteral("Tabs1"));
        tabs->setGeometry(320, 50, 250, 200);
        tabs->addTab(new QWidget, QStringLiteral("Fields"));
        tabs->addTab(new QWidget, QStringLiteral("O'Brien"));
        tabs->setCurrentIndex(1);
        list = new QListWidget(&form);
        list->setObjectName(QStringLiteral("List1"));
        list->setGeometry(10, 260, 200, 100);
        list->addItems({QStringLiteral("first"), QStringLiteral("second")});
        password = new QLineEdit(&form);
        password->setObjectName(QStringLiteral("PasswordEdit"));
        password->setEchoMode(QLineEdit::Password);
        password->setText(QStringLiteral("secret"));
        password->setGeometry(220, 260, 100, 25);
        styles = new StyleHolder(&form);
        styles->setObjectName(QStringLiteral("Styles1"));
    }
};

DispatchPtr wrap(QObject *object)
{
    return TClassMap::instance().wrap(object);
}

DispatchCode failureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const DispatchError &e) {
        return e.code;
    }
    return static_cast<DispatchCode>(-1); // matches no code: the call did not fail
}

} // namespace

class TestVessmarkAutomation : public QObject
{
    Q_OBJECT
private slots:
    void classMapKeepsClassesBeforeTheirAncestors();
    void classMapPicksTheMostSpecificDispatch();
    void walksFromFormToControlsAndProperties();
    void readsSetsEnumsAndPathsOfProperties();
    void clickCodeNamesTheControlOrItsItem_data();
    void clickCodeNamesTheControlOrItsItem();
    void refusesWritesSecretsAndBadArguments();
    void outsideClientWalksTheProgramOverAPrivateBus();
};

void TestVessmarkAutomation::classMapKeepsClassesBeforeTheirAncestors()
{
    const auto entries = TClassMap::instance().entries();
    QVERIFY(entries.size() >= 9);
    for (qsizetype i = 0; i < entries.size(); ++i)
        for (qsizetype j = i + 1; j < entries.size(); ++j)
            QVERIFY2(!entries[j].qtClass->inherits(entries[i].qtClass),
                     qPrintable(QStringLiteral("%1 comes after its ancestor %2")
                                    .arg(entries[j].qtClass->className(), entries[i].qtClass->className())));

    // Ancestor first, then descendants: each new class goes before its ancestor.
    TClassMap map;
    auto make = [](QObject *o) -> DispatchPtr { return std::make_unique<TIComponentDispatch>(o); };
    map.add(&QObject::staticMetaObject, QStringLiteral("a"), make);
    map.add(&QWidget::staticMetaObject, QStringLiteral("b"), make);
    map.add(&QTableView::staticMetaObject, QStringLiteral("c"), make);
    map.add(&QTimer::staticMetaObject, QStringLiteral("d"), make);
    QStringList order;
    for (const auto &e : map.entries())
        order << e.dispatchClass;
    QCOMPARE(order, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("a")}));

    try {
        map.add(&QWidget::staticMetaObject, QStringLiteral("again"), make);
        QFAIL("a second registration of QWidget was taken");
    } catch (const DispatchError &e) {
        QCOMPARE(e.message, QStringLiteral("Automation enabler for class QWidget is already registered"));
    }
    QCOMPARE(map.entries().size(), 4);
}

void TestVessmarkAutomation::classMapPicksTheMostSpecificDispatch()
{
    Form f;
    QTableView view;
    QTimer timer;
    const QList<std::pair<QObject *, QString>> cases = {
        {f.grid, QStringLiteral("TIStringGridDispatch")},
        {&view, QStringLiteral("TICustomGridDispatch")},
        {f.tabs, QStringLiteral("TICustomTabControlDispatch")},
        {f.list, QStringLiteral("TICustomListboxDispatch")},
        {f.ok, QStringLiteral("TIWinControlDispatch")},
        {&timer, QStringLiteral("TIComponentDispatch")},
        {qApp, QStringLiteral("TIApplicationDispatch")},
    };
    for (const auto &[object, dispatch] : cases)
        QCOMPARE(wrap(object)->dispatchClassName(), dispatch);
    QVERIFY(!wrap(nullptr));
}

void TestVessmarkAutomation::walksFromFormToControlsAndProperties()
{
    Form f;
    TIApplicationDispatch::setMainForm(&f.form);
    DispatchPtr app = wrap(qApp);
    DispatchPtr form = dispatchOf(app->call(QStringLiteral("MainForm")));
    QVERIFY(form);
    QCOMPARE(form->ClassName(), QStringLiteral("QWidget"));
    QCOMPARE(form->call(QStringLiteral("ComponentCount")).toInt(), int(f.form.children().size()));

    // Every component leads back to the form as its owner and parent.
    for (int i = 0; i < f.form.children().size(); ++i) {
        DispatchPtr c = dispatchOf(form->call(QStringLiteral("Components"), {i}));
        QCOMPARE(c->object(), f.form.children()[i]);
        QCOMPARE(c->call(QStringLiteral("ComponentIndex")).toInt(), i);
        QCOMPARE(dispatchOf(c->call(QStringLiteral("Owner")))->object(), &f.form);
    }
    DispatchPtr ok = dispatchOf(form->call(QStringLiteral("FindComponent"), {QStringLiteral("OKBtn")}));
    QCOMPARE(ok->object(), f.ok);
    QCOMPARE(dispatchOf(ok->call(QStringLiteral("Parent")))->object(), &f.form);
    QCOMPARE(ok->call(QStringLiteral("Enabled")).toBool(), false);
    QCOMPARE(ok->call(QStringLiteral("Text")).toString(), QStringLiteral("&OK"));
    QVERIFY(ok->InheritsFrom(QStringLiteral("qabstractbutton")));
    QVERIFY(!ok->InheritsFrom(QStringLiteral("QLineEdit")));
    // An owned component is a name of its owner as well.
    QCOMPARE(form->call(QStringLiteral("okbtn")).value<DispatchRef>().object, f.ok);

    // Controls are the child widgets; a disabled one is found by position.
    const int controls = form->call(QStringLiteral("ControlCount")).toInt();
    QCOMPARE(controls, 6);
    QCOMPARE(dispatchOf(form->call(QStringLiteral("ControlAtPos"), {20, 20}))->object(), f.ok);
    QVERIFY(!form->call(QStringLiteral("ControlAtPos"), {590, 390}).isValid());

    DispatchPtr grid = dispatchOf(form->call(QStringLiteral("Grid1")));
    QCOMPARE(grid->call(QStringLiteral("Cells"), {2, 5}).toString(), QStringLiteral("6205-2RS"));
    QCOMPARE(grid->call(QStringLiteral("Cells"), {0, 0}).toString(), QString());
    QCOMPARE(grid->call(QStringLiteral("RowCount")).toInt(), 6);
    QCOMPARE(grid->call(QStringLiteral("Row")).toInt(), 5);
    QCOMPARE(grid->call(QStringLiteral("Col")).toInt(), 2);
    QVERIFY(grid->call(QStringLiteral("CellRect"), {0, 0}).toString().count(QLatin1Char(',')) == 3);
    DispatchPtr tabs = dispatchOf(form->call(QStringLiteral("Tabs1")));
    QCOMPARE(tabs->call(QStringLiteral("Tabs")).toStringList(),
             (QStringList{QStringLiteral("Fields"), QStringLiteral("O'Brien")}));
    QCOMPARE(tabs->call(QStringLiteral("ItemRect"), {7}).toString(), QString());

    // The listing holds the properties and the members, arguments unasked.
    QStringList names;
    bool clickListed = false;
    for (const QVariant &row : ok->GetProperties()) {
        const QVariantList r = row.toList();
        names << r[0].toString();
        if (r[0] == QStringLiteral("GetClickCode"))
            clickListed = r[1] == QStringLiteral("(Arguments)") && r[2].toInt() == -1;
    }
    QVERIFY(names.contains(QStringLiteral("text")));
    QVERIFY(names.contains(QStringLiteral("ComponentCount")));
    QVERIFY(clickListed);

    // Members that find nothing say which way they failed.
    QCOMPARE(failureOf([&] { form->call(QStringLiteral("FindComponent"), {QStringLiteral("Nope")}); }),
             DispatchCode::UnknownName);
    QCOMPARE(failureOf([&] { form->call(QStringLiteral("Components"), {99}); }), DispatchCode::BadIndex);
    QCOMPARE(failureOf([&] { form->call(QStringLiteral("Controls"), {-1}); }), DispatchCode::BadIndex);
    QCOMPARE(failureOf([&] { grid->call(QStringLiteral("Cells"), {3, 0}); }), DispatchCode::BadIndex);
    QCOMPARE(failureOf([&] { app->call(QStringLiteral("GetDispFromHandle"), {12345}); }),
             DispatchCode::ParamNotFound);
    QCOMPARE(failureOf([&] { form->call(QStringLiteral("NoSuchThing")); }), DispatchCode::UnknownName);
}

void TestVessmarkAutomation::readsSetsEnumsAndPathsOfProperties()
{
    Form f;
    DispatchPtr form = wrap(&f.form);
    struct Case
    {
        StyleHolder::Styles styles;
        QString text;
    };
    for (const Case &c : {Case{StyleHolder::Bold | StyleHolder::Italic, QStringLiteral("[Bold,Italic]")},
                          Case{{}, QStringLiteral("[]")},
                          Case{StyleHolder::Underline, QStringLiteral("[Underline]")}}) {
        f.styles->m_styles = c.styles;
        QCOMPARE(form->GetProperty(QStringLiteral("Styles1.styles")).toString(), c.text);
    }
    QCOMPARE(form->GetProperty(QStringLiteral("Styles1.weight")).toString(), QStringLiteral("Heavy"));
    QCOMPARE(form->GetProperty(QStringLiteral("windowTitle")).toString(), QStringLiteral("Vessmark"));
    QCOMPARE(form->GetProperty(QStringLiteral("OKBtn.text")).toString(), QStringLiteral("&OK"));
    QCOMPARE(form->GetObject(QStringLiteral("Grid1")).value<DispatchRef>().object, f.grid);
    QCOMPARE(failureOf([&] { form->GetProperty(QStringLiteral("windowTitle.X")); }), DispatchCode::MemberNotFound);
    QCOMPARE(failureOf([&] { form->GetProperty(QStringLiteral("OKBtn.nothing")); }), DispatchCode::UnknownName);
    // A property of a type a client cannot receive is not a name at all.
    QCOMPARE(failureOf([&] { form->GetProperty(QStringLiteral("font")); }), DispatchCode::UnknownName);
}

void TestVessmarkAutomation::clickCodeNamesTheControlOrItsItem_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("listRow");
    QTest::addColumn<QString>("script");
    QTest::newRow("named button") << "OKBtn" << 0 << -1 << "Click('OKBtn', mbLeft);";
    QTest::newRow("unnamed button") << "" << 1 << -1 << "Click(GetComponent('Form1').Components[1], mbRight);";
    QTest::newRow("grid current cell") << "Grid1" << 0 << -1 << "CellClick('Grid1', 5, 2);";
    QTest::newRow("tab with a quote") << "Tabs1" << 0 << -1 << "ItemClick('Tabs1', 'O''Brien');";
    QTest::newRow("list without item") << "List1" << 2 << -1 << "Click('List1', mbMiddle);";
    QTest::newRow("list item") << "List1" << 0 << 1 << "ItemClick('List1', 'second');";
}

void TestVessmarkAutomation::clickCodeNamesTheControlOrItsItem()
{
    QFETCH(QString, control);
    QFETCH(int, button);
    QFETCH(int, listRow);
    QFETCH(QString, script);
    Form f;
    f.list->setCurrentRow(listRow);
    QObject *target = control.isEmpty() ? f.unnamed : f.form.findChild<QObject *>(control);
    DispatchPtr d = wrap(target);
    QCOMPARE(d->call(QStringLiteral("GetClickCode"), {button, 0}).toString(), script);
    QCOMPARE(failureOf([&] { d->call(QStringLiteral("GetClickCode"), {3, 0}); }), DispatchCode::BadIndex);
}

void TestVessmarkAutomation::refusesWritesSecretsAndBadArguments()
{
    Form f;
    DispatchPtr form = wrap(&f.form);
    DispatchPtr password = wrap(f.password);
    // No client reads a password, by any road.
    QCOMPARE(failureOf([&] { password->call(QStringLiteral("Text")); }), DispatchCode::Refused);
    QCOMPARE(failureOf([&] { form->GetProperty(QStringLiteral("PasswordEdit.text")); }), DispatchCode::Refused);
    QCOMPARE(failureOf([&] { password->GetProperty(QStringLiteral("displayText")); }), DispatchCode::Refused);
    for (const QVariant &row : password->GetProperties())
        QVERIFY(!row.toList().contains(QStringLiteral("secret")));

    // Nothing is written, not even a harmless title.
    const int title = form->GetIDsOfNames(QStringLiteral("windowTitle"));
    QCOMPARE(failureOf([&] { form->Invoke(title, InvokeKind::Put, {QStringLiteral("X")}); }), DispatchCode::Refused);
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Vessmark"));

    DispatchPtr ok = wrap(f.ok);
    QCOMPARE(failureOf([&] { ok->call(QStringLiteral("GetClickCode"), {0}); }), DispatchCode::BadParamCount);
    QCOMPARE(failureOf([&] { ok->call(QStringLiteral("GetClickCode"), {QStringLiteral("left"), 0}); }),
             DispatchCode::TypeMismatch);
    QCOMPARE(failureOf([&] { ok->Invoke(300, InvokeKind::Method); }), DispatchCode::MemberNotFound);

    // A dispatch outliving its object fails instead of touching freed memory.
    delete f.unnamed;
    DispatchPtr gone = wrap(f.ok);
    delete f.ok;
    QCOMPARE(failureOf([&] { gone->ClassName(); }), DispatchCode::Exception);
}

void TestVessmarkAutomation::outsideClientWalksTheProgramOverAPrivateBus()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    QVERIFY(bus.waitForStarted());
    QTRY_VERIFY(bus.canReadLine());
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    auto stopBus = qScopeGuard([&] {
        QDBusConnection::disconnectFromBus(QStringLiteral("vauto-server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("vauto-client"));
        bus.terminate();
        bus.waitForFinished();
    });

    Form f;
    AutomationService service;
    QDBusConnection server = QDBusConnection::connectToBus(address, QStringLiteral("vauto-server"));
    QVERIFY(server.isConnected());
    QVERIFY2(service.start(server, &f.form), qPrintable(service.lastError()));
    QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("vauto-client"));
    QVERIFY(client.isConnected());

    // The server answers on this thread's event loop, so the client waits by it.
    auto call = [&](const QString &path, const QString &method, const QVariantList &args) {
        QDBusMessage m = QDBusMessage::createMethodCall(QString::fromLatin1(AutomationService::ServiceName), path,
                                                        QString::fromLatin1(AutomationService::Interface), method);
        m.setArguments(args);
        QDBusPendingCall pending = client.asyncCall(m);
        [&] { QTRY_VERIFY(pending.isFinished()); }();
        return pending.reply();
    };
    auto value = [](const QDBusMessage &reply) { return reply.arguments().value(0).value<QDBusVariant>().variant(); };
    auto pathIn = [&](const QDBusMessage &reply) { return value(reply).value<QDBusObjectPath>().path(); };

    const QString app = QString::fromLatin1(AutomationService::ApplicationPath);
    const QString form = pathIn(call(app, QStringLiteral("Call"), {QStringLiteral("MainForm"), QVariantList{}}));
    QVERIFY(form.startsWith(QStringLiteral("/Murvex/Object/")));
    QCOMPARE(value(call(form, QStringLiteral("Call"), {QStringLiteral("ClassName"), QVariantList{}})).toString(),
             QStringLiteral("QWidget"));
    const QString ok =
        pathIn(call(form, QStringLiteral("Call"), {QStringLiteral("FindComponent"), QVariantList{QStringLiteral("OKBtn")}}));
    QCOMPARE(pathIn(call(form, QStringLiteral("Call"), {QStringLiteral("OKBtn"), QVariantList{}})), ok);
    QCOMPARE(value(call(ok, QStringLiteral("Call"), {QStringLiteral("GetClickCode"), QVariantList{0, 0}})).toString(),
             QStringLiteral("Click('OKBtn', mbLeft);"));
    const QDBusMessage id = call(ok, QStringLiteral("GetIDsOfNames"), {QStringLiteral("text")});
    QCOMPARE(value(call(ok, QStringLiteral("Invoke"), {id.arguments().value(0), QStringLiteral("get"), QVariantList{}}))
                 .toString(),
             QStringLiteral("&OK"));
    const QVariantList rows =
        qdbus_cast<QVariantList>(value(call(ok, QStringLiteral("Call"), {QStringLiteral("GetProperties"), QVariantList{}})));
    QVERIFY(rows.size() > 10);

    struct Refusal
    {
        QString path, method;
        QVariantList args;
        QString error;
    };
    const QList<Refusal> refusals = {
        {form, "Call", {QStringLiteral("FindComponent"), QVariantList{QStringLiteral("Nope")}}, "Murvex.Error.UnknownName"},
        {ok, "Invoke", {id.arguments().value(0), QStringLiteral("put"), QVariantList{QStringLiteral("X")}},
         "Murvex.Error.Refused"},
        {form, "Call", {QStringLiteral("PasswordEdit.text"), QVariantList{}}, "Murvex.Error.UnknownName"},
        {form, "Call", {QStringLiteral("GetProperty"), QVariantList{QStringLiteral("PasswordEdit.text")}},
         "Murvex.Error.Refused"},
        {QStringLiteral("/Murvex/Object/999999"), "Call", {QStringLiteral("ClassName"), QVariantList{}},
         "Murvex.Error.UnknownObject"},
    };
    for (const Refusal &r : refusals) {
        const QDBusMessage reply = call(r.path, r.method, r.args);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), r.error);
    }
    QCOMPARE(f.ok->text(), QStringLiteral("&OK"));

    // A deleted object's path answers that it is gone.
    delete f.ok;
    QCOMPARE(call(ok, QStringLiteral("Call"), {QStringLiteral("ClassName"), QVariantList{}}).errorName(),
             QStringLiteral("Murvex.Error.UnknownObject"));
}

QTEST_MAIN(TestVessmarkAutomation)
#include "tst_vessmark_automation.moc"

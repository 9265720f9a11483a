/*
 * Checks the about box and the upgrade window without starting a browser or mail program. init()
 * routes four URL schemes to a catcher object, so clicked links land in its list in click order,
 * and cleanup() takes the handlers out again. Both windows get their texts and links from a
 * SupplierContact. The tests find buttons and the timer by object name, so those names must stay.
 */
#include "Frm_about.h"
#include "Frm_sofeupdate.h"
#include "IniFile.h"
#include "SupplierContact.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this by the name given in init(), so it must stay a slot taking one
    // QUrl.
    void open(const QUrl &url) { urls << url; }
};

class TestAbout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void aboutBoxClosesItselfOnTheFourthTick();
    void linksOpenPageAndMail();
    void settingsOrOurOwnValues();
    void unsafeAddressesOpenNothing_data();
    void unsafeAddressesOpenNothing();

private:
    UrlCatcher m_catcher;
};

void TestAbout::init()
{
    m_catcher.urls.clear();
    // "file" is caught too, so a program path opened by mistake shows up in the list instead of
    // being started.
    for (const char *scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_catcher, "open");
}

// The handlers are global to the process and point at m_catcher, so they must not outlive it.
void TestAbout::cleanup()
{
    for (const char *scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void TestAbout::aboutBoxClosesItselfOnTheFourthTick()
{
    Tabout box(SupplierContact::fromConfig(IniFile{}), nullptr);
    box.show();
    QCOMPARE(box.windowTitle(), u"关于我们"_s);
    QCOMPARE(box.size(), QSize(283, 220));
    QCOMPARE(box.countdown(), 3);
    auto *timer = box.findChild<QTimer *>(u"Timer1"_s);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // Calling the tick directly saves waiting for real seconds. From a count of 3, three ticks
    // leave the box open; the fourth hides it and stops the timer.
    for (int tick = 1; tick <= 3; ++tick) {
        box.Timer1Timer();
        QVERIFY(box.isVisible());
    }
    box.Timer1Timer();
    QVERIFY(!box.isVisible());
    QVERIFY(!timer->isActive());
}

void TestAbout::linksOpenPageAndMail()
{
    const SupplierContact supplier = SupplierContact::fromConfig(
        IniFile::parse(u"[ini]\nSUPPLIER WEB=https://bearings.example/upgrade\nSUPPLIER MAIL=help@bearings.example\n"_s));
    Tabout box(supplier, nullptr);
    // Label5 is the page here, but Label3 in the upgrade window; Label4 is the mail in both. The
    // indexes below rely on the order page, mail, page, mail.
    box.findChild<QPushButton *>(u"Label5"_s)->click();
    box.findChild<QPushButton *>(u"Label4"_s)->click();
    Tsofeupdate update(supplier, nullptr);
    QCOMPARE(update.windowTitle(), u"Zelmora通用轴承管理软件升级"_s);
    update.findChild<QPushButton *>(u"Label3"_s)->click();
    update.findChild<QPushButton *>(u"Label4"_s)->click();

    QCOMPARE(m_catcher.urls.size(), 4);
    QCOMPARE(m_catcher.urls[0], QUrl(u"https://bearings.example/upgrade"_s));
    QCOMPARE(m_catcher.urls[2], m_catcher.urls[0]);
    const QUrl mail = m_catcher.urls[1];
    QCOMPARE(m_catcher.urls[3], mail);
    QCOMPARE(mail.scheme(), u"mailto"_s);
    QCOMPARE(mail.path(), u"help@bearings.example"_s);
    QCOMPARE(QUrlQuery(mail).queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"关于\"Zelmora通用轴承管理软件\""_s);
}

void TestAbout::settingsOrOurOwnValues()
{
    const SupplierContact standard = SupplierContact::fromConfig(IniFile{});
    for (const QString &v : {standard.name, standard.web, standard.mail, standard.telephone, standard.fax, standard.slogan})
        QVERIFY(!v.isEmpty());
    QVERIFY(!standard.webUrl().isEmpty() && !standard.mailUrl().isEmpty());

    const SupplierContact set = SupplierContact::fromConfig(IniFile::parse(
        u"[ini]\nSUPPLIER NAME=东方轴承软件\nSUPPLIER TELEPHONE=010-1234\nSUPPLIER FAX=010-5678\nSUPPLIER SLOGAN=好\n"_s));
    Tsofeupdate update(set, nullptr);
    QStringList texts;
    for (QLabel *l : update.findChildren<QLabel *>())
        texts << l->text();
    // The name may be just part of a label, hence the search in the joined texts; telephone and
    // fax must fill one label exactly.
    QVERIFY2(texts.join(u'|').contains(u"东方轴承软件"_s), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(u"电话：010-1234    传真：010-5678"_s));
    QVERIFY(texts.contains(u"好"_s));
    QCOMPARE(set.web, standard.web); // unset keys keep our own
}

void TestAbout::unsafeAddressesOpenNothing_data()
{
    QTest::addColumn<QString>("web");
    QTest::addColumn<QString>("mail");
    // A ? or & in the mail address would add fields such as cc or body to the mailto link.
    QTest::newRow("a program") << u"file:///usr/bin/xterm"_s << u"a@b.example?cc=x@y.example"_s;
    QTest::newRow("another scheme") << u"smb://host/share"_s << u"a@b.example&body=hi"_s;
    QTest::newRow("no address") << u"not a page"_s << u"nobody"_s;
}

void TestAbout::unsafeAddressesOpenNothing()
{
    QFETCH(QString, web);
    QFETCH(QString, mail);
    SupplierContact supplier = SupplierContact::fromConfig(IniFile{});
    // Set after fromConfig(), so the refusal must come when the link is built or opened, not when
    // settings are read.
    supplier.web = web;
    supplier.mail = mail;
    Tsofeupdate update(supplier, nullptr);
    update.findChild<QPushButton *>(u"Label3"_s)->click();
    update.findChild<QPushButton *>(u"Label4"_s)->click();
    QVERIFY(m_catcher.urls.isEmpty());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"

/*
 * Checks how connection settings are read from ini text and alias definitions and then merged into
 * one set of parameters. The first tests cover the parts alone: parsing and looking up ini values,
 * and loading and saving the alias registry. The later ones put an alias into a registry, parse a
 * config text and pass both to connection::resolve, where a usable config value wins over the
 * alias and the alias over the built-in default. The password comes from an environment variable,
 * so the test that needs it sets and clears it around the call.
 */
#include "Aliases.h"
#include "ConnectionSettings.h"
#include "IniFile.h"

#include <QTemporaryDir>
#include <QTest>

class TestConfig : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void iniValues_data();
    void iniValues();
    void iniMissingFile();
    void aliasesDefaultToEmbeddedDatabase();
    void aliasesReadAndRoundTrip();
    void configIniOverridesAlias();
    void timeLimits_data();
    void timeLimits();
};

void TestConfig::iniValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // The blanks around the SERVER NAME line's equals sign are deliberate: both the key and the
    // value must come out trimmed, while the blank inside the key stays part of it.
    const QString config = QStringLiteral("[ini]\nDATABASE NAME=Ostrevin\nSERVER NAME = 10.0.0.5 \nUSER NAME=sa\n");
    QTest::newRow("key with blanks") << config << "ini" << "DATABASE NAME" << "Ostrevin";
    QTest::newRow("blanks around value") << config << "ini" << "SERVER NAME" << "10.0.0.5";
    QTest::newRow("case-insensitive") << config << "INI" << "user name" << "sa";
    // A missing key or section reads as empty text and raises no error. The comparison does not
    // tell a null QString from an empty one.
    QTest::newRow("missing key") << config << "ini" << "PASSWORD" << "";
    QTest::newRow("missing section") << config << "db" << "USER NAME" << "";
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFF[ini]\nA=1\n") << "ini" << "A" << "1";
    QTest::newRow("comments skipped") << QStringLiteral("; x\n[ini]\n;A=0\nA=1\n") << "ini" << "A" << "1";
    QTest::newRow("first of two wins") << QStringLiteral("[ini]\nA=1\nA=2\n") << "ini" << "A" << "1";
    // Only the first equals sign separates key from value, so the value keeps its own equals signs
    // and the semicolon, which starts a comment only at the head of a line in these rows.
    QTest::newRow("equals sign in value") << QStringLiteral("[ini]\nDSN=a=b;c=d\n") << "ini" << "DSN" << "a=b;c=d";
    QTest::newRow("windows line ends") << QStringLiteral("[ini]\r\nA=1\r\n") << "ini" << "A" << "1";
}

void TestConfig::iniValues()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(IniFile::parse(text).value(section, key), expected);
}

void TestConfig::iniMissingFile()
{
    // Loading a file that does not exist must still give a usable object whose lookups return
    // empty text.
    const IniFile ini = IniFile::load(QStringLiteral("/nonexistent/config.ini"));
    QCOMPARE(ini.value(QStringLiteral("ini"), QStringLiteral("DATABASE NAME")), QString());
}

void TestConfig::aliasesDefaultToEmbeddedDatabase()
{
    const AliasRegistry registry = AliasRegistry::load(QStringLiteral("/nonexistent/aliases.ini"));
    const AliasDef alias = registry.alias(QStringLiteral("Pelodrin"));
    QCOMPARE(alias.driver, QStringLiteral("SQLITE"));
    // Only the end of the path is compared, so the directory in front of it may differ between
    // machines.
    QVERIFY(alias.param(QStringLiteral("PATH")).endsWith(QStringLiteral("/pelodrin/pelodrin.db")));
}

void TestConfig::aliasesReadAndRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aliases.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Pelodrin]\nDRIVER=postgres\nSERVER NAME=db.local\nPORT=5433\nPASSWORD=secret\n\n[archive]\nDRIVER=STANDARD\nPATH=/srv/tables\n");
    file.close();

    AliasRegistry registry = AliasRegistry::load(path);
    QCOMPARE(registry.names(), (QStringList{QStringLiteral("Pelodrin"), QStringLiteral("archive")}));
    // The section is written with a capital and looked up without one, so alias names must match
    // regardless of case. The driver is likewise expected in upper case although the file has it
    // in lower case.
    AliasDef main = registry.alias(QStringLiteral("pelodrin"));
    QCOMPARE(main.driver, QStringLiteral("POSTGRES"));
    QCOMPARE(main.param(QStringLiteral("PORT")), QStringLiteral("5433"));
    QCOMPARE(main.param(QStringLiteral("PASSWORD")), QString()); // never taken from the file

    // Saving goes over the file that was just loaded, which still holds the password line. The
    // check below therefore passes only if the old content is replaced and not added to.
    QVERIFY(registry.save(path));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(!saved.readAll().contains("secret"));
    QCOMPARE(AliasRegistry::load(path).alias(QStringLiteral("archive")).param(QStringLiteral("PATH")),
             QStringLiteral("/srv/tables"));
}

void TestConfig::configIniOverridesAlias()
{
    AliasRegistry registry;
    AliasDef alias;
    alias.name = QStringLiteral("Pelodrin");
    alias.driver = QStringLiteral("POSTGRES");
    alias.setParam(QStringLiteral("DATABASE NAME"), QStringLiteral("fromalias"));
    alias.setParam(QStringLiteral("SERVER NAME"), QStringLiteral("aliashost"));
    alias.setParam(QStringLiteral("USER NAME"), QStringLiteral("aliasuser"));
    registry.put(alias);
    const IniFile config = IniFile::parse(QStringLiteral("[ini]\nDATABASE NAME=Ostrevin\nSERVER NAME=\n"));

    // The password has no entry in the alias or the config text here, so the environment is its
    // only source.
    qputenv(connection::passwordVariable, "pw");
    const ConnectionParams p = connection::resolve(registry, QStringLiteral("Pelodrin"), &config);
    // Cleared before the comparisons because a failing QCOMPARE returns from the function at once
    // and would leave the variable set for the tests that follow.
    qunsetenv(connection::passwordVariable);
    QCOMPARE(p.driver, QStringLiteral("POSTGRES"));
    QCOMPARE(p.databaseName, QStringLiteral("Ostrevin")); // overridden
    QCOMPARE(p.serverName, QStringLiteral("aliashost"));  // empty key keeps the alias
    QCOMPARE(p.userName, QStringLiteral("aliasuser"));    // missing key keeps the alias
    QCOMPARE(p.password, QStringLiteral("pw"));
}

void TestConfig::timeLimits_data()
{
    QTest::addColumn<QString>("aliasParams");
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QList<int>>("limits"); // connect, lock, statement, busy
    QTest::addColumn<bool>("fileMustExist");
    QTest::newRow("defaults") << QString() << QString() << QList<int>{10, 15, 60, 10} << false;
    // Zero is a valid limit and replaces the default of 10 for busy, while the limits not named
    // keep 10 and 60.
    QTest::newRow("alias") << QStringLiteral("LOCK TIMEOUT=5;BUSY TIMEOUT=0") << QString()
                           << QList<int>{10, 5, 60, 0} << false;
    QTest::newRow("config.ini wins") << QStringLiteral("LOCK TIMEOUT=5")
                                     << QStringLiteral("LOCK TIMEOUT=7\nSTATEMENT TIMEOUT=0\nCONNECT TIMEOUT=3")
                                     << QList<int>{3, 7, 0, 10} << false;
    // Text, a negative number and an empty value are all passed over, so each of the three limits
    // falls back to its default.
    QTest::newRow("not a number keeps the default") << QStringLiteral("LOCK TIMEOUT=soon;CONNECT TIMEOUT=-1")
                                                    << QStringLiteral("BUSY TIMEOUT=")
                                                    << QList<int>{10, 15, 60, 10} << false;
    // The alias always carries a PATH in this test, yet only a database named by the config text
    // makes the file mandatory.
    QTest::newRow("config.ini names the file") << QString() << QStringLiteral("DATABASE NAME=/srv/p.db")
                                               << QList<int>{10, 15, 60, 10} << true;
}

void TestConfig::timeLimits()
{
    QFETCH(QString, aliasParams);
    QFETCH(QString, ini);
    QFETCH(QList<int>, limits);
    QFETCH(bool, fileMustExist);
    AliasRegistry registry;
    AliasDef alias;
    alias.name = QStringLiteral("Pelodrin");
    alias.driver = QStringLiteral("SQLITE");
    alias.setParam(QStringLiteral("PATH"), QStringLiteral("/srv/alias.db"));
    // Each pair is cut at its first equals sign, so "LOCK TIMEOUT=5" sets LOCK TIMEOUT to 5.
    // Skipping empty parts makes an empty column add nothing.
    for (const QString &pair : aliasParams.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        alias.setParam(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    registry.put(alias);
    const IniFile config = IniFile::parse(QStringLiteral("[ini]\n") + ini + QLatin1Char('\n'));
    const ConnectionParams p = connection::resolve(registry, QStringLiteral("Pelodrin"), &config);
    // The extra parentheses keep the commas in the braces from being read as separators of macro
    // arguments. The order must match the limits column.
    QCOMPARE((QList<int>{p.limits.connectSeconds, p.limits.lockSeconds, p.limits.statementSeconds,
                         p.limits.busySeconds}),
             limits);
    QCOMPARE(p.fileMustExist, fileMustExist);
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"

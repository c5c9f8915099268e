/*
 * Checks that the player's settings are read from and written to the application's default
 * QSettings store, first through free-standing AppletsPlayerSettings objects and then through the
 * one that an AppletsPlayer hands out. initTestCase redirects that store to a temporary folder
 * before any QSettings is made. The tests reach the same store through default-constructed
 * QSettings objects, and cleanup empties it after each test and each data row, so no row sees the
 * values of another.
 */
#include "AppletsPlayer.h"
#include "AppletsPlayerSettings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The player's own settings on the application's default store. One player per process, so the
// player is made once here.
class TestAppletsPlayerSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Has to come before the first QSettings, because Qt looks up the configuration folder
        // once and keeps it. Without this line the tests would write to, and clear, a store in the
        // user's own configuration folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QCoreApplication::setOrganizationName(QStringLiteral("PalloraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_appletsplayersettings"));
    }

    void cleanup() { QSettings().clear(); }

    void portalUrl_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        // An invalid QVariant stands for "write nothing", which portalUrl checks with isValid
        // before it touches the store.
        QTest::newRow("nothing stored") << QVariant() << AppletsPlayerSettings::defaultPortalUrl();
        QTest::newRow("blanks around the value") << QVariant(QStringLiteral("  https://portal.example.org  "))
                                                 << QStringLiteral("https://portal.example.org");
    }

    void portalUrl()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        if (stored.isValid())
            QSettings().setValue(QStringLiteral("portal/url"), stored);
        AppletsPlayerSettings settings;
        QCOMPARE(settings.portalUrl(), expected);
    }

    void settersStoreAndEmit_data()
    {
        // Property and key are separate columns because they can differ: portalUrl is stored under
        // portal/url.
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("home") << QByteArray("home") << QStringLiteral("home")
                              << QVariant(QStringLiteral("/data/home"));
        QTest::newRow("displayScale")
            << QByteArray("displayScale") << QStringLiteral("displayScale") << QVariant(1.5);
        QTest::newRow("portalUrl") << QByteArray("portalUrl") << QStringLiteral("portal/url")
                                   << QVariant(QStringLiteral("https://portal.example.org"));
        QTest::newRow("portalUsername") << QByteArray("portalUsername") << QStringLiteral("portal/username")
                                        << QVariant(QStringLiteral("surveyor"));
    }

    void settersStoreAndEmit()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        AppletsPlayerSettings settings;
        // Looking the property up by name yields its notify signal too, so one test body serves
        // all rows.
        const QMetaProperty meta
            = settings.metaObject()->property(settings.metaObject()->indexOfProperty(property));
        QSignalSpy spy(&settings, meta.notifySignal());
        // setProperty returns false for a property that is unknown or cannot be written, so this
        // also guards the names in the table.
        QVERIFY(settings.setProperty(property, value));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(settings.property(property), value);
        settings.sync();
        // Compared as text, since an INI store can hand a number back as a string: 1.5 and "1.5"
        // both become "1.5".
        QCOMPARE(QSettings().value(key).toString(), value.toString());

        // Setters do not compare: the same value is an edit too.
        QVERIFY(settings.setProperty(property, value));
        QCOMPARE(spy.count(), 2);
    }

    void dataPathDefault()
    {
        AppletsPlayerSettings settings;
        QCOMPARE(settings.dataPath(), QStringLiteral("~/Terrik/Pallora/Data"));
        QSettings().setValue(QStringLiteral("dataPath"), QStringLiteral("/srv/data"));
        // The value was stored through another QSettings after this object was made, so dataPath
        // has to read the store on each call and not keep a copy from construction.
        QCOMPARE(settings.dataPath(), QStringLiteral("/srv/data"));
    }

    void playerSettings()
    {
        AppletsPlayer player;
        AppletsPlayerSettings *settings = player.settings();
        QVERIFY(settings);
        // As a QObject child the settings object is deleted with the player, so callers must not
        // delete it.
        QCOMPARE(settings->parent(), &player);
        QCOMPARE(player.settings(), settings);
        QCOMPARE(player.property("settings").value<AppletsPlayerSettings *>(), settings);

        // Writes the store to disk and tells listeners, even when nothing changed.
        QSignalSpy spy(&player, &AppletsPlayer::settingsChanged);
        player.syncSettings();
        QCOMPARE(spy.count(), 1);

        settings->setHome(QStringLiteral("/data/home"));
        player.syncSettings();
        QCOMPARE(spy.count(), 2);
        // Opening the store by name also checks that fileName() points to the file syncSettings
        // wrote.
        QSettings onDisk(settings->fileName(), QSettings::IniFormat);
        QCOMPARE(onDisk.value(QStringLiteral("home")).toString(), QStringLiteral("/data/home"));
    }
};

QTEST_GUILESS_MAIN(TestAppletsPlayerSettings)
#include "tst_appletsplayersettings.moc"

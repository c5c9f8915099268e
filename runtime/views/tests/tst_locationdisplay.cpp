#include "QmlLocationDisplay.h"
#include "QmlMapView.h"
#include "QmlPoint.h"
#include "TestQml.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// One NMEA sentence with its checksum.
QByteArray nmeaSentence(const QByteArray &body)
{
    char sum = 0;
    for (char c : body)
        sum ^= c;
    return "$" + body + "*" + QByteArray::number(uchar(sum), 16).rightJustified(2, '0').toUpper() + "\r\n";
}

} // namespace

// The location display fed by Qt Positioning's PositionSource replaying an NMEA log the test writes: a fix
// at 50.1°N 8.6°E without speed or course.
class tst_LocationDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixReachesTheMap();
    void sourceAndCompassSetters();

private:
    QObject *make(const QString &extra);

    QTemporaryDir m_dir;
    QString m_log;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
};

void tst_LocationDisplay::initTestCase()
{
    m_log = m_dir.filePath(QStringLiteral("fix.nmea"));
    QFile file(m_log);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int second = 0; second < 3; ++second) {
        file.write(nmeaSentence(
            QStringLiteral("GPRMC,12000%1.00,A,5006.000,N,00836.000,E,,,151226,,,A").arg(second).toLatin1()));
    }
    file.close();
    m_engine = TestQml::newEngine();
}

QObject *tst_LocationDisplay::make(const QString &extra)
{
    QString errors;
    m_root.reset(TestQml::create(*m_engine,
        QStringLiteral(
            "import QtQuick 2.15\nimport QtPositioning 5.15\nimport Qelvo.TerrikRuntime 100.4\n"
            "Item { property alias view: view; property alias source: source\n"
            "MapView { id: view; width: 200; height: 100; Map { SpatialReference { wkid: 3857 } } }\n"
            "PositionSource { id: source; active: false; nmeaSource: '%1' }\n%2 }")
            .arg(QUrl::fromLocalFile(m_log).toString(), extra)
            .toUtf8(),
        &errors));
    if (!m_root)
        qWarning() << errors;
    return m_root.get();
}

void tst_LocationDisplay::fixReachesTheMap()
{
    QObject *root = make(QString());
    QVERIFY(root);
    auto *view = qobject_cast<QmlMapView *>(root->property("view").value<QObject *>());
    QObject *source = root->property("source").value<QObject *>();
    QVERIFY(view && source);
    QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(view->mapScale()), 10000);
    QmlLocationDisplay *display = view->locationDisplay();
    QCOMPARE(display, view->locationDisplay());
    QVERIFY(!display->started());
    display->setPositionSource(source);
    QCOMPARE(display->positionSource(), source);
    QSignalSpy started(display, &QmlLocationDisplay::startedChanged);
    QSignalSpy located(display, &QmlLocationDisplay::locationChanged);
    display->start();
    QVERIFY(display->started());
    QCOMPARE(started.count(), 1);
    QVERIFY(located.wait(10000));

    std::unique_ptr<QmlLocation> location(display->location());
    QVERIFY(location);
    std::unique_ptr<QmlPoint> position(location->position());
    QVERIFY(qAbs(position->y() - 50.1) < 1e-9);
    QVERIFY(qAbs(position->x() - 8.6) < 1e-9);
    // The log has no speed or course.
    QVERIFY(std::isnan(location->velocity()));
    QVERIFY(std::isnan(location->course()));

    QProcess cs2cs;
    cs2cs.start(QStringLiteral("cs2cs"),
        { QStringLiteral("EPSG:4326"), QStringLiteral("EPSG:3857"), QStringLiteral("-f"),
            QStringLiteral("%.6f") });
    QVERIFY(cs2cs.waitForStarted(10000));
    cs2cs.write("50.1 8.6\n");
    cs2cs.closeWriteChannel();
    QVERIFY(cs2cs.waitForFinished(10000));
    const QStringList expected = QString::fromLatin1(cs2cs.readAllStandardOutput())
                                     .split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QVERIFY(expected.size() >= 2);
    std::unique_ptr<QmlPoint> onMap(display->mapLocation());
    QVERIFY(onMap);
    QVERIFY2(
        qAbs(onMap->x() - expected.at(0).toDouble()) < 0.01, qPrintable(QString::number(onMap->x(), 'f', 4)));
    QVERIFY2(
        qAbs(onMap->y() - expected.at(1).toDouble()) < 0.01, qPrintable(QString::number(onMap->y(), 'f', 4)));

    display->stop();
    QVERIFY(!display->started());
    QCOMPARE(started.count(), 2);
}

void tst_LocationDisplay::sourceAndCompassSetters()
{
    QObject *root
        = make(QStringLiteral("QtObject { id: notACompass }\nproperty alias notACompass: notACompass"));
    QVERIFY(root);
    auto *view = qobject_cast<QmlMapView *>(root->property("view").value<QObject *>());
    QObject *source = root->property("source").value<QObject *>();
    QmlLocationDisplay *display = view->locationDisplay();
    QSignalSpy sourceChanged(display, &QmlLocationDisplay::positionSourceChanged);
    display->setPositionSource(source);
    display->setPositionSource(source);
    QCOMPARE(sourceChanged.count(), 2);
    QCOMPARE(display->positionSource(), source);

    QSignalSpy compassChanged(display, &QmlLocationDisplay::compassChanged);
    QObject *plain = root->property("notACompass").value<QObject *>();
    display->setCompass(plain);
    QCOMPARE(display->compass(), plain);
    QCOMPARE(compassChanged.count(), 0);

    // A source destroyed under the display reads as none; starting then does nothing harmful.
    delete source;
    QCOMPARE(display->positionSource(), nullptr);
    display->start();
    QVERIFY(display->started());
    display->stop();
}

QTEST_MAIN(tst_LocationDisplay)
#include "tst_locationdisplay.moc"

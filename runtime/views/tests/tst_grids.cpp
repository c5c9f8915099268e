#include "PointImpl.h"
#include "QmlMapView.h"
#include "QmlPoint.h"
#include "QmlTerrikGrid.h"
#include "SpatialReferenceImpl.h"
#include "TestHooks.h"
#include "TestQml.h"

#include <QProcess>
#include <QTest>

#include <cmath>
#include <memory>

// The labels a coordinate grid draws on a Web Mercator map around 9°E 50°N, checked against GeoConvert.
class tst_Grids : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void labels_data();
    void labels();
    void mgrsSquaresMatchGeoConvert();

private:
    QStringList labelsOf(const QString &gridQml);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
};

void tst_Grids::initTestCase()
{
    m_engine = TestQml::newEngine();
}

QStringList tst_Grids::labelsOf(const QString &gridQml)
{
    QString errors;
    m_root.reset(TestQml::create(*m_engine,
        QStringLiteral("import QtQuick 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                       "MapView { width: 400; height: 300\n"
                       "Map { SpatialReference { wkid: 3857 } }\n"
                       "%1 }")
            .arg(gridQml)
            .toUtf8(),
        &errors));
    auto *view = qobject_cast<QmlMapView *>(m_root.get());
    if (!view) {
        qWarning() << errors;
        return {};
    }
    if (!QTest::qWaitFor([&] { return !std::isnan(view->mapScale()); }, 10000))
        return {};
    QmlPoint centre(
        std::make_shared<QGVImpl::PointImpl>(9.0, 50.0, QGVImpl::SpatialReferenceImpl::wgs84()), nullptr);
    view->setViewpointCenterAndScale(&centre, 2000000);
    // The frame made when the view got there is the latest one then.
    if (!QTest::qWaitFor([&] { return qAbs(view->mapScale() - 2000000) < 1000; }, 10000))
        return {};
    return QGVImpl::TestHooks::gridLabels();
}

void tst_Grids::labels_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTM zone") << "UTMGrid {}"
                              << "32U";
    QTest::newRow("DMS parallel") << "LatitudeLongitudeGrid { labelFormat: "
                                     "Enums.LatitudeLongitudeGridLabelFormatDegreesMinutesSeconds }"
                                  << "50°00'00\"N";
    QTest::newRow("decimal meridian") << "LatitudeLongitudeGrid {}"
                                      << "9°E";
    QTest::newRow("USNG square") << "USNGGrid {}"
                                 << "32U MA";
}

void tst_Grids::labels()
{
    QFETCH(QString, grid);
    QFETCH(QString, text);
    const QStringList labels = labelsOf(grid);
    QVERIFY2(
        !labels.filter(QRegExp(QStringLiteral("^") + QRegExp::escape(text) + QStringLiteral("@"))).isEmpty(),
        qPrintable(labels.join(QStringLiteral(" | "))));
}

void tst_Grids::mgrsSquaresMatchGeoConvert()
{
    const QStringList labels = labelsOf(QStringLiteral("MGRSGrid {}"));
    QVERIFY(labels.size() >= 2);
    QStringList texts;
    QByteArray input;
    for (const QString &label : labels) {
        const QStringList parts = label.split(QLatin1Char('@'));
        const QStringList lonLat = parts.at(1).split(QLatin1Char(','));
        texts.append(parts.at(0));
        input += (lonLat.at(1) + QLatin1Char(' ') + lonLat.at(0) + QLatin1Char('\n')).toLatin1();
    }
    QProcess geoConvert;
    geoConvert.start(
        QStringLiteral("GeoConvert"), { QStringLiteral("-m"), QStringLiteral("-p"), QStringLiteral("-5") });
    QVERIFY(geoConvert.waitForStarted(10000));
    geoConvert.write(input);
    geoConvert.closeWriteChannel();
    QVERIFY(geoConvert.waitForFinished(10000));
    const QStringList expected = QString::fromLatin1(geoConvert.readAllStandardOutput())
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(texts, expected);
    QVERIFY(texts.contains(QStringLiteral("32UMA")));
}

QTEST_MAIN(tst_Grids)
#include "tst_grids.moc"

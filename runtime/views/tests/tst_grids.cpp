/*
 * Loads a 400 by 300 map view with one grid from a QML string, moves it to 9°E 50°N at a chosen
 * scale and reads back the label strings that the test hooks hold. The tests match those strings
 * against patterns or positions, or feed the labels' anchors to an external GeoConvert process and
 * compare its answers in order. Each test gets its view through labelsOf, which needs the engine
 * made in initTestCase. The last view stays alive until the next one replaces it.
 */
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
    void mgrsCellsMatchGeoConvert_data();
    void mgrsCellsMatchGeoConvert();
    void utmLinesMatchGeoConvert();
    void labelPositions_data();
    void labelPositions();

private:
    // Returns an empty list when the view cannot be created or misses its scale in time, so
    // callers must require some labels before they compare anything.
    QStringList labelsOf(const QString &gridQml, double scale = 2000000);
    static QStringList geoConvert(const QStringList &arguments, const QStringList &labels);

    // Declared before the root object so that it is destroyed after it.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
};

void tst_Grids::initTestCase()
{
    m_engine = TestQml::newEngine();
}

QStringList tst_Grids::labelsOf(const QString &gridQml, double scale)
{
    QString errors;
    // The new view is built before reset destroys the previous one, so two views exist for a
    // moment.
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
    // The viewpoint is set only once the scale is a number; until then the view reports NaN.
    if (!QTest::qWaitFor([&] { return !std::isnan(view->mapScale()); }, 10000))
        return {};
    QmlPoint centre(
        std::make_shared<QGVImpl::PointImpl>(9.0, 50.0, QGVImpl::SpatialReferenceImpl::wgs84()), nullptr);
    // The wait that follows accepts a scale within a thousandth of the requested one, so 2000
    // either way for 2000000.
    view->setViewpointCenterAndScale(&centre, scale);
    // The frame made when the view got there is the latest one then.
    if (!QTest::qWaitFor([&] { return qAbs(view->mapScale() - scale) < scale / 1000; }, 10000))
        return {};
    return QGVImpl::TestHooks::gridLabels();
}

// GeoConvert's answers for the labels' anchors ("text@longitude,latitude"), one line each.
QStringList tst_Grids::geoConvert(const QStringList &arguments, const QStringList &labels)
{
    QByteArray input;
    for (const QString &label : labels) {
        // GeoConvert reads plain numbers latitude first, so the anchor is swapped: "32U@9,50"
        // becomes the input line "50 9".
        const QStringList lonLat = label.section(QLatin1Char('@'), 1).split(QLatin1Char(','));
        input += (lonLat.at(1) + QLatin1Char(' ') + lonLat.at(0) + QLatin1Char('\n')).toLatin1();
    }
    QProcess process;
    process.start(QStringLiteral("GeoConvert"), arguments);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    // Gives GeoConvert its end of input; without it the process would wait for more lines and the
    // wait below would time out.
    process.closeWriteChannel();
    if (!process.waitForFinished(10000))
        return {};
    // Skipping empty parts drops the piece after the last newline, which keeps one entry per
    // label.
    return QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_Grids::labels_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("UTM zone") << "UTMGrid {}" << 2000000.0 << "32U";
    // Matches whole kilometres only: in "500000mE" the digits before the last three zeros are 500.
    QTest::newRow("UTM metres") << "UTMGrid {}" << 50000.0 << "\\d+000mE";
    QTest::newRow("DMS parallel") << "LatitudeLongitudeGrid { labelFormat: "
                                     "Enums.LatitudeLongitudeGridLabelFormatDegreesMinutesSeconds }"
                                  << 2000000.0 << "50°00'00\"N";
    QTest::newRow("decimal meridian") << "LatitudeLongitudeGrid {}" << 2000000.0 << "9°E";
    QTest::newRow("USNG square") << "USNGGrid {}" << 2000000.0 << "32U MA";
    QTest::newRow("USNG 1 km") << "USNGGrid {}" << 50000.0 << "32U [A-Z]{2} \\d{2} \\d{2}";
    QTest::newRow("MGRS in metres") << "MGRSGrid { labelUnit: Enums.MGRSGridLabelUnitMeters }" << 50000.0
                                    << "32U[A-Z]{2}\\d{2}000\\d{2}000";
}

void tst_Grids::labels()
{
    QFETCH(QString, grid);
    QFETCH(double, scale);
    QFETCH(QString, pattern);
    const QStringList labels = labelsOf(grid, scale);
    // The caret and the @ make the pattern cover the whole text, so "9°E" does not accept "19°E".
    // On failure the message lists the labels found.
    QVERIFY2(!labels.filter(QRegExp(QStringLiteral("^") + pattern + QStringLiteral("@"))).isEmpty(),
        qPrintable(labels.join(QStringLiteral(" | "))));
}

void tst_Grids::mgrsCellsMatchGeoConvert_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("expected");
    // GeoConvert counts precision from one metre in powers of ten: -5 gives bare 100 km squares,
    // -3 gives 1 km cells with two digits each way.
    QTest::newRow("100 km squares") << 2000000.0 << "-5"
                                    << "32UMA";
    QTest::newRow("1 km cells") << 50000.0 << "-3" << QString();
}

void tst_Grids::mgrsCellsMatchGeoConvert()
{
    QFETCH(double, scale);
    QFETCH(QString, precision);
    QFETCH(QString, expected);
    QStringList labels = labelsOf(QStringLiteral("MGRSGrid {}"), scale);
    // The zone designations are cells of their own.
    labels = labels.filter(QRegExp(QStringLiteral("^\\d+[A-Z][A-Z]{2}")));
    // Without this, no labels and no answers would compare as equal lists and the test would pass.
    QVERIFY(labels.size() >= 2);
    QStringList texts;
    for (const QString &label : labels)
        texts.append(label.section(QLatin1Char('@'), 0, 0));
    QCOMPARE(texts, geoConvert({ QStringLiteral("-m"), QStringLiteral("-p"), precision }, labels));
    // Ties the row to a known square, since agreement with GeoConvert alone would also hold for a
    // view of some other place.
    if (!expected.isEmpty())
        QVERIFY(texts.contains(expected));
}

void tst_Grids::utmLinesMatchGeoConvert()
{
    // Each easting line's label is the easting GeoConvert gives where the label sits, and so for northings.
    const QStringList labels
        = labelsOf(QStringLiteral("UTMGrid {}"), 50000).filter(QRegExp(QStringLiteral("^\\d+m[EN]@")));
    QVERIFY(labels.size() >= 4);
    const QStringList utm
        = geoConvert({ QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("0") }, labels);
    // A failed GeoConvert run gives an empty list, which the indexing in the loop would overrun.
    QCOMPARE(utm.size(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        // An answer such as "32n 500000 5538000" splits into zone with hemisphere, easting and
        // northing, hence index 1 for an E label and 2 for an N label.
        const QStringList parts = utm.at(i).split(QLatin1Char(' '));
        QCOMPARE(parts.at(0), QStringLiteral("32n"));
        const QString text = labels.at(i).section(QLatin1Char('@'), 0, 0);
        // Cuts the two-letter suffix, so "500000mE" becomes 500000.
        const double value = text.left(text.size() - 2).toDouble();
        const double actual = parts.at(text.endsWith(QLatin1Char('E')) ? 1 : 2).toDouble();
        // GeoConvert answers in whole metres here, so a metre of slack keeps rounding from failing
        // the test.
        QVERIFY2(qAbs(actual - value) <= 1.0, qPrintable(labels.at(i) + QStringLiteral(" ") + utm.at(i)));
    }
}

void tst_Grids::labelPositions_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("south");
    QTest::addColumn<bool>("west");
    QTest::newRow("bottom left") << "BottomLeft" << true << true;
    QTest::newRow("top right") << "TopRight" << false << false;
}

void tst_Grids::labelPositions()
{
    // Meridians are labelled on the bottom or top edge, parallels on the left or right one.
    QFETCH(QString, position);
    QFETCH(bool, south);
    QFETCH(bool, west);
    const QStringList labels = labelsOf(
        QStringLiteral("LatitudeLongitudeGrid { labelPosition: Enums.GridLabelPosition%1 }").arg(position));
    const QStringList meridians = labels.filter(QRegExp(QStringLiteral("^[\\d.]+°[EW]@")));
    const QStringList parallels = labels.filter(QRegExp(QStringLiteral("^[\\d.]+°[NS]@")));
    QVERIFY2(!meridians.isEmpty() && !parallels.isEmpty(), qPrintable(labels.join(QStringLiteral(" | "))));
    // The limits lie 0.3° of latitude and 0.5° of longitude from the centre, so a label drawn in
    // the middle of the view fails for either position.
    for (const QString &label : meridians) {
        const double latitude = label.section(QLatin1Char(','), 1).toDouble();
        QVERIFY2(south ? latitude < 49.7 : latitude > 50.3, qPrintable(label));
    }
    for (const QString &label : parallels) {
        const double longitude
            = label.section(QLatin1Char('@'), 1).section(QLatin1Char(','), 0, 0).toDouble();
        QVERIFY2(west ? longitude < 8.5 : longitude > 9.5, qPrintable(label));
    }
}

QTEST_MAIN(tst_Grids)
#include "tst_grids.moc"

#include "MapFixtures.h"
#include "PointImpl.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "QmlMap.h"
#include "QmlMapExportImage.h"
#include "QmlMapView.h"
#include "QmlPoint.h"
#include "TestHooks.h"
#include "TestQml.h"

#include <QProcess>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QRectF land(-2000000, -2000000, 4000000, 4000000);
const QPointF place(600000, 400000);

bool nearColour(QRgb colour, QRgb wanted)
{
    return qAbs(qRed(colour) - qRed(wanted)) < 40 && qAbs(qGreen(colour) - qGreen(wanted)) < 40
        && qAbs(qBlue(colour) - qBlue(wanted)) < 40;
}

} // namespace

// A document map drawn in a real window: its layers where the view's transform puts them, and an export
// that equals the window.
class tst_GuiMapView : public QObject
{
    Q_OBJECT

private slots:
    void documentMapDrawsAndExports();
};

void tst_GuiMapView::documentMapDrawsAndExports()
{
    QTemporaryDir dir;
    const QString geoPackage
        = MapFixtures::writeGeoPackage(dir.filePath(QStringLiteral("data.gpkg")), land, { place });
    QVERIFY2(QFileInfo::exists(geoPackage), qPrintable(geoPackage));
    const QString document = dir.filePath(QStringLiteral("map.json"));
    QVERIFY(MapFixtures::writeFile(document,
        MapFixtures::mapDocument(QStringLiteral("data.gpkg"),
            QStringLiteral(
                ", \"initialViewpoint\": {\"viewpointType\": 0, \"targetGeometry\": {\"type\": \"point\", "
                "\"x\": 0, \"y\": 0, \"spatialReference\": {\"wkid\": 3857}}, \"targetScale\": 50000000}"))));

    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(TestQml::create(*engine,
        QStringLiteral("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                       "Window { width: 400; height: 300; visible: true; property alias view: view\n"
                       "MapView { id: view; anchors.fill: parent; attributionTextVisible: false\n"
                       "Map { initUrl: '%1' } } }")
            .arg(QUrl::fromLocalFile(document).toString())
            .toUtf8(),
        &errors)));
    QVERIFY2(window, qPrintable(errors));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *view = qobject_cast<QmlMapView *>(window->property("view").value<QObject *>());
    QVERIFY(view);
    QmlMap *map = view->map();
    QTRY_COMPARE_WITH_TIMEOUT(map->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    QmlLayer *places = map->operationalLayers()->get(0);
    QTRY_COMPARE_WITH_TIMEOUT(places->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);

    QmlPoint point(std::make_shared<QGVImpl::PointImpl>(place.x(), place.y(), nullptr), nullptr);
    const QPointF at = view->locationToScreen(&point);
    QmlPoint inLand(std::make_shared<QGVImpl::PointImpl>(-1500000.0, -1000000.0, nullptr), nullptr);
    const QPointF blueAt = view->locationToScreen(&inLand);
    const qreal ratio = window->effectiveDevicePixelRatio();
    QImage grab;
    QVERIFY(QTest::qWaitFor(
        [&] {
            grab = window->grabWindow();
            return nearColour(grab.pixel(int(at.x() * ratio), int(at.y() * ratio)), qRgb(255, 0, 0))
                && nearColour(grab.pixel(int(blueAt.x() * ratio), int(blueAt.y() * ratio)), qRgb(0, 0, 255));
        },
        10000));
    QTRY_COMPARE_WITH_TIMEOUT(view->drawStatus(), QmlEnums::DrawStatus::DrawStatusCompleted, 10000);
    grab = window->grabWindow();

    // The export is the same picture.
    QSignalSpy urlChanged(view, &QmlGeoView::exportImageUrlChanged);
    const QString exported = dir.filePath(QStringLiteral("export.png"));
    QVERIFY(view->exportImage(QUrl::fromLocalFile(exported)) != QmlCancelable::invalidTaskId());
    QVERIFY(urlChanged.wait(10000));
    QCOMPARE(view->exportImageUrl(), QUrl::fromLocalFile(exported));
    const QString grabbed = dir.filePath(QStringLiteral("grab.png"));
    QVERIFY(grab.convertToFormat(QImage::Format_RGB32).save(grabbed));
    QCOMPARE(QImage(exported).size(), grab.size());
    QProcess compare;
    compare.start(QStringLiteral("compare"),
        { QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"), QStringLiteral("15%"),
            exported, grabbed, QStringLiteral("null:") });
    QVERIFY(compare.waitForFinished(30000));
    const double differing = QString::fromLatin1(compare.readAllStandardError()).trimmed().toDouble();
    QVERIFY2(differing < 0.01 * grab.width() * grab.height(), qPrintable(QString::number(differing)));
}

QTEST_MAIN(tst_GuiMapView)
#include "tst_gui_mapview.moc"

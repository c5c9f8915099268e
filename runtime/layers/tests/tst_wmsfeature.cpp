/*
 * Checks how QML wrappers relate to the WMS feature they stand for: that QML code can't create
 * one, that separate wrappers read and write the same core feature, and that a feature follows
 * change signals from the last geometry set on it and no earlier one. The two sharing tests build
 * a core feature, wrap it twice, then act through one wrapper and look through the other or at the
 * core object. Signal counts are cumulative within a test, so the order of its steps matters.
 */
#include "AttributeListImpl.h"
#include "PointImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlGeoElement.h"
#include "QmlGeometry.h"
#include "QmlPoint.h"
#include "QmlWmsFeature.h"
#include "SpatialReferenceImpl.h"
#include "TestFactory.h"
#include "TestQml.h"
#include "WmsFeatureImpl.h"

#include <QSignalSpy>
#include <QTest>

using namespace QGVImpl;

class tst_WmsFeature : public QObject
{
    Q_OBJECT

private:
    // Stands under plain private, not private slots, so Qt Test doesn't run it as a test. The
    // point takes x before y: longitude 10.75, then latitude 59.91.
    std::shared_ptr<WmsFeatureImpl> makeFeature()
    {
        auto attributes = std::make_shared<AttributeListImpl>();
        attributes->insertAttribute(QStringLiteral("name"), QStringLiteral("Oslo"));
        attributes->insertAttribute(QStringLiteral("population"), 709000);
        return TestFactory::makeWmsFeature(
            attributes, std::make_shared<PointImpl>(10.75, 59.91, SpatialReferenceImpl::wgs84()));
    }

    // The caller owns the wrapper. The result is empty if the factory returns null or an object of
    // another type, which is why wrappersShareTheFeature checks both pointers before using them.
    static std::unique_ptr<QmlWmsFeature> wrap(const std::shared_ptr<WmsFeatureImpl> &impl)
    {
        return std::unique_ptr<QmlWmsFeature>(
            qobject_cast<QmlWmsFeature *>(QmlGeoElementFactory::create(impl)));
    }

private slots:
    void notCreatable()
    {
        auto engine = TestQml::newEngine();
        QString errors;
        // Declared after the engine, so any object made would be destroyed before the engine it
        // belongs to.
        std::unique_ptr<QObject> object(
            TestQml::create(*engine, "import Qelvo.TerrikRuntime 100.2\nWmsFeature {}", &errors));
        QVERIFY(!object);
        // The two imports must fail differently: under 100.2 the name is known but refuses
        // creation, under 100.1 the name doesn't exist at all.
        QVERIFY2(errors.contains(QLatin1String("The Terrik type WmsFeature is not creatable")),
            qPrintable(errors));
        object.reset(TestQml::create(*engine, "import Qelvo.TerrikRuntime 100.1\nWmsFeature {}", &errors));
        QVERIFY(!object);
        QVERIFY2(errors.contains(QLatin1String("is not a type")), qPrintable(errors));
    }

    // The geo-element factory makes a new wrapper each time; reads hand out new wrappers over the same data.
    void wrappersShareTheFeature()
    {
        const auto impl = makeFeature();
        const auto first = wrap(impl);
        const auto second = wrap(impl);
        QVERIFY(first && second);
        QVERIFY(first.get() != second.get());
        // The cast gives both sides of QCOMPARE the same pointer type.
        QCOMPARE(QmlGeoElement::fromQObject(first.get()), static_cast<QmlGeoElement *>(first.get()));
        QCOMPARE(first->rtGeoElementImplSP(), std::static_pointer_cast<GeoElementImpl>(impl));

        // Each read returns a wrapper that the test must delete. Both stay alive during the
        // comparison, since a freed address could be reused and make two wrappers look like one.
        std::unique_ptr<QmlGeometry> geometryA(first->geometry());
        std::unique_ptr<QmlGeometry> geometryB(first->geometry());
        QVERIFY(geometryA && geometryB && geometryA.get() != geometryB.get());
        // Compares shared pointers, so it demands the very same core geometry, not one with equal
        // coordinates.
        QCOMPARE(geometryA->rtGeometryImplSP(), impl->geometry());
        std::unique_ptr<QmlAttributeListModel> attributes(first->attributes());
        std::unique_ptr<QmlAttributeListModel> again(first->attributes());
        QVERIFY(attributes && again && attributes.get() != again.get());
        QCOMPARE(attributes->rowCount(), 2);

        // A geometry set through one wrapper shows through the other.
        QmlPoint point(std::make_shared<PointImpl>(1, 2, SpatialReferenceImpl::wgs84()), nullptr);
        second->setGeometry(&point);
        QCOMPARE(impl->geometry(), point.rtGeometryImplSP());
        QCOMPARE(
            std::unique_ptr<QmlGeometry>(first->geometry())->rtGeometryImplSP(), point.rtGeometryImplSP());
    }

    // Given A then B it follows only B; the same geometry twice follows it once; null ends the following
    // for good, through whichever wrapper set it.
    void followsOnlyTheLastGeometry()
    {
        const auto impl = makeFeature();
        const auto feature = wrap(impl);
        const auto other = wrap(impl);
        QmlPoint a(std::make_shared<PointImpl>(1, 1, SpatialReferenceImpl::wgs84()), nullptr);
        QmlPoint b(std::make_shared<PointImpl>(2, 2, SpatialReferenceImpl::wgs84()), nullptr);
        // Listens to this wrapper alone; signals emitted by the other one aren't counted.
        QSignalSpy changed(feature.get(), &QmlWmsFeature::geometryChanged);

        feature->setGeometry(&a);
        feature->setGeometry(&b);
        feature->setGeometry(&b);
        // One signal for each of the three calls, including the repeated b.
        QCOMPARE(changed.count(), 3);
        emit a.objectChanged();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(impl->geometry(), b.rtGeometryImplSP());
        emit b.objectChanged();
        // From 3 to 4, not 5: setting b twice left a single connection to it.
        QCOMPARE(changed.count(), 4);

        // Null through the other wrapper clears the geometry and drops the following.
        other->setGeometry(nullptr);
        QCOMPARE(impl->geometry(), nullptr);
        QCOMPARE(feature->geometry(), nullptr);
        emit b.objectChanged();
        // Still 4, so neither the clearing through the other wrapper nor b's later signal reached
        // this one.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(impl->geometry(), nullptr);
    }
};

QTEST_MAIN(tst_WmsFeature)
#include "tst_wmsfeature.moc"

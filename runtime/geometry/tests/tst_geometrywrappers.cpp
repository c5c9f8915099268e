/*
 * Tests the QML wrappers of the geometry module against the core objects they hold. Most tests
 * build wrappers directly in C++ and step through instantiation by hand; two of them use a
 * QQmlEngine, for singletons and for values that come from script. Recurring checks are what a
 * write does before and after completion, which core object a wrapper shares, who owns a new
 * wrapper, and what happens to null or unsuitable input. Core objects are compared by pointer, so
 * an equal copy would not pass.
 */
#include "AngularUnitImpl.h"
#include "DatumTransformationImpl.h"
#include "EnvelopeBuilderImpl.h"
#include "GeographicTransformationStepImpl.h"
#include "GeometryImpl.h"
#include "ImmutablePointCollectionImpl.h"
#include "LineSegmentImpl.h"
#include "LinearUnitImpl.h"
#include "MultipointBuilderImpl.h"
#include "PartCollectionImpl.h"
#include "PartImpl.h"
#include "PointBuilderImpl.h"
#include "PointCollectionImpl.h"
#include "PointImpl.h"
#include "PolygonBuilderImpl.h"
#include "PolygonImpl.h"
#include "PolylineBuilderImpl.h"
#include "QmlAngularUnit.h"
#include "QmlDatumTransformation.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlGeographicTransformation.h"
#include "QmlGeographicTransformationStep.h"
#include "QmlGeometryBuilder.h"
#include "QmlGeometryBuilderFactory.h"
#include "QmlGeometryFactory.h"
#include "QmlLineSegment.h"
#include "QmlLinearUnit.h"
#include "QmlPart.h"
#include "QmlPartCollection.h"
#include "QmlPoint.h"
#include "QmlPointCollection.h"
#include "QmlPolygon.h"
#include "QmlRegistration.h"
#include "QmlSegmentFactory.h"
#include "QmlSpatialReference.h"
#include "QmlUnitFactory.h"
#include "QmlUtility.h"
#include "SegmentImpl.h"
#include "SpatialReferenceImpl.h"

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTest>

using namespace QGVImpl;

namespace {

std::shared_ptr<SpatialReferenceImpl> wgs84()
{
    return SpatialReferenceImpl::wgs84();
}

QJsonValue json(const char *text)
{
    // Text that cannot be parsed turns into an empty object without an error, so this helper suits
    // valid JSON objects only.
    return QJsonDocument::fromJson(text).object();
}

// A wrapper the way QML makes one: created, begun, written, completed.
template<typename Wrapper>
std::unique_ptr<Wrapper> begun()
{
    // Completion is left to the test, which decides what is written before it and what after.
    auto wrapper = std::make_unique<Wrapper>();
    wrapper->classBegin();
    return wrapper;
}

} // namespace

// Keeps the value an invokable's QVariant parameter receives from QML.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // The QVariant parameter lets QML pass a value of whatever type, in the form the engine gives
    // it.
    Q_INVOKABLE void take(const QVariant &value) { received = value; }

    QVariant received;
};

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot without that ending then runs once for each row.
class TestGeometryWrappers : public QObject
{
    Q_OBJECT

private slots:
    // Values written while QML creates a point reach the geometry through the builder; a second write of
    // the same value is dropped.
    void pointWhileInstantiating()
    {
        auto point = begun<QmlPoint>();
        QSignalSpy changed(point.get(), &QmlObject::objectChanged);
        point->setX(1);
        // With x alone there is no complete point yet, so nothing is announced and x still reads
        // as NaN.
        QCOMPARE(changed.count(), 0);
        QVERIFY(qIsNaN(point->x()));
        // The second coordinate completes the point, which makes x readable as well and gives the
        // first objectChanged.
        point->setY(2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(point->x(), 1.0);
        point->setY(2);
        QCOMPARE(changed.count(), 1);
        point->setY(3);
        QCOMPARE(changed.count(), 2);

        QSignalSpy xChanged(point.get(), &QmlPoint::xChanged);
        // The spy on xChanged was set up after all the writes, so its single count comes from
        // completion.
        point->componentComplete();
        QCOMPARE(xChanged.count(), 1);
        // The text shows the last y, 3, and WKID 0 because no spatial reference was set.
        QCOMPARE(point->toText(), QStringLiteral("Point(1, 3) WKID:0"));
        // A write after completion leaves the value as it was.
        point->setX(9);
        QCOMPARE(point->x(), 1.0);
    }

    // Envelope bounds wait for a spatial reference or completion.
    void envelopeWhileInstantiating()
    {
        auto envelope = begun<QmlEnvelope>();
        envelope->setXMin(0);
        envelope->setYMin(0);
        envelope->setXMax(10);
        envelope->setYMax(5);
        // All four bounds are written, yet none can be read before completion.
        QVERIFY(qIsNaN(envelope->xMin()));
        QSignalSpy changed(envelope.get(), &QmlObject::objectChanged);
        envelope->componentComplete();
        // The four bounds arrive as one change, not as four.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(envelope->xMax(), 10.0);
        QCOMPARE(envelope->isEmpty(), false);
    }

    // JSON that cannot be read, or is of another kind, leaves the geometry read before.
    void refusedJsonKeepsThePreviousGeometry_data()
    {
        QTest::addColumn<QJsonValue>("refused");
        // A lone brace cannot be parsed, so it is passed as a plain string; the json() helper
        // would turn it into an empty object.
        QTest::newRow("unreadable") << QJsonValue(QStringLiteral("{"));
        // Well-formed JSON, but of a polygon, which a point must not take over.
        QTest::newRow("polygon") << json(R"({"type": "polygon", "parts": [[[0, 0], [1, 0], [1, 1]]]})");
        QTest::newRow("null") << QJsonValue();
    }

    void refusedJsonKeepsThePreviousGeometry()
    {
        QFETCH(QJsonValue, refused);
        auto point = begun<QmlPoint>();
        point->setJson(json(R"({"type": "point", "x": 3, "y": 4, "spatialReference": {"wkid": 4326}})"));
        // Set up after the accepted JSON, so that only a signal caused by the refused one would
        // count.
        QSignalSpy changed(point.get(), &QmlObject::objectChanged);
        const auto before = point->rtGeometryImplSP();
        point->setJson(refused);
        QCOMPARE(changed.count(), 0);
        // The same core object has to remain, not just one with equal coordinates.
        QCOMPARE(point->rtGeometryImplSP(), before);
        // Completion must not bring the refused value in after all.
        point->componentComplete();
        QCOMPARE(point->x(), 3.0);
        QCOMPARE(
            point->rtPointImplSP()->geometryType(), Qelvo::TerrikRuntime::GeometryType::GeometryTypePoint);
    }

    // A spatial reference whose values come after its assignment still reaches the geometry; only the
    // envelope tells about it.
    void spatialReferenceChangedLater_data()
    {
        QTest::addColumn<bool>("envelope");
        QTest::newRow("point") << false;
        QTest::newRow("envelope") << true;
    }

    void spatialReferenceChangedLater()
    {
        QFETCH(bool, envelope);
        // Still empty when it is assigned below. It is declared before the geometry and is
        // therefore destroyed after it.
        auto sr = begun<QmlSpatialReference>();
        std::unique_ptr<QmlGeometry> geometry;
        if (envelope) {
            auto e = begun<QmlEnvelope>();
            // All four bounds are given, so the envelope lacks only a usable spatial reference.
            e->setXMin(0);
            e->setYMin(0);
            e->setXMax(1);
            e->setYMax(1);
            geometry = std::move(e);
        } else {
            auto p = begun<QmlPoint>();
            p->setX(1);
            p->setY(1);
            geometry = std::move(p);
        }
        geometry->setSpatialReference(sr.get());
        // Starts counting after the assignment, so only the later change of the reference is seen.
        QSignalSpy srChanged(geometry.get(), &QmlGeometry::spatialReferenceChanged);
        // setWkid() swaps the implementation object inside sr, so a geometry that kept the pointer
        // from the assignment would miss 3857.
        sr->setWkid(3857);
        // The envelope signals once and the point stays silent, though both end up with the new
        // reference.
        QCOMPARE(srChanged.count(), envelope ? 1 : 0);
        geometry->componentComplete();
        QCOMPARE(geometry->rtGeometryImplSP()->spatialReference()->wkid(), 3857);

        // The same spatial reference again is no news.
        auto again = begun<QmlPoint>();
        again->setX(1);
        again->setY(1);
        // Wraps a finished reference, so both assignments below offer the same value.
        auto same = std::make_unique<QmlSpatialReference>(SpatialReferenceImpl::webMercator(), nullptr);
        again->setSpatialReference(same.get());
        QSignalSpy changed(again.get(), &QmlObject::objectChanged);
        again->setSpatialReference(same.get());
        QCOMPARE(changed.count(), 0);
    }

    void toText_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("point") << R"({"type": "point", "x": 1.5, "y": 2, "spatialReference": {"wkid": 4326}})"
                               << "Point(1.5, 2) WKID:4326";
        QTest::newRow("point z")
            << R"({"type": "point", "x": 1.5, "y": 2, "z": 3, "spatialReference": {"wkid": 4326}})"
            << "PointZ(1.5, 2, 3) WKID:4326";
        // Without a spatial reference the text ends in WKID:0.
        QTest::newRow("point m") << R"({"type": "point", "x": 1, "y": 2, "m": 9})"
                                 << "PointM(1, 2, 9) WKID:0";
        // With both z and m the prefix is plain Point again, and the four values tell the case
        // apart.
        QTest::newRow("point z m") << R"({"type": "point", "x": 1, "y": 2, "z": 3, "m": 4})"
                                   << "Point(1, 2, 3, 4) WKID:0";
        // A point is written with six significant digits: 0.123456789 becomes 0.123457, and
        // 1234567 becomes 1.23457e+06.
        QTest::newRow("point digits") << R"({"type": "point", "x": 0.123456789, "y": 1234567})"
                                      << "Point(0.123457, 1.23457e+06) WKID:0";
        // An envelope keeps more digits than a point, and all nine decimals of 0.123456789 appear.
        QTest::newRow("envelope digits")
            << R"({"type": "envelope", "xMin": 0.123456789, "yMin": 0, "xMax": 10, "yMax": 5, "spatialReference": {"wkid": 3857}})"
            << "Envelope(0.123456789, 0, 10, 5) WKID:3857";
        // The z range is read from the JSON but does not show in the text.
        QTest::newRow("envelope without z")
            << R"({"type": "envelope", "xMin": 1, "yMin": 2, "xMax": 3, "yMax": 4, "zMin": 5, "zMax": 6})"
            << "Envelope(1, 2, 3, 4) WKID:0";
    }

    void toText()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        // The local json is the column of the table and hides the helper function of the same
        // name.
        std::unique_ptr<QmlGeometry> geometry(QmlGeometryFactory::create(GeometryImpl::fromJson(json)));
        QVERIFY(geometry);
        // Rows hold points or envelopes only, since whatever is not a point is taken for an
        // envelope.
        if (auto *point = qobject_cast<QmlPoint *>(geometry.get()))
            QCOMPARE(point->toText(), text);
        else
            QCOMPARE(qobject_cast<QmlEnvelope *>(geometry.get())->toText(), text);
    }

    void factory()
    {
        QCOMPARE(QmlGeometryFactory::create(nullptr), nullptr);
        // Four entries, of which two can be wrapped: a geometry of the plain base class and a null
        // pointer stand between the point and the polygon.
        const QList<std::shared_ptr<GeometryImpl>> impls {
            std::make_shared<PointImpl>(1, 2, wgs84()),
            std::make_shared<GeometryImpl>(),
            nullptr,
            GeometryImpl::fromJson(R"({"type": "polygon", "parts": [[[0, 0], [1, 0], [1, 1]]]})"),
        };
        const QVariantList wrappers = QmlGeometryFactory::create(impls);
        // Entries that cannot be wrapped are dropped without a gap, so wrapper 1 belongs to entry
        // 3.
        QCOMPARE(wrappers.size(), 2);
        auto *first = wrappers.at(0).value<QmlGeometry *>();
        auto *second = wrappers.at(1).value<QmlGeometry *>();
        QVERIFY(qobject_cast<QmlPoint *>(first));
        QVERIFY(qobject_cast<QmlPolygon *>(second));
        // The variant holds the base class pointer, which lets the same value type be read back
        // for every kind of geometry.
        QCOMPARE(wrappers.at(0).typeName(), "QmlGeometry*");
        QCOMPARE(first->parent(), nullptr);
        QCOMPARE(QQmlEngine::objectOwnership(first), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(first->rtGeometryImplSP(), impls.at(0));
        QCOMPARE(QmlGeometry::rtGeometry(wrappers.at(1)), impls.at(3));
        // A variant of another type and one with a null wrapper both give a null core geometry.
        QCOMPARE(QmlGeometry::rtGeometry(QVariant(3)), nullptr);
        QCOMPARE(QmlGeometry::rtGeometry(QVariant::fromValue<QmlGeometry *>(nullptr)), nullptr);
        QVERIFY(first->isOuter() == false);
        // The wrappers have no parent and no engine has taken them, so JavaScript ownership alone
        // would not free them here.
        delete first;
        delete second;
    }

    // The singleton is never being created, so its setters refuse.
    void singletonsRefuseWrites()
    {
        QQmlEngine engine;
        auto *sr = qobject_cast<QmlSpatialReference *>(
            QmlRegistration::singletonProvider<QmlSpatialReference>(&engine, &engine));
        QVERIFY(sr);
        // The engine is the parent and deletes the singleton with itself.
        QCOMPARE(sr->parent(), &engine);
        QSignalSpy errors(sr, &QmlObject::errorChanged);
        sr->setWkid(4326);
        // The refusal leaves the empty reference in place, which reads -1, and reports exactly one
        // error.
        QCOMPARE(sr->wkid(), -1);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(sr->rtSpatialReferenceImpl()->isEmpty(), true);
        QCOMPARE(sr->createWgs84(), QmlSpatialReference::createWgs84());
        // This shared object does not belong to the engine, unlike the singleton it was called on,
        // so it survives the engine of this test.
        QCOMPARE(sr->createWgs84()->parent(), QmlObject::globalLifetimeParent());

        auto *segment = qobject_cast<QmlLineSegment *>(
            QmlRegistration::singletonProvider<QmlLineSegment>(&engine, &engine));
        QVERIFY(segment);
        QmlPoint start(std::make_shared<PointImpl>(0, 0, wgs84()), nullptr);
        // From (0, 0) at angle 0 with length 3 the end point has x 3. The result is a new segment,
        // which the test has to delete.
        std::unique_ptr<QmlLineSegment> line(segment->createLineAtAngleFromStartPoint(&start, 0, 3));
        QCOMPARE(line->rtSegmentImpl()->endPoint()->x(), 3.0);
        // The singleton serves only to create lines; its own segment still has no points.
        QCOMPARE(segment->rtSegmentImpl()->startPoint(), nullptr);
    }

    // A list property, a script array, a variant list; anything else gives nothing.
    void toImplList_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QList<double>>("xs");
        // Order and repeats are kept: p1, p2, p1 gives 1, 2, 1.
        QTest::newRow("script array") << "[p1, p2, p1]" << QList<double> { 1, 2, 1 };
        // Only direct elements count. If the nested [p2] were unfolded, the result would be 1, 2,
        // 2.
        QTest::newRow("mixed array") << "[p1, 5, 'text', null, [p2], other, p2]" << QList<double> { 1, 2 };
        // Reads the children of the collection, where the QtObject between the two points is left
        // out.
        QTest::newRow("list property") << "objects" << QList<double> { 1, 2 };
        // A single object is not treated as a list of one.
        QTest::newRow("one object") << "p1" << QList<double> {};
        QTest::newRow("number") << "3" << QList<double> {};
        QTest::newRow("text") << "'p1'" << QList<double> {};
        QTest::newRow("undefined") << "undefined" << QList<double> {};
        QTest::newRow("null") << "null" << QList<double> {};
        QTest::newRow("empty array") << "[]" << QList<double> {};
    }

    void toImplList()
    {
        QFETCH(QString, expression);
        QFETCH(QList<double>, xs);
        QQmlEngine engine;
        Receiver receiver;
        // Makes the receiver visible to the expression, which passes its value to take().
        engine.rootContext()->setContextProperty(QStringLiteral("receiver"), &receiver);
        QQmlComponent component(&engine);
        // The collection provides all names the rows use: p1, p2 and other as properties, and its
        // three children as the list.
        component.setData(QByteArrayLiteral("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                                            "PointCollection {\n"
                                            "  id: holder\n"
                                            "  property Point p1: Point { x: 1; y: 1 }\n"
                                            "  property Point p2: Point { x: 2; y: 2 }\n"
                                            "  property QtObject other: QtObject {}\n"
                                            "  Point { x: 1; y: 1 }\n"
                                            "  QtObject {}\n"
                                            "  Point { x: 2; y: 2 }\n"
                                            "}\n"),
            QUrl());
        std::unique_ptr<QObject> holder(component.create());
        QVERIFY2(holder, qPrintable(component.errorString()));

        // The holder is the scope object, so a row can name its properties directly.
        QQmlExpression call(
            engine.rootContext(), holder.get(), QStringLiteral("receiver.take(%1)").arg(expression));
        call.evaluate();
        // A mistake in an expression would leave the received value invalid, and the rows that
        // expect nothing would then pass for the wrong reason.
        QVERIFY2(!call.hasError(), qPrintable(call.error().toString()));
        const QVariant value = receiver.received;

        const auto impls = QmlUtility::toImplList<PointImpl, QmlPoint>(value);
        QList<double> found;
        for (const auto &impl : impls)
            found.append(impl->x());
        QCOMPARE(found, xs);
        // A point is a geometry too; the other objects are neither.
        const auto geometries = QmlUtility::toImplList<GeometryImpl, QmlGeometry>(value);
        // Asking for the base class has to find the same elements as asking for points.
        QCOMPARE(geometries.size(), xs.size());
        // The children of a list stay where they were.
        QQmlListReference children(holder.get(), "objects");
        // Two points and the QtObject are still there after both conversions.
        QCOMPARE(children.count(), 3);
        QCOMPARE(children.at(2)->parent(), holder.get());
    }

    void spatialReferenceListFunctions()
    {
        // One real element and one null, so that a null inside the list can be told from an index
        // outside it.
        QList<std::shared_ptr<SpatialReferenceImpl>> impls { wgs84(), nullptr };
        QObject owner;
        QQmlListProperty<QmlSpatialReference> list(&owner, &impls, &QmlSpatialReference::listAppend,
            &QmlSpatialReference::listCount, &QmlSpatialReference::listAt, &QmlSpatialReference::listClear);
        QCOMPARE(QmlSpatialReference::listCount(&list), 2);
        QCOMPARE(QmlSpatialReference::listAt(&list, -1), nullptr);
        // Index 1 is valid but holds null; -1 and 2 lie outside the list. All three read as null.
        QCOMPARE(QmlSpatialReference::listAt(&list, 1), nullptr);
        QCOMPARE(QmlSpatialReference::listAt(&list, 2), nullptr);
        std::unique_ptr<QmlSpatialReference> first(QmlSpatialReference::listAt(&list, 0));
        std::unique_ptr<QmlSpatialReference> again(QmlSpatialReference::listAt(&list, 0));
        // Each read wraps the element again, so two reads of index 0 give two objects.
        QVERIFY(first && first.get() != again.get());
        QCOMPARE(first->wkid(), 4326);
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
        QmlSpatialReference::listAppend(&list, nullptr);
        QmlSpatialReference::listAppend(&list, first.get());
        // Two elements plus one: the null is ignored and only the real object is added.
        QCOMPARE(impls.size(), 3);
        // The list gets the implementation object of the wrapper itself, which is the one wgs84()
        // returns.
        QCOMPARE(impls.last(), wgs84());
        QmlSpatialReference::listClear(&list);
        QCOMPARE(impls.size(), 0);
    }

    void transformationListFunctions()
    {
        // Transformations: the factory's wrapper of each element, a new one on every read.
        auto step = std::make_shared<GeographicTransformationStepImpl>(1173, false);
        auto transformation = std::make_shared<GeographicTransformationImpl>();
        transformation->setSteps({ step });
        // The element type is the base class, while the object in it is a geographic
        // transformation.
        QList<std::shared_ptr<DatumTransformationImpl>> impls { transformation, nullptr };
        QObject owner;
        QQmlListProperty<QmlDatumTransformation> list(&owner, &impls, &QmlDatumTransformation::listAppend,
            &QmlDatumTransformation::listCount, &QmlDatumTransformation::listAt,
            &QmlDatumTransformation::listClear);
        QCOMPARE(QmlDatumTransformation::listCount(&list), 2);
        QCOMPARE(QmlDatumTransformation::listAt(&list, -1), nullptr);
        QCOMPARE(QmlDatumTransformation::listAt(&list, 1), nullptr);
        QCOMPARE(QmlDatumTransformation::listAt(&list, 2), nullptr);
        std::unique_ptr<QmlDatumTransformation> first(QmlDatumTransformation::listAt(&list, 0));
        std::unique_ptr<QmlDatumTransformation> again(QmlDatumTransformation::listAt(&list, 0));
        // The wrapper class follows the actual kind of the element, not the element type of the
        // list.
        QVERIFY(qobject_cast<QmlGeographicTransformation *>(first.get()) && first.get() != again.get());
        // Shares the core object with the list, so appending the wrapper below adds the same
        // pointer again.
        QCOMPARE(first->rtDatumTransformationImplSP(), impls.first());
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
        QmlDatumTransformation::listAppend(&list, nullptr);
        QmlDatumTransformation::listAppend(&list, first.get());
        QCOMPARE(impls.size(), 3);
        QCOMPARE(impls.last(), impls.first());
        QmlDatumTransformation::listClear(&list);
        QCOMPARE(impls.size(), 0);

        // Steps: the same rules over their own list.
        QList<std::shared_ptr<GeographicTransformationStepImpl>> steps { step, nullptr };
        QQmlListProperty<QmlGeographicTransformationStep> stepList(&owner, &steps,
            &QmlGeographicTransformationStep::listAppend, &QmlGeographicTransformationStep::listCount,
            &QmlGeographicTransformationStep::listAt, &QmlGeographicTransformationStep::listClear);
        QCOMPARE(QmlGeographicTransformationStep::listCount(&stepList), 2);
        QCOMPARE(QmlGeographicTransformationStep::listAt(&stepList, 1), nullptr);
        QCOMPARE(QmlGeographicTransformationStep::listAt(&stepList, 2), nullptr);
        std::unique_ptr<QmlGeographicTransformationStep> read(
            QmlGeographicTransformationStep::listAt(&stepList, 0));
        QVERIFY(read);
        QCOMPARE(read->wkid(), 1173);
        QCOMPARE(QQmlEngine::objectOwnership(read.get()), QQmlEngine::JavaScriptOwnership);
        QmlGeographicTransformationStep::listAppend(&stepList, nullptr);
        QmlGeographicTransformationStep::listAppend(&stepList, read.get());
        QCOMPARE(steps.size(), 3);
        // The appended element is the original step, not a copy with the same ID.
        QCOMPARE(steps.last(), step);
        QmlGeographicTransformationStep::listClear(&stepList);
        QCOMPARE(steps.size(), 0);
    }

    void unitFactory_data()
    {
        QTest::addColumn<int>("unitId");
        QTest::addColumn<QString>("className");
        QTest::newRow("meters") << 9001 << "QmlLinearUnit";
        QTest::newRow("degrees") << 9102 << "QmlAngularUnit";
        QTest::newRow("acres") << 109402 << "QmlAreaUnit";
        QTest::newRow("US survey feet") << 9003 << "QmlLinearUnit";
        // An empty class name stands for no wrapper at all.
        QTest::newRow("unknown") << 123456789 << "";
    }

    void unitFactory()
    {
        QFETCH(int, unitId);
        QFETCH(QString, className);
        std::unique_ptr<QmlUnit> unit(QmlUnitFactory::create(UnitImpl::fromUnitId(unitId)));
        // metaObject() is virtual, so this gives the concrete class although the pointer is of the
        // base type.
        QCOMPARE(unit ? QString::fromLatin1(unit->metaObject()->className()) : QString(), className);
        if (unit) {
            QCOMPARE(unit->unitId(), unitId);
            QCOMPARE(unit->parent(), nullptr);
            QCOMPARE(QQmlEngine::objectOwnership(unit.get()), QQmlEngine::JavaScriptOwnership);
        }
        QCOMPARE(QmlUnitFactory::create(nullptr), nullptr);
    }

    // A unit of another class taken as a linear unit keeps its ID and converts to NaN.
    void linearUnitOverAnotherKind()
    {
        QmlLinearUnit unit(std::shared_ptr<UnitImpl>(std::make_shared<AngularUnitImpl>(9102)), nullptr);
        QCOMPARE(unit.unitId(), 9102);
        // A linear implementation object is available even though the unit passed in is an angular
        // one.
        QVERIFY(unit.rtLinearUnitImpl());
        QVERIFY(qIsNaN(unit.convertToMeters(1)));
        // The wrapper reports its own kind, not the angular one of the object it was given.
        QCOMPARE(unit.unitType(), QmlEnums::UnitType::UnitTypeLinearUnit);
    }

    void segmentFactory()
    {
        QCOMPARE(QmlSegmentFactory::create(nullptr), nullptr);
        // Used as both start and end, which is why the line below counts as closed.
        const auto point = std::make_shared<PointImpl>(1, 1);
        // A segment of the plain base class is not a line segment and gives no wrapper.
        QCOMPARE(QmlSegmentFactory::create(std::make_shared<SegmentImpl>(point, point, nullptr)), nullptr);
        std::unique_ptr<QmlSegment> line(
            QmlSegmentFactory::create(std::make_shared<LineSegmentImpl>(point, point, nullptr)));
        QVERIFY(qobject_cast<QmlLineSegment *>(line.get()));
        QVERIFY(line->isClosed());
        QCOMPARE(QQmlEngine::objectOwnership(line.get()), QQmlEngine::JavaScriptOwnership);
    }

    // A collection or part that holds points while its core object reports no spatial reference: any
    // spatial reference counts as a change and is refused.
    void spatialReferenceOfAFilledCollectionWithoutOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // The messages are compared exactly, including the two spaces after the colon.
        QTest::newRow("point collection")
            << "PointCollection"
            << "Error:  The SpatialReference cannot be changed for a non-empty PointCollection";
        QTest::newRow("part") << "Part"
                              << "Error:  The SpatialReference cannot be changed for a non-empty Part";
        QTest::newRow("part collection")
            << "PartCollection"
            << "Error:  The SpatialReference cannot be changed for a non-empty PartCollection";
    }

    void spatialReferenceOfAFilledCollectionWithoutOne()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // Declared before the wrapper, so it outlives it.
        QmlSpatialReference sr(wgs84(), nullptr);
        std::unique_ptr<QmlObject> wrapper;
        // Reads the reference from the core object itself, past the wrapper, to show whether the
        // refused write got through.
        std::function<std::shared_ptr<SpatialReferenceImpl>()> current;
        if (kind == QLatin1String("PointCollection")) {
            auto impl = std::make_shared<PointCollectionImpl>();
            impl->addPoint(1, 2);
            auto *collection = new QmlPointCollection(impl, nullptr);
            // Called on the concrete pointer before it is stored, because the variable for the
            // wrapper has only the QmlObject type.
            collection->setSpatialReference(&sr);
            wrapper.reset(collection);
            current = [impl] { return impl->spatialReference(); };
        } else if (kind == QLatin1String("Part")) {
            auto impl = std::make_shared<PartImpl>();
            impl->addPoint(1, 2);
            auto *part = new QmlPart(impl, nullptr);
            part->setSpatialReference(&sr);
            wrapper.reset(part);
            current = [impl] { return impl->spatialReference(); };
        } else {
            auto impl = std::make_shared<PartCollectionImpl>();
            // An empty part is enough: the collection counts as filled by its parts, not by their
            // points.
            impl->addPart(std::make_shared<PartImpl>());
            auto *collection = new QmlPartCollection(impl, nullptr);
            collection->setSpatialReference(&sr);
            wrapper.reset(collection);
            current = [impl] { return impl->spatialReference(); };
        }
        // The core still reports none, so the refused reference was not applied.
        QCOMPARE(current(), nullptr);
        QVERIFY(wrapper->error());
        std::unique_ptr<QmlError> error(wrapper->error());
        QCOMPARE(error->message(), message);
    }

    // Builders the core hands out are wrapped by their kind, a new wrapper each time over the same core
    // builder.
    void builderFactory_data()
    {
        // Qt Test requires each value to have the type of its column, hence the conversion to the
        // base pointer in every row.
        QTest::addColumn<std::shared_ptr<GeometryBuilderImpl>>("builder");
        QTest::addColumn<QString>("type");
        QTest::newRow("none") << std::shared_ptr<GeometryBuilderImpl>() << QString();
        QTest::newRow("point") << std::shared_ptr<GeometryBuilderImpl>(std::make_shared<PointBuilderImpl>())
                               << "PointBuilder";
        QTest::newRow("envelope") << std::shared_ptr<GeometryBuilderImpl>(
            std::make_shared<EnvelopeBuilderImpl>())
                                  << "EnvelopeBuilder";
        QTest::newRow("polyline") << std::shared_ptr<GeometryBuilderImpl>(
            std::make_shared<PolylineBuilderImpl>())
                                  << "PolylineBuilder";
        QTest::newRow("polygon") << std::shared_ptr<GeometryBuilderImpl>(
            std::make_shared<PolygonBuilderImpl>())
                                 << "PolygonBuilder";
        QTest::newRow("multipoint") << std::shared_ptr<GeometryBuilderImpl>(
            std::make_shared<MultipointBuilderImpl>())
                                    << "MultipointBuilder";
    }

    void builderFactory()
    {
        QFETCH(std::shared_ptr<GeometryBuilderImpl>, builder);
        QFETCH(QString, type);
        std::unique_ptr<QmlGeometryBuilder> first(QmlGeometryBuilderFactory::create(builder));
        // The empty type marks the row with the null builder, for which no wrapper may be made.
        if (type.isEmpty()) {
            QVERIFY(!first);
            return;
        }
        std::unique_ptr<QmlGeometryBuilder> second(QmlGeometryBuilderFactory::create(builder));
        QCOMPARE(first->objectType(), type);
        QVERIFY(first != second);
        // Two wrappers over one core builder, so both work on the same geometry being built.
        QCOMPARE(first->rtGeometryBuilderImplSP(), second->rtGeometryBuilderImplSP());
        QCOMPARE(first->parent(), nullptr);
        // The two enumerations are different types, so their numbers are compared.
        QCOMPARE(int(first->geometryBuilderType()), int(builder->geometryBuilderType()));
    }
};

// The classes with Q_OBJECT are defined in this source file, so the output of moc has to be
// included after them.
QTEST_MAIN(TestGeometryWrappers)

#include "tst_geometrywrappers.moc"

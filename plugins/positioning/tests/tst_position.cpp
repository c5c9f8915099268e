/*
 * Pins down how PositionInfo stores and compares values and which signals Position emits, in which
 * order, when its properties change. The signal tests attach a SignalRecorder to a Position, make
 * one change and compare the names from take() with an exact list, so an extra, missing or
 * reordered signal fails. Since take() also empties the list, each comparison covers only what
 * happened since the one before. The orders differ between setCoordinate(), setPosition() and
 * setPositionInfo(), and each has its own expected lists.
 */
#include "Position.h"
#include "PositionInfo.h"

#include <QMetaMethod>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sets just the identifier and the strength, so two satellites made here differ only through these
// arguments.
QGeoSatelliteInfo satellite(int identifier, int strength)
{
    QGeoSatelliteInfo info;
    info.setSatelliteIdentifier(identifier);
    info.setSignalStrength(strength);
    return info;
}

} // namespace

// The names of an object's signals in the order they come.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    // Connects every signal the object's class adds to QObject to the one slot, by method index,
    // so a new signal of Position is recorded without a change here. Starting after QObject's own
    // methods leaves out destroyed and objectNameChanged. Changes made before the recorder exists
    // are not seen, which is why the tests check initial values first or create it where recording
    // should begin.
    explicit SignalRecorder(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        // The slot is found by its normalized signature, so renaming record() or giving it a
        // parameter would make this -1 and the connections would fail. Taking no arguments, it
        // fits signals with any parameters.
        const int slot = metaObject()->indexOfSlot("record()");
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                QMetaObject::connect(object, i, this, slot);
        }
    }

    QStringList take()
    {
        const QStringList names = m_names;
        m_names.clear();
        return names;
    }

public slots:
    void record()
    {
        // sender() and senderSignalIndex() are meaningful only while a signal is calling this slot
        // directly, so record() must not be called by hand. The index belongs to the sender's
        // meta-object, hence the lookup there.
        m_names.append(QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()));
    }

private:
    QStringList m_names;
};

class TestPosition : public QObject
{
    Q_OBJECT

private slots:
    void positionInfoAttributes()
    {
        PositionInfo info;
        QVERIFY(!info.isValid());
        // An absent attribute reads as NaN, so reading a value can't tell absent from a stored
        // NaN; hasAttribute() can.
        QVERIFY(std::isnan(info.attribute(PositionInfo::HDOP)));
        QCOMPARE(info.attributeCount(), 0);
        QVERIFY(!info.hasAttribute(PositionInfo::HDOP));

        // Storing NaN still counts as having the attribute and makes the whole value valid.
        info.setAttribute(PositionInfo::HDOP, kNaN);
        QVERIFY(info.isValid());
        QVERIFY(info.hasAttribute(PositionInfo::HDOP));
        // Setting the same key again replaces the value, so the count stays at 1.
        info.setAttribute(PositionInfo::HDOP, 1.5);
        QCOMPARE(info.attributeCount(), 1);
        QCOMPARE(info.attribute(PositionInfo::HDOP), 1.5);
        info.removeAttribute(PositionInfo::HDOP);
        // VDOP was never set; removing an absent attribute changes nothing. With HDOP gone as
        // well, no attribute is left and the value is invalid again.
        info.removeAttribute(PositionInfo::VDOP);
        QVERIFY(!info.isValid());

        // The satellite lists do not make a value valid.
        info.setSatellitesInView({ satellite(3, 40) });
        QVERIFY(!info.isValid());
        QCOMPARE(info.satellitesInView().size(), 1);
    }

    // Rows derived from first change one thing in a copy, so a failing row names the part that the
    // comparison missed.
    void positionInfoEquality_data()
    {
        QTest::addColumn<PositionInfo>("a");
        QTest::addColumn<PositionInfo>("b");
        QTest::addColumn<bool>("equal");

        PositionInfo first;
        first.setAttribute(PositionInfo::HDOP, 0.9);
        first.setAttribute(PositionInfo::FixTypeKey, 1);
        first.setSatellitesInUse({ satellite(3, 40), satellite(7, 33) });
        // Has the same content as first, set in the reverse order, to show that the order of the
        // calls leaves no trace in the comparison.
        PositionInfo reordered;
        reordered.setSatellitesInUse({ satellite(3, 40), satellite(7, 33) });
        reordered.setAttribute(PositionInfo::FixTypeKey, 1);
        reordered.setAttribute(PositionInfo::HDOP, 0.9);
        QTest::newRow("filled in another order") << first << reordered << true;

        PositionInfo extra = first;
        extra.setAttribute(PositionInfo::VDOP, 1.0);
        QTest::newRow("an extra attribute") << first << extra << false;

        PositionInfo otherValue = first;
        otherValue.setAttribute(PositionInfo::HDOP, 1.0);
        QTest::newRow("another value") << first << otherValue << false;

        PositionInfo otherSatellites = first;
        otherSatellites.setSatellitesInUse({ satellite(3, 40), satellite(7, 34) });
        QTest::newRow("another satellite") << first << otherSatellites << false;

        PositionInfo inView = first;
        inView.setSatellitesInView({ satellite(3, 40) });
        QTest::newRow("satellites in view") << first << inView << false;

        // NaN never equals NaN in plain C++ comparison, so the operator has to treat two NaNs as
        // equal; otherwise a copy would differ from its source. The second row keeps a stored NaN
        // apart from no attribute at all.
        PositionInfo withNaN;
        withNaN.setAttribute(PositionInfo::EPE, kNaN);
        QTest::newRow("a NaN equals itself") << withNaN << PositionInfo(withNaN) << true;
        QTest::newRow("NaN is not absent") << withNaN << PositionInfo() << false;
    }

    // Compares in both directions, as a check that walks only one side's attributes would miss an
    // extra one on the other, and requires != to be the exact opposite of ==.
    void positionInfoEquality()
    {
        QFETCH(PositionInfo, a);
        QFETCH(PositionInfo, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
        QCOMPARE(a != b, !equal);
    }

    // Every double-valued property: its signal when the value changes (NaN equals NaN), then its
    // validity signal when it turns to or from NaN.
    void doubleProperties_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("valueSignal");
        QTest::addColumn<QString>("validSignal");
        // The signal names are built from the property name: "hdop" expects hdopChanged and
        // hdopValidChanged. A property added here must follow that pattern.
        const QList<QByteArray> names = { "speed", "horizontalAccuracy", "verticalAccuracy", "direction",
            "verticalSpeed", "hdop", "pdop", "vdop", "differentialAge", "positionAccuracy", "geoidSeparation",
            "latitudeError", "longitudeError", "altitudeError" };
        for (const QByteArray &name : names) {
            QTest::newRow(name.constData()) << name << QString::fromLatin1(name + "Changed")
                                            << QString::fromLatin1(name + "ValidChanged");
        }
        QTest::newRow("magneticVariation") << QByteArray("magneticVariation") << "magneticVariationChanged"
                                           << "magneticVariationValidChanged";
    }

    // Walks one property through NaN, 1.2, 1.2, 2.5, NaN, NaN. The steps to 1.2 and back to NaN
    // give both signals, the step to 2.5 only the value signal, and the two repeats none.
    void doubleProperties()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, valueSignal);
        QFETCH(QString, validSignal);

        Position position;
        const QByteArray validName = property + "Valid";
        QVERIFY(std::isnan(position.property(property).toDouble()));
        QCOMPARE(position.property(validName).toBool(), false);
        SignalRecorder recorder(&position);

        // setProperty() returns false for a name that is not a declared property and makes a
        // dynamic one instead, so the QVERIFY also catches a misspelled name.
        QVERIFY(position.setProperty(property, 1.2));
        QCOMPARE(recorder.take(), QStringList({ valueSignal, validSignal }));
        QCOMPARE(position.property(validName).toBool(), true);
        QVERIFY(position.setProperty(property, 1.2));
        QCOMPARE(recorder.take(), QStringList());
        QVERIFY(position.setProperty(property, 2.5));
        QCOMPARE(recorder.take(), QStringList({ valueSignal }));
        QCOMPARE(position.property(property).toDouble(), 2.5);
        QVERIFY(position.setProperty(property, kNaN));
        QCOMPARE(recorder.take(), QStringList({ valueSignal, validSignal }));
        QCOMPARE(position.property(validName).toBool(), false);
        QVERIFY(position.setProperty(property, kNaN));
        QCOMPARE(recorder.take(), QStringList());
    }

    // The second column is the number that reads back while nothing has been set: -1 for the
    // station, 0 for the two counts.
    void integerProperties_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("absent");
        QTest::newRow("referenceStationId") << QByteArray("referenceStationId") << -1;
        QTest::newRow("satellitesVisible") << QByteArray("satellitesVisible") << 0;
        QTest::newRow("satellitesInUse") << QByteArray("satellitesInUse") << 0;
    }

    void integerProperties()
    {
        QFETCH(QByteArray, property);
        QFETCH(int, absent);
        const QString valueSignal = QString::fromLatin1(property + "Changed");
        const QString validSignal = QString::fromLatin1(property + "ValidChanged");

        Position position;
        QCOMPARE(position.property(property).toInt(), absent);
        QCOMPARE(position.property(property + "Valid").toBool(), false);
        SignalRecorder recorder(&position);
        // An absent value differs from every number, the one it reads as too.
        QVERIFY(position.setProperty(property, absent));
        QCOMPARE(recorder.take(), QStringList({ valueSignal, validSignal }));
        // The property is already valid from the step before, so going to 5 gives the value signal
        // alone.
        QVERIFY(position.setProperty(property, 5));
        QCOMPARE(recorder.take(), QStringList({ valueSignal }));
        QVERIFY(position.setProperty(property, 5));
        QCOMPARE(recorder.take(), QStringList());
        QCOMPARE(position.property(property).toInt(), 5);
        QCOMPARE(position.property(property + "Valid").toBool(), true);
    }

    // Unlike the integer properties, setting an unset enumeration to the value it already reads as
    // gives only the validity signal: NoFix after nothing turns fixTypeValid on, but fixType()
    // reads the same before and after.
    void enumerationProperties()
    {
        Position position;
        SignalRecorder recorder(&position);
        QCOMPARE(position.fixType(), PositionInfo::NoFix);
        position.setFixType(PositionInfo::NoFix);
        QCOMPARE(recorder.take(), QStringList({ "fixTypeValidChanged" }));
        QVERIFY(position.isFixTypeValid());
        position.setFixType(PositionInfo::RTKFixed);
        QCOMPARE(recorder.take(), QStringList({ "fixTypeChanged" }));
        QCOMPARE(position.fixType(), PositionInfo::RTKFixed);

        QCOMPARE(position.accuracyType(), PositionInfo::Unknown);
        position.setAccuracyType(PositionInfo::Unknown);
        QCOMPARE(recorder.take(), QStringList({ "accuracyTypeValidChanged" }));
        position.setAccuracyType(PositionInfo::RMS);
        QCOMPARE(recorder.take(), QStringList({ "accuracyTypeChanged" }));
        position.setAccuracyType(PositionInfo::RMS);
        QCOMPARE(recorder.take(), QStringList());
    }

    // Each validity signal comes when that validity turns; the coordinate's signal always.
    void coordinate()
    {
        Position position;
        SignalRecorder recorder(&position);
        // A two-dimensional coordinate has a NaN altitude, so altitudeValid stays off and gives no
        // signal until the 500 m of the next step.
        position.setCoordinate(QGeoCoordinate(48.1, 11.5));
        QCOMPARE(recorder.take(),
            QStringList({ "longitudeValidChanged", "latitudeValidChanged", "coordinateChanged" }));
        QVERIFY(position.isLatitudeValid() && position.isLongitudeValid() && !position.isAltitudeValid());
        position.setCoordinate(QGeoCoordinate(48.1, 11.5, 500));
        QCOMPARE(recorder.take(), QStringList({ "altitudeValidChanged", "coordinateChanged" }));
        position.setCoordinate(QGeoCoordinate(48.2, 11.6, 501));
        QCOMPARE(recorder.take(), QStringList({ "coordinateChanged" }));
        // An empty coordinate turns all three validities off at once, which shows their full
        // order: altitude, longitude, latitude, then the coordinate itself.
        position.setCoordinate(QGeoCoordinate());
        QCOMPARE(recorder.take(),
            QStringList({ "altitudeValidChanged", "longitudeValidChanged", "latitudeValidChanged",
                "coordinateChanged" }));

        const QDateTime time(QDate(2024, 6, 15), QTime(10, 15), Qt::UTC);
        // Set twice on purpose: the second call carries an equal time and must be silent, so one
        // signal is expected.
        position.setTimestamp(time);
        position.setTimestamp(time);
        QCOMPARE(recorder.take(), QStringList({ "timestampChanged" }));
    }

    void basicFixFromASource()
    {
        Position position;
        SignalRecorder recorder(&position);
        QGeoPositionInfo info(
            QGeoCoordinate(48.1, 11.5, 545.4), QDateTime(QDate(2024, 6, 15), QTime(10, 15), Qt::UTC));
        info.setAttribute(QGeoPositionInfo::Direction, 84.4);
        info.setAttribute(QGeoPositionInfo::GroundSpeed, 11.5);
        info.setAttribute(QGeoPositionInfo::VerticalSpeed, 0.5);
        info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, 4.2);
        info.setAttribute(QGeoPositionInfo::VerticalAccuracy, 9.0);
        info.setAttribute(QGeoPositionInfo::MagneticVariation, -3.1);
        position.setPosition(info);
        // Here the coordinate's signal comes before the validities, and those run latitude,
        // longitude, altitude, the reverse of what setCoordinate() gives. Each attribute then
        // gives its value signal before its validity signal.
        QCOMPARE(recorder.take(),
            QStringList({ "timestampChanged", "coordinateChanged", "latitudeValidChanged",
                "longitudeValidChanged", "altitudeValidChanged", "directionChanged", "directionValidChanged",
                "speedChanged", "speedValidChanged", "verticalSpeedChanged", "verticalSpeedValidChanged",
                "horizontalAccuracyChanged", "horizontalAccuracyValidChanged", "verticalAccuracyChanged",
                "verticalAccuracyValidChanged", "magneticVariationChanged",
                "magneticVariationValidChanged" }));
        QCOMPARE(position.speed(), 11.5);
        QCOMPARE(position.magneticVariation(), -3.1);

        // Applying an identical fix again must be silent throughout.
        position.setPosition(info);
        QCOMPARE(recorder.take(), QStringList());

        // The copy keeps the time and the other attributes, so they give no signals. The new
        // coordinate has no altitude, which turns altitudeValid off, while latitude and longitude
        // stay valid. Speed goes from 11.5 to 12 and stays valid, so only its value signal comes.
        QGeoPositionInfo moved = info;
        moved.setCoordinate(QGeoCoordinate(48.2, 11.5));
        moved.setAttribute(QGeoPositionInfo::GroundSpeed, 12.0);
        position.setPosition(moved);
        QCOMPARE(
            recorder.take(), QStringList({ "coordinateChanged", "altitudeValidChanged", "speedChanged" }));
    }

    void extendedFixFromASource()
    {
        Position position;
        SignalRecorder recorder(&position);
        PositionInfo info;
        info.setAttribute(PositionInfo::HDOP, 0.9);
        info.setAttribute(PositionInfo::FixTypeKey, PositionInfo::GPS);
        info.setAttribute(PositionInfo::SatellitesInUse, 8);
        info.setAttribute(PositionInfo::AccuracyTypeKey, PositionInfo::DOP);
        position.setPositionInfo(info);
        // In an extended fix the validity signal precedes the value signal, the opposite of
        // setPosition(). The list also holds satellitesVisibleValidChanged, although this info
        // carries no such count and no value signal follows it.
        QCOMPARE(recorder.take(),
            QStringList({ "hdopValidChanged", "hdopChanged", "fixTypeValidChanged", "fixTypeChanged",
                "satellitesVisibleValidChanged", "satellitesInUseValidChanged", "satellitesInUseChanged",
                "accuracyTypeValidChanged", "accuracyTypeChanged" }));
        QCOMPARE(position.hdop(), 0.9);
        QCOMPARE(position.satellitesInUse(), 8);

        // An empty extended fix after one with HDOP 0.9.
        Position other;
        PositionInfo hdopOnly;
        hdopOnly.setAttribute(PositionInfo::HDOP, 0.9);
        other.setPositionInfo(hdopOnly);
        SignalRecorder otherRecorder(&other);
        other.setPositionInfo(PositionInfo());
        // HDOP goes from 0.9 to absent and gives both signals. The two satellite validity signals
        // are expected as well, though neither count was present before or after.
        QCOMPARE(otherRecorder.take(),
            QStringList({ "hdopValidChanged", "hdopChanged", "satellitesVisibleValidChanged",
                "satellitesInUseValidChanged" }));
        QVERIFY(std::isnan(other.hdop()));
    }

    // Revision 0 means a signal declared without one. The names carry their parentheses because
    // indexOfSignal() matches a whole signature, not a bare name.
    void revisionsOfTheSignals_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("revision");
        QTest::newRow("directionValidChanged") << QByteArray("directionValidChanged()") << 1;
        QTest::newRow("directionChanged") << QByteArray("directionChanged()") << 1;
        QTest::newRow("verticalSpeedValidChanged") << QByteArray("verticalSpeedValidChanged()") << 1;
        QTest::newRow("verticalSpeedChanged") << QByteArray("verticalSpeedChanged()") << 1;
        QTest::newRow("magneticVariationChanged") << QByteArray("magneticVariationChanged()") << 2;
        QTest::newRow("magneticVariationValidChanged") << QByteArray("magneticVariationValidChanged()") << 2;
        QTest::newRow("speedChanged") << QByteArray("speedChanged()") << 0;
    }

    void revisionsOfTheSignals()
    {
        QFETCH(QByteArray, signal);
        QFETCH(int, revision);
        const QMetaObject &meta = Position::staticMetaObject;
        const int index = meta.indexOfSignal(signal.constData());
        QVERIFY(index >= 0);
        QCOMPARE(meta.method(index).revision(), revision);
        // Subtracting the offsets leaves out what QObject contributes, so these are the counts of
        // Position's own properties and methods. Adding or removing either means changing the
        // number here; the check repeats for each row.
        QCOMPARE(meta.propertyCount() - meta.propertyOffset(), 45);
        QCOMPARE(meta.methodCount() - meta.methodOffset(), 45);
    }
};

// The classes tested here need no window system, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestPosition)
#include "tst_position.moc"

/*
 * Checks how GSA and GSV sentences turn into lists of satellites in use and in view, first on the
 * NMEA-fed source, then through the QML type and its list models. Small builders make the
 * sentences, a feed hands them to the source, and a recorder or the model rows show what came out.
 * The source remembers satellites between epochs, and a GSA can name only those a GSV has already
 * reported, so a test often needs one epoch to introduce satellites and another to see them in
 * use. Platform plugins are switched off before the first test.
 */
#include "GPSSatelliteInfoSourceInternal.h"
#include "LogCapture.h"
#include "PositioningTestSupport.h"
#include "SatelliteInfo.h"
#include "SatelliteInfoSource.h"
#include "SatelliteListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using PositioningTest::NmeaFeed;
using PositioningTest::sentence;

namespace {

// Opens an epoch. It is neither GSA nor GSV, but the block before it has already gone out at the
// RMC, so it causes no second emission.
const QByteArray kGga = sentence("GPGGA,101511.00,4807.040,N,01131.002,E,1,04,0.9,545.4,M,46.9,M,,");
const QByteArray kRmc = sentence("GPRMC,101511.00,A,4807.040,N,01131.002,E,10.0,84.4,150624,,");

// One GSV message of a GPS cycle; elevation, azimuth and signal strength made from the number.
QByteArray gsv(int count, int number, int inView, const QList<int> &satellites)
{
    // `inView` is the total of the whole cycle, not of this message. For example, gsv(2, 1, 6, {
    // 3, 7, 11, 16 }) starts with GPGSV,2,1,6 and gives satellite 3 the fields 3,13,9,23.
    QByteArray body = "GPGSV," + QByteArray::number(count) + ',' + QByteArray::number(number) + ','
        + QByteArray::number(inView);
    // Elevation is the number plus 10, azimuth three times the number, signal strength the number
    // plus 20. Numbers up to 80 keep the elevation within 90 degrees.
    for (const int prn : satellites)
        body += QStringLiteral(",%1,%2,%3,%4").arg(prn).arg(prn + 10).arg(prn * 3).arg(prn + 20).toLatin1();
    return sentence(body);
}

// A whole GSV cycle for these satellites, four to a message.
QList<QByteArray> gsvCycle(const QList<int> &satellites)
{
    // Rounds up: six satellites need (6 + 3) / 4 = 2 messages. An empty list would give 0 and is
    // raised to 1, so that a message saying "none in view" still goes out.
    const int count = qMax(1, (satellites.size() + 3) / 4);
    QList<QByteArray> messages;
    // Message numbers start at 1, and mid() cuts the last group short: of six satellites, the
    // second message takes two.
    for (int i = 0; i < count; ++i)
        messages.append(gsv(count, i + 1, satellites.size(), satellites.mid(4 * i, 4)));
    return messages;
}

// Mode 3 is a 3D fix; the tests pass 1, no fix, together with an empty list.
QByteArray gsa(const QList<int> &satellites, int mode = 3)
{
    QByteArray body = "GPGSA,A," + QByteArray::number(mode);
    // A GSA has twelve satellite fields whether they are used or not, so unused ones are written
    // empty to keep the values after them in place. Numbers are padded to two digits, 3 becoming
    // 03, and satellites beyond the twelfth are left out.
    for (int i = 0; i < 12; ++i)
        body += ','
            + (i < satellites.size() ? QByteArray::number(satellites.at(i)).rightJustified(2, '0')
                                     : QByteArray());
    return sentence(body + ",2.0,1.1,1.7");
}

// One epoch: the fix, the satellites in use and in view, and the RMC that ends the block.
QList<QByteArray> epoch(const QList<int> &inUse, const QList<int> &inView)
{
    // The order matters: the GSA comes before the GSVs, so it is matched with the satellites of
    // earlier epochs, and the closing RMC is what releases the block.
    return QList<QByteArray> { kGga, gsa(inUse) } + gsvCycle(inView) + QList<QByteArray> { kRmc };
}

// Keeps the order of the list, so comparisons check the order as well as the content.
QList<int> identifiers(const QList<QGeoSatelliteInfo> &satellites)
{
    QList<int> result;
    for (const QGeoSatelliteInfo &satellite : satellites)
        result.append(satellite.satelliteIdentifier());
    return result;
}

// Reads through index() and data() as a view does, so the result is the order a view would show.
QList<int> rows(const SatelliteListModel *model)
{
    QList<int> result;
    for (int row = 0; row < model->rowCount(); ++row)
        result.append(model->data(model->index(row), SatelliteListModel::IdentifierRole).toInt());
    return result;
}

// Parallel to rows(): flag n belongs to identifier n.
QList<bool> inUseRoles(const SatelliteListModel *model)
{
    QList<bool> result;
    for (int row = 0; row < model->rowCount(); ++row)
        result.append(model->data(model->index(row), SatelliteListModel::InUseRole).toBool());
    return result;
}

// The satellite signals of a source in the order they come.
class Emissions
{
public:
    // The connections last as long as the source and the lambdas use `this`, so the recorder must
    // stay where it was created and the source must not emit once it has gone.
    explicit Emissions(QGeoSatelliteInfoSource *source)
    {
        QObject::connect(source, &QGeoSatelliteInfoSource::satellitesInUseUpdated, source,
            [this](const QList<QGeoSatelliteInfo> &list) {
                m_names.append(QStringLiteral("inUse"));
                m_inUse.append(identifiers(list));
            });
        QObject::connect(source, &QGeoSatelliteInfoSource::satellitesInViewUpdated, source,
            [this](const QList<QGeoSatelliteInfo> &list) {
                m_names.append(QStringLiteral("inView"));
                m_inView.append(identifiers(list));
            });
        // A time-out adds a name but no list, so positions in names() do not match positions in
        // inUse() or inView().
        QObject::connect(source, &QGeoSatelliteInfoSource::requestTimeout, source,
            [this]() { m_names.append(QStringLiteral("requestTimeout")); });
    }

    QStringList names() const { return m_names; }
    QList<QList<int>> inUse() const { return m_inUse; }
    QList<QList<int>> inView() const { return m_inView; }

private:
    QStringList m_names;
    QList<QList<int>> m_inUse;
    QList<QList<int>> m_inView;
};

} // namespace

// Each test builds its own source and feed, so no satellites carry over from one test to the next.
class TestSatellites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PositioningTest::withoutPlatformPlugins();
        // Registers the enum with the meta-object system, so that the error spy in failures() can
        // store its argument.
        qRegisterMetaType<QGeoSatelliteInfoSource::Error>();
    }

    // A block of GSA and GSV sentences goes out once, in use first, at the next other sentence.
    void oneEmissionPerBlock()
    {
        NmeaFeed feed;
        QVERIFY(feed.isReady());
        GPSSatelliteInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        Emissions emissions(&source);
        source.startUpdates();
        QVERIFY(feed.device()->isConnected());

        QVERIFY(
            feed.write({ kGga, gsa({ 3, 7 }), gsv(2, 1, 6, { 3, 7, 11, 16 }), gsv(2, 2, 6, { 20, 26 }) }));
        // All six satellites have arrived, four and two, yet nothing goes out: a complete cycle
        // alone does not end the block.
        QCOMPARE(emissions.names(), QStringList());
        QVERIFY(feed.writeLine(kRmc));
        QCOMPARE(emissions.names(), QStringList({ "inUse", "inView" }));
        QCOMPARE(emissions.inView().last(), QList<int>({ 3, 7, 11, 16, 20, 26 }));
        // The first GSA came before any satellite was known: none to name yet.
        QCOMPARE(emissions.inUse().last(), QList<int>());

        // The next epochs give one pair each.
        QVERIFY(feed.write(epoch({ 3, 7 }, { 3, 7, 11 })));
        QVERIFY(feed.write(epoch({ 7, 11 }, { 3, 7, 11 })));
        QCOMPARE(emissions.names(), QStringList({ "inUse", "inView", "inUse", "inView", "inUse", "inView" }));
        // Index 0 is the empty list of the first block, so the two epochs just written are at 1
        // and 2.
        QCOMPARE(emissions.inUse().at(1), QList<int>({ 3, 7 }));
        QCOMPARE(emissions.inUse().at(2), QList<int>({ 7, 11 }));

        // A lost fix: the GSA names none, and none is in use any more.
        QVERIFY(feed.write({ sentence("GPGGA,101512.00,,,,,0,00,,,M,,M,,"), gsa({}, 1), kRmc }));
        QCOMPARE(emissions.inUse().last(), QList<int>());
        // There were six names before. This block adds two even though it contains no GSV: both
        // signals go out for it.
        QCOMPARE(emissions.names().size(), 8);

        // A receiver that sends only GSA and GSV never triggers an emission.
        QVERIFY(feed.write(QList<QByteArray> { gsa({ 3 }) } + gsvCycle({ 3, 4 })));
        QCOMPARE(emissions.names().size(), 8);
    }

    // The interval is 0 or at least 50: anything else below the minimum, negative values included,
    // is raised to it.
    void updateIntervals()
    {
        GPSSatelliteInfoSourceInternal source(nullptr);
        QCOMPARE(source.minimumUpdateInterval(), 50);
        // Only the first pair is spelled out; it fixes the element type for the bare braces after
        // it.
        for (const auto &[requested, stored] : { std::pair { 10, 50 }, { -3, 50 }, { 0, 0 }, { 700, 700 } }) {
            source.setUpdateInterval(requested);
            QCOMPARE(source.updateInterval(), stored);
        }
    }

    // 20 is below the minimum of 50 and -1 is negative. Both are turned down inside the call,
    // before the source becomes active or touches the device.
    void shortRequestsTimeOutAtOnce()
    {
        NmeaFeed feed;
        GPSSatelliteInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        Emissions emissions(&source);
        source.requestUpdate(20);
        source.requestUpdate(-1);
        QCOMPARE(emissions.names(), QStringList({ "requestTimeout", "requestTimeout" }));
        QVERIFY(!source.isActive());
        QCOMPARE(feed.device()->connectWrites(), 0);
    }

    // A request made while stopped gathers until its time-out, then delivers what it has.
    void requestWhileStopped_data()
    {
        QTest::addColumn<QList<QByteArray>>("sentences");
        QTest::addColumn<QStringList>("expected");
        // The expected order is in view first, the reverse of what running updates give.
        QTest::newRow("a complete cycle") << epoch({ 3 }, { 3, 4 }) << QStringList({ "inView", "inUse" });
        // The message says it is the first of two and the second never comes, so the cycle stays
        // incomplete and the request ends with a time-out.
        QTest::newRow("no complete cycle") << QList<QByteArray> { kGga, gsv(2, 1, 6, { 3, 4, 5, 6 }), kRmc }
                                           << QStringList({ "requestTimeout" });
    }

    void requestWhileStopped()
    {
        QFETCH(QList<QByteArray>, sentences);
        QFETCH(QStringList, expected);
        NmeaFeed feed;
        GPSSatelliteInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        Emissions emissions(&source);
        QSignalSpy activity(&source, &GPSSatelliteInfoSourceInternal::activityChanged);
        source.requestUpdate(300);
        QVERIFY(source.isActive());
        // The request itself connects the device, and does so once.
        QCOMPARE(feed.device()->connectWrites(), 1);
        QVERIFY(feed.write(sentences));
        // The RMC has ended the block, but a request holds its result back until the 300 ms are
        // over.
        QCOMPARE(emissions.names(), QStringList());
        QTRY_COMPARE(emissions.names(), expected);
        QVERIFY(!source.isActive());
        // One change when the request starts and one when it ends.
        QCOMPARE(activity.count(), 2);

        // The request's feed ended with it.
        QVERIFY(feed.write(epoch({ 3 }, { 3, 4 })));
        QCOMPARE(emissions.names(), expected);
    }

    // Starting over a pending request, and then again, must leave a single link to the feed: a
    // doubled one would give four signals for the epoch instead of two. The pending request does
    // not hold back running updates either.
    void startingTwice()
    {
        NmeaFeed feed;
        GPSSatelliteInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        source.requestUpdate(5000);
        source.startUpdates();
        source.startUpdates();
        Emissions emissions(&source);
        QVERIFY(feed.write(epoch({ 3 }, { 3, 4 })));
        QCOMPARE(emissions.names(), QStringList({ "inUse", "inView" }));
        // One stop is enough after two starts: starts are not counted.
        source.stopUpdates();
        QVERIFY(!source.isRunning());
    }

    // A new device in the NmeaSource: both lists go out empty and the parser forgets its satellites.
    void newDeviceInTheNmeaSource()
    {
        NmeaFeed feed;
        GPSSatelliteInfoSourceInternal source(nullptr);
        source.setNmeaSource(QVariant::fromValue<QObject *>(feed.nmea()));
        source.startUpdates();
        QVERIFY(feed.write(epoch({ 3 }, { 3, 4 })));
        // Attached after the first epoch, so it records only what the change of device causes.
        Emissions emissions(&source);
        // Declared before the device built on it, so that it is destroyed after the device.
        PseudoTerminal terminal;
        PositioningTest::GpsDevice other(terminal);
        feed.nmea()->setSource(QVariant::fromValue<QObject *>(&other));
        // In view goes out first here, the reverse of the order at the end of a block.
        QCOMPARE(emissions.names(), QStringList({ "inView", "inUse" }));
        QCOMPARE(emissions.inView().first(), QList<int>());
        QCOMPARE(emissions.inUse().first(), QList<int>());
        QCOMPARE(source.error(), QGeoSatelliteInfoSource::NoError);
    }

    // Two ways to fail. With no NmeaSource the source does not start and reports an error; with an
    // object that has no `source` property it runs but logs a warning.
    void failures()
    {
        GPSSatelliteInfoSourceInternal source(nullptr);
        // `error` is both a getter and a signal, so the signal has to be picked by its argument
        // type.
        QSignalSpy errors(
            &source, QOverload<QGeoSatelliteInfoSource::Error>::of(&QGeoSatelliteInfoSource::error));
        source.startUpdates();
        QVERIFY(!source.isRunning());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(source.error(), QGeoSatelliteInfoSource::UnknownSourceError);

        // An NmeaSource without `source`: the warning; a request also times out with the error.
        QObject plain;
        source.setNmeaSource(QVariant::fromValue(&plain));
        LogCapture log;
        Emissions emissions(&source);
        source.startUpdates();
        // Running only means that updates were asked for: it stays true although connecting
        // failed.
        QVERIFY(source.isRunning());
        const QString warning = QStringLiteral("Failed to connect to source. Set Device's connected property "
                                               "to true or call connectToHost on the socket.");
        QCOMPARE(log.matching(warning).size(), 1);
        source.stopUpdates();
        errors.clear();
        source.requestUpdate(1000);
        // The request tries to connect again, hence the second warning.
        QCOMPARE(log.matching(warning).size(), 2);
        // The 1000 ms are not waited for: no event loop has run since the call, so the time-out
        // was emitted inside it.
        QCOMPARE(emissions.names(), QStringList({ "requestTimeout" }));
        QCOMPARE(errors.count(), 1);
        QVERIFY(!source.isActive());
    }

    // The QML type: both models follow the NMEA source; the in-view rows stay sorted, and the in-use
    // model is reset so that views see its rows.
    void modelsInQml()
    {
        // The Instantiator acts as a view and makes one object for each row. inUseShown() joins
        // them as "3+ 7+", with a plus where the isInUse role is true, so it shows what a delegate
        // really got and not only what the model holds.
        PositioningTest::QmlReceiver qml(
            "property SatelliteInfoSource satellites: SatelliteInfoSource { nmeaSource: nmea; active: true "
            "}\n"
            "property Instantiator inUseView: Instantiator {\n"
            "    model: satellites.satellitesInUse\n"
            "    delegate: QtObject { property int identifier: satelliteIdentifier; property bool used: "
            "isInUse }\n"
            "}\n"
            "function inUseShown() { var r = []; for (var i = 0; i < inUseView.count; ++i)"
            " r.push(inUseView.objectAt(i).identifier + (inUseView.objectAt(i).used ? '+' : '-')); return "
            "r.join(' ') }");
        QVERIFY2(qml.root(), qPrintable(qml.errors()));
        auto source = qml.object<SatelliteInfoSource>("satellites");
        QVERIFY(source->isValid());
        QVERIFY(!source->isActive());
        // `active: true` in the QML is applied by the event loop, not during creation.
        QTRY_VERIFY(source->isActive());
        QCOMPARE(source->name(), QString());
        SatelliteListModel *inView = source->satellitesInView();
        SatelliteListModel *inUse = source->satellitesInUse();
        // Already true before a sentence has been written, and false for the in-use model, so it
        // does not tell whether there are rows.
        QVERIFY(inView->satelliteInfoAvailable());
        QVERIFY(!inUse->satelliteInfoAvailable());
        // The testers check after every model change that signals, indexes and rows agree, and
        // report a breach as a failure of this test.
        QAbstractItemModelTester inViewTester(inView, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester inUseTester(inUse, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inViewCount(inView, &SatelliteListModel::countChanged);
        QSignalSpy inUseCount(inUse, &SatelliteListModel::countChanged);

        QVERIFY(qml.write(epoch({ 3, 7 }, { 12, 3, 7 })));
        // The GSV lists 12, 3, 7, and the rows come out ascending.
        QCOMPARE(rows(inView), QList<int>({ 3, 7, 12 }));
        // Going from no rows to three counts as one change, not three.
        QCOMPARE(inViewCount.count(), 1);
        // A GSA names only satellites a GSV has reported: the in-use list follows one epoch later.
        QVERIFY(qml.write(epoch({ 3, 7 }, { 12, 3, 7 })));
        QCOMPARE(rows(inUse), QList<int>({ 3, 7 }));
        QCOMPARE(inUseRoles(inView), QList<bool>({ true, true, false }));
        QCOMPARE(qml.evaluate(QStringLiteral("inUseShown()")).toString(), QStringLiteral("3+ 7+"));

        // Other satellites in use, as many as before: the view sees them.
        inUseCount.clear();
        // Satellite 12 has been in view since the first epoch, so this GSA can name it at once.
        QVERIFY(qml.write(epoch({ 3, 12 }, { 12, 3, 7 })));
        QCOMPARE(rows(inUse), QList<int>({ 3, 12 }));
        // Two rows before and two after, so countChanged stays silent. A view that relied on it
        // would go on showing 7, which is why the delegates are read next.
        QCOMPARE(inUseCount.count(), 0);
        QCOMPARE(qml.evaluate(QStringLiteral("inUseShown()")).toString(), QStringLiteral("3+ 12+"));
        QCOMPARE(inUseRoles(inUse), QList<bool>({ true, true }));
        QCOMPARE(qml.evaluate(QStringLiteral("satellites.satellitesInUse.get(1).isInUse")), QVariant(true));

        // Other satellites in view, as many as before.
        inViewCount.clear();
        QVERIFY(qml.write(epoch({ 3, 12 }, { 20, 7, 3 })));
        QCOMPARE(rows(inView), QList<int>({ 3, 7, 20 }));
        QCOMPARE(inViewCount.count(), 0);
        // The GSA still names 12, but this epoch's GSVs no longer list it, so 12 leaves the in-use
        // rows as well.
        QCOMPARE(rows(inUse), QList<int>({ 3 }));
        QCOMPARE(qml.evaluate(QStringLiteral("satellites.satellitesInView.get(2).satelliteIdentifier")),
            QVariant(20));
        // gsv() makes the elevation from the number: 20 + 10 = 30.
        QCOMPARE(
            qml.evaluate(QStringLiteral("satellites.satellitesInView.get(2).elevation")), QVariant(30.0));
        // Three rows end at index 2, so 3 is the first index past them.
        QCOMPARE(qml.evaluate(QStringLiteral("satellites.satellitesInView.get(3) === null")), QVariant(true));

        // The fix is lost: nothing in use.
        inUseCount.clear();
        QVERIFY(qml.write({ sentence("GPGGA,101512.00,,,,,0,00,,,M,,M,,"), gsa({}, 1), kRmc }));
        QCOMPARE(rows(inUse), QList<int>());
        // This block has no GSV, so the three in-view rows stay and only their flags are cleared.
        QCOMPARE(inUseRoles(inView), QList<bool>({ false, false, false }));
        QCOMPARE(inUseCount.count(), 1);

        // A request that expires also stops running updates, and active follows.
        QSignalSpy active(source, &SatelliteInfoSource::activeChanged);
        QSignalSpy timeouts(source, &SatelliteInfoSource::requestUpdateTimeout);
        // 60 is above the minimum of 50, so the request is accepted and runs out later instead of
        // being refused at once.
        source->nmeaFedSource()->requestUpdate(60);
        QTRY_VERIFY(!source->isActive());
        QCOMPARE(active.count(), 1);
        QVERIFY(!source->nmeaFedSource()->isRunning());
        // No time-out reaches the QML type, although the request has ended.
        QCOMPARE(timeouts.count(), 0);
    }

    // Unlike `active: true`, requestUpdate() makes the source active inside the call, and stop()
    // withdraws the request before it has run out.
    void requestUpdateFromQml()
    {
        PositioningTest::QmlReceiver qml(
            "property SatelliteInfoSource satellites: SatelliteInfoSource { nmeaSource: nmea }");
        QVERIFY2(qml.root(), qPrintable(qml.errors()));
        auto source = qml.object<SatelliteInfoSource>("satellites");
        QSignalSpy active(source, &SatelliteInfoSource::activeChanged);
        source->requestUpdate();
        QVERIFY(source->isActive());
        QVERIFY(source->nmeaFedSource()->isActive());
        QCOMPARE(active.count(), 1);
        source->stop();
        QVERIFY(!source->isActive());

        // Without a source property the request fails at once, and active does not stay set.
        QObject plain;
        source->setNmeaSource(QVariant::fromValue(&plain));
        active.clear();
        QSignalSpy errors(source, &SatelliteInfoSource::sourceErrorChanged);
        source->requestUpdate();
        QVERIFY(!source->isActive());
        // On for the request and off again when it fails, both inside the call.
        QCOMPARE(active.count(), 2);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(source->sourceError(), SatelliteInfoSource::UnknownSourceError);
    }

    // Here a URL selects no satellite source, unlike in PositionSource, but the value is kept and
    // reads back. With no source, `active: true` has nothing to start.
    void urlsAreNoSatelliteSource()
    {
        auto engine = TestQml::newEngine();
        auto object = PositioningTest::createQml(
            *engine, "SatelliteInfoSource { nmeaSource: \"socket://127.0.0.1:2947\"; active: true }");
        QVERIFY(object);
        auto source = qobject_cast<SatelliteInfoSource *>(object.get());
        QVERIFY(!source->isValid());
        QCOMPARE(source->nmeaSource().toString(), QStringLiteral("socket://127.0.0.1:2947"));
        // Delivers a deferred activation, if there is one, before checking that active is still
        // false.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!source->isActive());

        // Null with nothing in place installs the platform default, here none.
        QSignalSpy nmeaChanged(source, &SatelliteInfoSource::nmeaSourceChanged);
        source->setNmeaSource(QVariant());
        // Validity was false before and after; the change reported is the stored URL giving way to
        // null.
        QCOMPARE(nmeaChanged.count(), 1);
        QVERIFY(!source->isValid());
    }

    void updateIntervalOfTheQmlType()
    {
        PositioningTest::QmlReceiver qml("property SatelliteInfoSource satellites: SatelliteInfoSource { "
                                         "nmeaSource: nmea; updateInterval: 700 }");
        QVERIFY2(qml.root(), qPrintable(qml.errors()));
        auto source = qml.object<SatelliteInfoSource>("satellites");
        // The NMEA-fed source does not take the interval given before it.
        QCOMPARE(source->updateInterval(), 0);
        QSignalSpy changed(source, &SatelliteInfoSource::updateIntervalChanged);
        // Raised to the minimum of 50 on the way, which is one change from 0.
        source->setUpdateInterval(10);
        QCOMPARE(source->updateInterval(), 50);
        QCOMPARE(changed.count(), 1);
        // Already the stored value after the raise, so nothing is signalled.
        source->setUpdateInterval(50);
        QCOMPARE(changed.count(), 1);
    }

    // The model on its own: rows, roles and lookups at the edges.
    void model()
    {
        // Never started: the test emits the source's signals itself, so the model is exercised
        // without a parser or a device.
        GPSSatelliteInfoSourceInternal source(nullptr);
        SatelliteListModel model(&source, nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy count(&model, &SatelliteListModel::countChanged);
        QSignalSpy resetInUse(&model, &SatelliteListModel::resetSatellitesInUse);

        QGeoSatelliteInfo unknownElevation;
        unknownElevation.setSatelliteIdentifier(9);
        unknownElevation.setSignalStrength(30);
        // The copy takes over the signal strength of 30. knownAgain repeats identifier 4 with 44,
        // which makes a duplicate that can be told apart.
        QGeoSatelliteInfo known = unknownElevation;
        known.setSatelliteIdentifier(4);
        known.setAttribute(QGeoSatelliteInfo::Elevation, 45);
        known.setAttribute(QGeoSatelliteInfo::Azimuth, 120);
        QGeoSatelliteInfo knownAgain = known;
        knownAgain.setSignalStrength(44);

        // Three entries but two identifiers: the later entry for 4 replaces the earlier one, so
        // its row shows 44 and not 30, and the rows are sorted although 9 came first.
        emit source.satellitesInViewUpdated({ unknownElevation, known, knownAgain });
        QCOMPARE(rows(&model), QList<int>({ 4, 9 }));
        QCOMPARE(count.count(), 1);
        QCOMPARE(model.data(model.index(0), SatelliteListModel::SignalStrengthRole).toInt(), 44);
        QCOMPARE(model.data(model.index(0), SatelliteListModel::ElevationRole).toDouble(), 45.0);
        // An attribute the receiver did not give is an invalid value through data(), but NaN
        // through the entry's own elevation().
        QVERIFY(!model.data(model.index(1), SatelliteListModel::ElevationRole).isValid());
        QVERIFY(std::isnan(model.get(1)->elevation()));
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
        // Both edges of two rows: one before the first and one past the last.
        QVERIFY(!model.get(-1));
        QVERIFY(!model.get(2));
        QCOMPARE(model.roleNames().value(SatelliteListModel::InUseRole), QByteArray("isInUse"));
        // The model is a flat list: the root has no flags and a row has no children.
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
        QCOMPARE(model.rowCount(model.index(0)), 0);

        // In use at once in the role; the entry's property follows with the next list in view.
        emit source.satellitesInUseUpdated({ unknownElevation });
        QCOMPARE(inUseRoles(&model), QList<bool>({ false, true }));
        QVERIFY(!model.get(1)->isInUse());
        emit source.satellitesInViewUpdated({ unknownElevation, known });
        QVERIFY(model.get(1)->isInUse());
        // Reads the last signal's first argument: the list of satellites in use, here only 9.
        QCOMPARE(identifiers(resetInUse.last().first().value<QList<QGeoSatelliteInfo>>()), QList<int>({ 9 }));

        // An index of no model is invalid silently; a row that has gone, with a warning.
        LogCapture log;
        QVERIFY(!model.data(QModelIndex(), SatelliteListModel::IdentifierRole).isValid());
        // A plain QModelIndex is not updated when rows go, so it still says row 1 after the list
        // below empties the model.
        const QModelIndex stale = model.index(1);
        emit source.satellitesInViewUpdated({});
        QCOMPARE(model.rowCount(), 0);
        // The changes were 0 to 2 and 2 to 0. The second list also had two satellites and added
        // none.
        QCOMPARE(count.count(), 2);
        QCOMPARE(resetInUse.last().first().value<QList<QGeoSatelliteInfo>>().size(), 0);
        QCOMPARE(log.matching(QStringLiteral("SatelliteModel: Index out of bound")).size(), 0);
        QVERIFY(!model.data(stale, SatelliteListModel::IdentifierRole).isValid());
        // The earlier lookup with an index of no model left the log empty, so this one entry comes
        // from the stale row.
        QCOMPARE(log.matching(QStringLiteral("SatelliteModel: Index out of bound")).size(), 1);

        // Detached, the model no longer follows.
        model.setSource(nullptr);
        // The same signal filled the model before, so zero rows show that the connection has gone.
        emit source.satellitesInViewUpdated({ known });
        QCOMPARE(model.rowCount(), 0);
    }
};

// Supplies main() for this test program; without the moc include below, linking the Q_OBJECT class
// would fail.
QTEST_MAIN(TestSatellites)
#include "tst_satellites.moc"

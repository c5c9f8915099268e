/*
 * Checks the QML-facing wrappers for addresses, hosts, interfaces and configurations through their
 * methods and change signals. Functions ending in _data() supply rows, and the test of the same
 * name runs once for each row. Host lookups finish asynchronously, so those tests set or look up a
 * name and then let the event loop run until addressesChanged arrives. Factories and list elements
 * hand out objects without an owner in C++, which the tests therefore hold in unique pointers.
 */
#include "NetworkAddress.h"
#include "NetworkConfiguration.h"
#include "NetworkHost.h"
#include "NetworkInterface.h"

#include <QHostInfo>
#include <QJSEngine>
#include <QNetworkInterface>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The address texts of an address list, each element read once.
QStringList addressTexts(QQmlListProperty<NetworkAddress> list)
{
    QStringList texts;
    for (int i = 0; i < list.count(&list); ++i) {
        // Each call to at() makes an object that no engine has taken over, so it would leak unless
        // deleted here.
        std::unique_ptr<NetworkAddress> element(list.at(&list, i));
        texts.append(element->address());
    }
    return texts;
}

} // namespace

// Qt Test finds the tests as private slots through the meta-object. The class has no fields and
// each test builds its own objects, so the tests do not depend on their order.
class TestAddresses : public QObject
{
    Q_OBJECT

private slots:
    void newAddressIsNull()
    {
        NetworkAddress address;
        QCOMPARE(address.address(), QString());
        QVERIFY(address.isNull());
        QCOMPARE(address.protocol(), NetworkAddress::ProtocolUnknown);
    }

    void writeAddress_data()
    {
        // Column names and types must match the QFETCH lines of the test exactly, or the fetch
        // fails at run time.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Holds the enum value as an int: 0 for IPv4, 1 for IPv6, -1 for unknown.
        QTest::addColumn<int>("protocol");
        QTest::addColumn<bool>("loopback");
        QTest::addColumn<bool>("multicast");

        QTest::newRow("IPv4") << "192.168.1.10"
                              << "192.168.1.10" << 0 << false << false;
        QTest::newRow("IPv6 loopback") << "::1"
                                       << "::1" << 1 << true << false;
        QTest::newRow("IPv4 multicast") << "239.1.2.3"
                                        << "239.1.2.3" << 0 << false << true;
        // The address is parsed and written out again, so the long form comes back as the short
        // "::1".
        QTest::newRow("IPv6 written long") << "0:0:0:0:0:0:0:1"
                                           << "::1" << 1 << true << false;
        // Setting an address parses a literal and looks nothing up, so even "localhost" ends as a
        // null address.
        QTest::newRow("host name is no address") << "localhost"
                                                 << "" << -1 << false << false;
        QTest::newRow("not an address") << "x"
                                        << "" << -1 << false << false;
    }

    void writeAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, protocol);
        QFETCH(bool, loopback);
        QFETCH(bool, multicast);

        NetworkAddress address;
        // Starting from a valid address makes every row a real change. A new address is already
        // null, so a row that ends null could not show its signal from there.
        address.setAddress(QStringLiteral("10.0.0.1"));
        QSignalSpy changed(&address, &NetworkAddress::addressChanged);
        address.setAddress(text);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(address.address(), shown);
        QCOMPARE(int(address.protocol()), protocol);
        QCOMPARE(address.isNull(), shown.isEmpty());
        QCOMPARE(address.isLoopback(), loopback);
        QCOMPARE(address.isMulticast(), multicast);

        // The text it shows again changes nothing.
        address.setAddress(shown);
        QCOMPARE(changed.count(), 1);
    }

    void scopeIdAndClear()
    {
        NetworkAddress address;
        address.setAddress(QStringLiteral("fe80::1"));
        // The spy starts after the address is set, so the counts below cover just the scope id and
        // the clearing.
        QSignalSpy changed(&address, &NetworkAddress::addressChanged);
        address.setScopeId(QStringLiteral("lo"));
        address.setScopeId(QStringLiteral("lo"));
        // Two equal writes give one signal: the second finds the scope id already in place.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(address.scopeId(), QStringLiteral("lo"));

        address.clear();
        // Clearing resets the address and its protocol in one step, with a single signal for both.
        QCOMPARE(changed.count(), 2);
        QVERIFY(address.isNull());
        QCOMPARE(address.address(), QString());
        QCOMPARE(address.protocol(), NetworkAddress::ProtocolUnknown);
    }

    void isInSubnet_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("subnet");
        QTest::addColumn<int>("prefix");
        QTest::addColumn<bool>("inside");

        QTest::newRow("inside /24") << "192.168.1.77"
                                    << "192.168.1.0" << 24 << true;
        QTest::newRow("outside /24") << "192.168.2.77"
                                     << "192.168.1.0" << 24 << false;
        QTest::newRow("inside /16") << "192.168.2.77"
                                    << "192.168.0.0" << 16 << true;
        QTest::newRow("IPv6 inside /64") << "fd00::5"
                                         << "fd00::" << 64 << true;
        // An IPv4 address is outside an IPv6 subnet whatever the prefix is.
        QTest::newRow("other protocol") << "192.168.1.77"
                                        << "fd00::" << 64 << false;
    }

    void isInSubnet()
    {
        QFETCH(QString, address);
        QFETCH(QString, subnet);
        QFETCH(int, prefix);
        QFETCH(bool, inside);

        QJSEngine engine;
        NetworkAddress value;
        value.setAddress(address);
        // Created with new and without a parent because newQObject() passes ownership to the
        // script engine, which deletes it. An object on the stack would be deleted twice.
        auto network = new NetworkAddress;
        network->setAddress(subnet);
        QCOMPARE(value.isInSubnet(engine.newQObject(network), prefix), inside);
    }

    void isInSubnetWithoutAddressObject()
    {
        QJSEngine engine;
        NetworkAddress value;
        value.setAddress(QStringLiteral("192.168.1.77"));
        QVERIFY(!value.isInSubnet(QJSValue(QJSValue::NullValue), 24));
        // A string is refused even though its text is a matching subnet: the method wants an
        // address object and does not parse text.
        QVERIFY(!value.isInSubnet(QJSValue(QStringLiteral("192.168.1.0")), 24));
        // An object of another class must give false as well, which shows that the type is checked
        // before use.
        QVERIFY(!value.isInSubnet(engine.newQObject(new QObject), 24));
    }

    void factoryHandsOutScriptOwnedObjects()
    {
        std::unique_ptr<NetworkAddress> address(NetworkAddress::fromHostAddress(QHostAddress::LocalHost));
        QCOMPARE(address->address(), QStringLiteral("127.0.0.1"));
        // A parent would keep the script engine from collecting the object, so script ownership
        // needs a null parent.
        QCOMPARE(address->parent(), nullptr);
        QCOMPARE(QQmlEngine::objectOwnership(address.get()), QQmlEngine::JavaScriptOwnership);
    }

    void literalHostKeepsItsName()
    {
        NetworkHost host;
        QSignalSpy names(&host, &NetworkHost::hostNameChanged);
        QSignalSpy addresses(&host, &NetworkHost::addressesChanged);
        host.setHostName(QStringLiteral("127.0.0.1"));
        QCOMPARE(names.count(), 1);
        // The first addressesChanged comes with the new name, before any result. The wait below is
        // for the second one, which the finished lookup emits.
        QCOMPARE(addresses.count(), 1);

        // The lookup of a literal is a reverse one; the host still shows the name that was set.
        QVERIFY(addresses.wait(10000));
        QCOMPARE(host.hostName(), QStringLiteral("127.0.0.1"));
        // Still one: the result of the lookup does not announce the name again.
        QCOMPARE(names.count(), 1);
        QCOMPARE(addressTexts(host.addresses()), QStringList { QStringLiteral("127.0.0.1") });
    }

    void lookupWithoutAutoLookup()
    {
        NetworkHost host;
        host.setAutoLookup(false);
        QSignalSpy addresses(&host, &NetworkHost::addressesChanged);
        host.setHostName(QStringLiteral("127.0.0.1"));
        QCOMPARE(addresses.count(), 1);
        // Delivers events already posted, so a lookup start deferred through the event queue would
        // happen here and not go unnoticed.
        QCoreApplication::sendPostedEvents();
        QVERIFY(addressTexts(host.addresses()).isEmpty());

        // An empty argument looks up the held name.
        host.lookup();
        QVERIFY(addresses.wait(10000));
        QCOMPARE(addressTexts(host.addresses()), QStringList { QStringLiteral("127.0.0.1") });
    }

    void lookupOfAnotherNameChangesTheNameWithTheResult()
    {
        NetworkHost host;
        // With automatic lookup off, the host can hold "::1" without a running lookup whose result
        // could be mistaken for the one under test.
        host.setAutoLookup(false);
        host.setHostName(QStringLiteral("::1"));
        QSignalSpy names(&host, &NetworkHost::hostNameChanged);
        QSignalSpy addresses(&host, &NetworkHost::addressesChanged);

        host.lookup(QStringLiteral("127.0.0.1"));
        // The old name stays until the result is in, so name and addresses change together and do
        // not contradict each other in between.
        QCOMPARE(host.hostName(), QStringLiteral("::1"));
        QVERIFY(addresses.wait(10000));
        QCOMPARE(names.count(), 1);
        QCOMPARE(host.hostName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(addressTexts(host.addresses()), QStringList { QStringLiteral("127.0.0.1") });
    }

    void emptyNameStartsNoLookup()
    {
        NetworkHost host;
        // The name is set with automatic lookup off and the setting is turned on afterwards, so
        // that clearing the name is the first change made while lookups are automatic.
        host.setAutoLookup(false);
        host.setHostName(QStringLiteral("127.0.0.1"));
        host.setAutoLookup(true);
        QSignalSpy names(&host, &NetworkHost::hostNameChanged);
        QSignalSpy addresses(&host, &NetworkHost::addressesChanged);

        host.setHostName(QString());
        QCOMPARE(names.count(), 1);
        QCOMPARE(addresses.count(), 1);
        host.setHostName(QString());
        // The second clearing changes nothing, so both counts stay at one.
        QCOMPARE(names.count(), 1);
        QCOMPARE(addresses.count(), 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(host.hostName(), QString());
    }

    void staleLookupIsIgnored_data()
    {
        // The two rows cover both ways to replace a lookup: by a name that starts its own, and by
        // clearing, where no newer lookup exists to compare the late result with.
        QTest::addColumn<QString>("laterName");
        QTest::newRow("another name set") << "127.0.0.1";
        QTest::newRow("name cleared") << "";
    }

    // A lookup that a later name has replaced may still finish; its result must bring back neither its
    // name nor its addresses.
    void staleLookupIsIgnored()
    {
        QFETCH(QString, laterName);

        NetworkHost host;
        host.setAutoLookup(false);
        host.setHostName(QStringLiteral("::1"));
        host.setAutoLookup(true);

        // Lookup ids are handed out in sequence: the host's lookup gets the one after this.
        const int staleId = QHostInfo::lookupHost(QStringLiteral("::1"), this, [](const QHostInfo &) {}) + 1;
        host.lookup(QStringLiteral("localhost"));
        host.setHostName(laterName);
        // The spies start after the name was replaced, so any name signal they record comes from a
        // lookup result.
        QSignalSpy names(&host, &NetworkHost::hostNameChanged);
        QSignalSpy addresses(&host, &NetworkHost::addressesChanged);
        // With an empty name no lookup starts, so waiting would just run into the timeout and
        // fail.
        if (!laterName.isEmpty())
            QVERIFY(addresses.wait(10000));
        QCOMPARE(host.hostName(), laterName);
        const QStringList current = addressTexts(host.addresses());
        // The number of signals so far depends on the row, so it is recorded here as the baseline
        // for the comparison after the late result.
        const int addressSignals = addresses.count();

        QHostInfo late(staleId);
        late.setHostName(QStringLiteral("localhost"));
        late.setAddresses({ QHostAddress(QStringLiteral("10.9.8.7")) });
        // Calling by name goes through the meta-object, which also reaches a slot that is not
        // public. It returns false when no such slot exists, so renaming the slot fails the test
        // here.
        QVERIFY(QMetaObject::invokeMethod(&host, "onLookupFinished", Q_ARG(QHostInfo, late)));
        // Runs whatever the slot may have posted, so a delayed change would show in the checks
        // below.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(host.hostName(), laterName);
        QCOMPARE(names.count(), 0);
        QCOMPARE(addresses.count(), addressSignals);
        QCOMPARE(addressTexts(host.addresses()), current);
    }

    void addressListsGiveNewObjects()
    {
        NetworkHost host;
        QSignalSpy addresses(&host, &NetworkHost::addressesChanged);
        host.setHostName(QStringLiteral("127.0.0.1"));
        QVERIFY(addresses.wait(10000));

        QQmlListProperty<NetworkAddress> list = host.addresses();
        QCOMPARE(list.count(&list), 1);
        // Both objects come from index 0 and stay alive together, so different pointers prove two
        // objects and not one address used again.
        std::unique_ptr<QObject> first(list.at(&list, 0));
        std::unique_ptr<QObject> second(list.at(&list, 0));
        QVERIFY(first.get() != second.get());
        QCOMPARE(first->property("address"), second->property("address"));
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
    }

    void loopbackInterface()
    {
        QNetworkInterface loopback;
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &candidate : interfaces) {
            if (candidate.flags().testFlag(QNetworkInterface::IsLoopBack))
                loopback = candidate;
        }
        // If no interface carries the loopback flag, the variable keeps its default, invalid value
        // and the test stops here.
        QVERIFY(loopback.isValid());

        std::unique_ptr<NetworkInterface> wrapper(NetworkInterface::fromInterface(loopback));
        QVERIFY(wrapper->isValid());
        QVERIFY(wrapper->isLoopback());
        QCOMPARE(wrapper->name(), loopback.name());
        QCOMPARE(wrapper->displayName(), loopback.humanReadableName());
        QVERIFY(addressTexts(wrapper->addresses()).contains(QStringLiteral("127.0.0.1")));
        QCOMPARE(QQmlEngine::objectOwnership(wrapper.get()), QQmlEngine::JavaScriptOwnership);
    }

    void refusedConnectTimeoutEmitsNothing()
    {
        // The configuration classes of Qt are deprecated; the warning is silenced just around the
        // call that builds one from an empty initializer, which gives an invalid configuration.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        std::unique_ptr<NetworkConfiguration> invalid(NetworkConfiguration::fromConfiguration({}));
        QT_WARNING_POP
        QVERIFY(!invalid->isValid());
        QCOMPARE(invalid->configurationType(), NetworkConfiguration::TypeInvalid);
        QSignalSpy changed(invalid.get(), &NetworkConfiguration::connectTimeoutChanged);
        const int timeout = invalid->connectTimeout();
        // Adding 1000 makes the value differ from the current one, so the missing signal shows a
        // refusal and not a write of an equal value.
        invalid->setConnectTimeout(timeout + 1000);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(invalid->connectTimeout(), timeout);
    }
};

// Runs the tests with a QCoreApplication: the lookups need its event loop, but no display is
// required.
QTEST_GUILESS_MAIN(TestAddresses)

#include "tst_addresses.moc"

/*
 * Checks the base class that the QML wrappers share, together with its error wrapper, its
 * one-wrapper-per-implementation helper and its kept signal links. Small sample wrappers are
 * mostly driven by hand with the calls a QML engine would make; one test goes through a real
 * engine. An error takes two paths here: set straight on a wrapper with setError(), or emitted by
 * the shared ObjectImpl and forwarded once the wrapper is wired to it. Either way it shows as
 * errorChanged and is read back with error(). The tests build their own objects and keep no state
 * in the test class.
 */
#include "CreateModeOneToOne.h"
#include "ErrorImpl.h"
#include "ObjectImpl.h"
#include "QmlError.h"
#include "QmlObject.h"
#include "QmlPropertyConnection.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using QGVImpl::ErrorImpl;
using QGVImpl::ObjectImpl;

// A wrapper the way the mapping wrappers are made: one for QML, one adopting an existing object.
class QmlSample : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

public:
    // Leaves the new implementation unwired, so its errorOccurred does not reach this wrapper
    // until componentComplete() has run.
    explicit QmlSample(QObject *parent = nullptr)
        : QmlObject(parent)
        , m_impl(std::make_shared<ObjectImpl>())
    { }
    QmlSample(const std::shared_ptr<ObjectImpl> &impl, QObject *parent)
        : QmlObject(parent)
        , m_impl(impl)
    {
        // Has to wait for the constructor body: m_impl is set by then, and a virtual call made
        // from the base constructor would not reach the override of rtObjectImplSP() below.
        connectSignals();
    }

    std::shared_ptr<ObjectImpl> rtObjectImplSP() const override { return m_impl; }

private:
    // Shared, so that two wrappers can stand over one implementation and a test can keep it alive
    // after a wrapper is deleted.
    std::shared_ptr<ObjectImpl> m_impl;
};

// Has "Qml" in the middle of its name, where objectType() must leave it alone.
class SampleQmlWrapper : public QmlObject
{
    Q_OBJECT

public:
    using QmlObject::QmlObject;
};

namespace {

std::shared_ptr<ErrorImpl> errorNamed(const QString &message)
{
    return QmlObject::errorWithMessage(message);
}

} // namespace

class TestQmlObject : public QObject
{
    Q_OBJECT

private slots:
    // Only a leading "Qml" is cut from the class name: QmlSample gives "Sample", while QObject and
    // SampleQmlWrapper come back whole.
    void objectType_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");

        QTest::newRow("base") << "base"
                              << "Object";
        QTest::newRow("wrapper") << "sample"
                                 << "Sample";
        QTest::newRow("error") << "error"
                               << "Error";
        QTest::newRow("no Qml prefix") << "plain"
                                       << "QObject";
        QTest::newRow("Qml inside the name") << "inside"
                                             << "SampleQmlWrapper";
        // Matches no branch in objectType(), so the pointer stays null and the type name has to be
        // empty.
        QTest::newRow("null") << "null"
                              << "";
    }

    void objectType()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);

        std::unique_ptr<QObject> object;
        if (kind == QLatin1String("base"))
            object = std::make_unique<QmlObject>();
        else if (kind == QLatin1String("sample"))
            object = std::make_unique<QmlSample>();
        else if (kind == QLatin1String("error"))
            object = std::make_unique<QmlError>();
        else if (kind == QLatin1String("plain"))
            object = std::make_unique<QObject>();
        else if (kind == QLatin1String("inside"))
            object = std::make_unique<SampleQmlWrapper>();

        QCOMPARE(QmlObject::objectType(object.get()), expected);
        // The property seen from QML must agree with the static function. The cast gives null for
        // the plain QObject and for the null row, which skip this check.
        if (auto *wrapper = qobject_cast<QmlObject *>(object.get()))
            QCOMPARE(wrapper->property("objectType").toString(), expected);
    }

    // error() builds a new QmlError on each read, while the ErrorImpl underneath stays the same
    // one.
    void errorReadsAreNewObjectsOverOneError()
    {
        QmlSample sample;
        QCOMPARE(sample.error(), nullptr);
        sample.setError(errorNamed(QStringLiteral("Refused")));

        // The caller has to delete what it reads: the object has no parent, and no engine has
        // taken it over in this test.
        std::unique_ptr<QmlError> first(sample.error());
        std::unique_ptr<QmlError> second(sample.error());
        QVERIFY(first && second);
        QVERIFY(first.get() != second.get());
        QCOMPARE(first->message(), QStringLiteral("Refused"));
        QCOMPARE(second->message(), QStringLiteral("Refused"));
        QCOMPARE(first->rtErrorImplSP(), second->rtErrorImplSP());
        QCOMPARE(first->parent(), nullptr);
        // With this ownership the QML garbage collector may delete an error that a script has read
        // and dropped.
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
    }

    // Setting the same error twice counts as two errors, so the count goes to 2 without any
    // comparison of old and new. Clearing with null leaves it at 2 although error() then reads
    // null, so a listener on errorChanged is not told of it.
    void setErrorEmitsForEveryErrorAndNotForClearing()
    {
        QmlSample sample;
        QSignalSpy spy(&sample, &QmlObject::errorChanged);
        const auto error = errorNamed(QStringLiteral("Refused"));
        sample.setError(error);
        sample.setError(error);
        QCOMPARE(spy.count(), 2);
        sample.setError(nullptr);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(sample.error(), nullptr);
    }

    void errorWithMessage()
    {
        const auto error = QmlObject::errorWithMessage(QStringLiteral("Cannot set url after it's loaded"));
        QCOMPARE(error->message(), QStringLiteral("Cannot set url after it's loaded"));
        // The caller gives only the text; the extended type stays at none and the additional
        // message stays empty.
        QCOMPARE(error->extendedErrorType(), Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone);
        QVERIFY(error->additionalMessage().isEmpty());
    }

    // Both wrappers were wired by their constructor. If the two extra componentComplete() calls
    // added links, firstSpy would read 3 instead of 1; if they cut every link of the
    // implementation, secondSpy would read 0.
    void implementationErrorsReachEveryCompletedWrapper()
    {
        auto impl = std::make_shared<ObjectImpl>();
        QmlSample first(impl, nullptr);
        QmlSample second(impl, nullptr);
        QSignalSpy firstSpy(&first, &QmlObject::errorChanged);
        QSignalSpy secondSpy(&second, &QmlObject::errorChanged);

        first.componentComplete(); // wiring again replaces only first's own link
        first.componentComplete();
        emit impl->errorOccurred(errorNamed(QStringLiteral("Lost")));
        QCOMPARE(firstSpy.count(), 1);
        QCOMPARE(secondSpy.count(), 1);
        // The forwarded error is stored in the wrapper as well as signalled, so it can be read
        // after the emission.
        std::unique_ptr<QmlError> error(second.error());
        QCOMPARE(error->message(), QStringLiteral("Lost"));
    }

    // Between classBegin() and componentComplete() a wrapper must not listen to its
    // implementation, since its properties may still be half set.
    void noWiringWhileInstantiating()
    {
        QmlSample sample;
        QSignalSpy errorSpy(&sample, &QmlObject::errorChanged);
        QSignalSpy completedSpy(&sample, &QmlObject::componentCompleted);
        QVERIFY(!sample.isInstantiating());

        sample.classBegin();
        QVERIFY(sample.isInstantiating());
        // Has no effect during instantiation, which is why the "early" error below is not counted.
        sample.connectSignals();
        emit sample.rtObjectImplSP()->errorOccurred(errorNamed(QStringLiteral("early")));
        QCOMPARE(errorSpy.count(), 0);

        sample.componentComplete();
        QVERIFY(!sample.isInstantiating());
        QCOMPARE(completedSpy.count(), 1);
        emit sample.rtObjectImplSP()->errorOccurred(errorNamed(QStringLiteral("late")));
        // Exactly 1: componentComplete() did the wiring for "late", and "early" was not kept back
        // and delivered afterwards.
        QCOMPARE(errorSpy.count(), 1);
    }

    void isOuter()
    {
        QmlObject base;
        QVERIFY(!base.isOuter());
        auto impl = std::make_shared<ObjectImpl>();
        QmlSample sample(impl, nullptr);
        // Adopting an implementation does not make the wrapper its outer object; that takes the
        // setOuter() call below.
        QVERIFY(!sample.isOuter());
        impl->setOuter(&sample);
        QVERIFY(sample.isOuter());
    }

    // The implementation's outer pointer serves as the registry: wrapperFor() creates and
    // registers a wrapper on the first call and hands back the same one while it lives. A null
    // implementation gives a null wrapper.
    void oneWrapperPerImplementation()
    {
        QCOMPARE((CreateModeOneToOne::wrapperFor<QmlSample>(std::shared_ptr<ObjectImpl>())), nullptr);

        auto impl = std::make_shared<ObjectImpl>();
        QmlSample *first = CreateModeOneToOne::wrapperFor<QmlSample>(impl);
        QVERIFY(first);
        QCOMPARE(impl->outer(), first);
        QCOMPARE(first->rtObjectImplSP(), impl);
        QCOMPARE(QQmlEngine::objectOwnership(first), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(CreateModeOneToOne::wrapperFor<QmlSample>(impl), first);

        delete first; // the wrapper went: the next one is new and registered again
        QmlSample *second = CreateModeOneToOne::wrapperFor<QmlSample>(impl);
        // Not compared with the old address, because the allocator may give the same one out
        // again. That outer() matches the new wrapper is what counts.
        QVERIFY(second);
        QCOMPARE(impl->outer(), second);
        delete second;
    }

    // Calls the static list callbacks directly with the address of the list property, the way the
    // QML engine does.
    void objectsList()
    {
        QmlSample owner;
        QQmlListProperty<QObject> list = owner.objects();

        // A null entry is dropped on append and takes no place in the list.
        QmlObject::objectAppend(&list, nullptr);
        QCOMPARE(QmlObject::objectsCount(&list), 0);

        auto *a = new QObject;
        auto *b = new QObject;
        QmlObject::objectAppend(&list, a);
        QmlObject::objectAppend(&list, b);
        QCOMPARE(QmlObject::objectsCount(&list), 2);
        // Appending makes the owner the parent, so entries still in the list are deleted along
        // with it.
        QCOMPARE(a->parent(), &owner);
        QCOMPARE(QmlObject::objectAt(&list, 1), b);
        // With two entries the valid indexes are 0 and 1; -1 and 2 read as null instead of going
        // out of bounds.
        QCOMPARE(QmlObject::objectAt(&list, -1), nullptr);
        QCOMPARE(QmlObject::objectAt(&list, 2), nullptr);

        delete b; // destroyed elsewhere: reads null, never a dangling pointer
        QCOMPARE(QmlObject::objectAt(&list, 1), nullptr);

        QmlObject::objectsClear(&list);
        QCOMPARE(QmlObject::objectsCount(&list), 0);
        QCOMPARE(a->parent(), nullptr); // cleared, not deleted
        delete a;
    }

    // The callbacks get their owner as a plain QObject. When it is not a QmlObject, append must
    // neither store nor reparent the child, the count is 0 and reads give null.
    void objectsListOfAnotherOwnerIsIgnored()
    {
        QObject notAWrapper;
        QQmlListProperty<QObject> list(&notAWrapper, nullptr, &QmlObject::objectAppend,
            &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
        QObject child;
        QmlObject::objectAppend(&list, &child);
        QCOMPARE(QmlObject::objectsCount(&list), 0);
        QCOMPARE(child.parent(), nullptr);
        QCOMPARE(QmlObject::objectAt(&list, 0), nullptr);
    }

    // Repeated calls return the same parentless object.
    void globalLifetimeParentIsOneObject()
    {
        QObject *parent = QmlObject::globalLifetimeParent();
        QVERIFY(parent);
        QCOMPARE(parent->parent(), nullptr);
        QCOMPARE(QmlObject::globalLifetimeParent(), parent);
    }

    void errorOverItsImplementation()
    {
        QmlError created;
        QCOMPARE(created.code(), int(ErrorImpl::CodeUserDefined));
        QCOMPARE(created.message(), ErrorImpl::messageForCode(25));
        QCOMPARE(created.domain(), QmlEnums::ErrorDomainType::ErrorDomainTypeTerrikRuntime);

        // The extended type follows from the code: CodeNetwork reads as the network error type
        // without being set.
        auto impl = std::make_shared<ErrorImpl>(ErrorImpl::CodeNetwork);
        QmlError adopted(impl, nullptr);
        QCOMPARE(adopted.rtErrorImplSP(), impl);
        QCOMPARE(adopted.rtObjectImplSP(), std::static_pointer_cast<ObjectImpl>(impl));
        QCOMPARE(adopted.code(), int(ErrorImpl::CodeNetwork));
        QCOMPARE(adopted.extendedErrorType(), QmlEnums::ExtendedErrorType::ExtendedErrorTypeNetworkError);

        QSignalSpy messageSpy(&adopted, &QmlError::messageChanged);
        QSignalSpy additionalSpy(&adopted, &QmlError::additionalMessageChanged);
        QSignalSpy typeSpy(&adopted, &QmlError::extendedErrorTypeChanged);
        // Writing the value already held must stay silent, or a QML binding could keep triggering
        // itself. Counts cannot be negative, so a sum of 0 means that none of the three signals
        // fired.
        adopted.setMessage(adopted.message());
        adopted.setAdditionalMessage(QString());
        adopted.setExtendedErrorType(QmlEnums::ExtendedErrorType::ExtendedErrorTypeNetworkError);
        QCOMPARE(messageSpy.count() + additionalSpy.count() + typeSpy.count(), 0);

        adopted.setMessage(QStringLiteral("Timed out"));
        adopted.setAdditionalMessage(QStringLiteral("after 60 s"));
        adopted.setExtendedErrorType(QmlEnums::ExtendedErrorType::ExtendedErrorTypeNone);
        QCOMPARE(messageSpy.count(), 1);
        QCOMPARE(additionalSpy.count(), 1);
        QCOMPARE(typeSpy.count(), 1);
        // The setters write through to the ErrorImpl, so other wrappers over the same error see
        // the new text.
        QCOMPARE(impl->message(), QStringLiteral("Timed out"));
        QCOMPARE(impl->additionalMessage(), QStringLiteral("after 60 s"));
    }

    void parserStatusThroughQml()
    {
        // Must come before the component is loaded, as the import in the QML text is resolved
        // against registered types.
        qmlRegisterType<QmlSample>("Test.Wrappers", 1, 0, "Sample");
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.15\nimport Test.Wrappers 1.0\n"
                          "Sample { property bool wasInstantiating; QtObject { objectName: \"child\" } }",
            QUrl());
        // create() leaves ownership with the caller. Declared after the engine, the object is
        // destroyed before it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *sample = qobject_cast<QmlSample *>(object.get());
        QVERIFY(!sample->isInstantiating());
        QQmlListProperty<QObject> list = sample->objects();
        // The nested QtObject is assigned to no named property, so it lands in the default list
        // and becomes a child of the sample.
        QCOMPARE(QmlObject::objectsCount(&list), 1);
        QCOMPARE(QmlObject::objectAt(&list, 0)->objectName(), QStringLiteral("child"));
        QCOMPARE(QmlObject::objectAt(&list, 0)->parent(), sample);

        QSignalSpy errorSpy(sample, &QmlObject::errorChanged);
        emit sample->rtObjectImplSP()->errorOccurred(errorNamed(QStringLiteral("wired")));
        QCOMPARE(errorSpy.count(), 1);
    }

    // A link is recorded on the implementation under a key made from the property name, which lets
    // a later keep() or drop() find and cut it.
    void keptPropertyConnection()
    {
        auto impl = std::make_shared<ObjectImpl>();
        QObject first;
        QObject second;
        int calls = 0;
        const auto count = [&calls]() { ++calls; };

        QCOMPARE(QmlPropertyConnection::key("geometry"), QByteArray("Qelvo_geometry"));
        QVERIFY(!QmlPropertyConnection::kept(impl.get(), "geometry"));
        QmlPropertyConnection::drop(impl.get(), "geometry"); // nothing kept: nothing happens

        QmlPropertyConnection::keep(
            impl.get(), "geometry", connect(&first, &QObject::objectNameChanged, count));
        QVERIFY(impl->property("Qelvo_geometry").isValid());
        // objectNameChanged fires only when the name really changes, so the steps use a new name
        // each time.
        first.setObjectName(QStringLiteral("a"));
        QCOMPARE(calls, 1);

        // A new value's link replaces the old one: at most one per property.
        QmlPropertyConnection::keep(
            impl.get(), "geometry", connect(&second, &QObject::objectNameChanged, count));
        // Cut by the second keep(), so this rename adds nothing; only the next one takes calls
        // from 1 to 2.
        first.setObjectName(QStringLiteral("b"));
        second.setObjectName(QStringLiteral("b"));
        QCOMPARE(calls, 2);

        QmlPropertyConnection::drop(impl.get(), "geometry");
        second.setObjectName(QStringLiteral("c"));
        QCOMPARE(calls, 2);

        // Links of different properties are independent.
        QmlPropertyConnection::keep(
            impl.get(), "extent", connect(&first, &QObject::objectNameChanged, count));
        QmlPropertyConnection::drop(impl.get(), "geometry");
        // Dropping "geometry" left the "extent" link alone, so calls goes from 2 to 3.
        first.setObjectName(QStringLiteral("d"));
        QCOMPARE(calls, 3);
    }
};

// Supplies main(). The moc output is included after it because classes with Q_OBJECT are declared
// in this .cpp.
QTEST_MAIN(TestQmlObject)
#include "tst_qmlobject.moc"

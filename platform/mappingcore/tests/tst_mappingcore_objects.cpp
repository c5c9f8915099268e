/*
 * Checks the basic objects that the rest of the mapping core builds on: the link from an
 * implementation to its public wrapper, errors with their texts and change signals, and the
 * environment that owns an API info object. The tests work directly on the implementation classes
 * and watch them through signal spies or flags set on destruction. Delivery of a queued signal
 * needs a running event loop, so the test for it waits instead of checking once. The environment
 * is one shared instance, so its test puts it back to holding nothing.
 */
#include "ApiInfo.h"
#include "ErrorImpl.h"
#include "ObjectImpl.h"
#include "TerrikRuntimeEnvironmentImpl.h"

#include <QSignalSpy>
#include <QTest>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::ErrorDomainType;
using Qelvo::TerrikRuntime::ExtendedErrorType;

namespace {

// Makes ownership visible: the destructor sets a flag that lives outside the object, so a test can
// see when it was deleted. The flag must outlive the object.
class TextApiInfo : public ApiInfo
{
public:
    TextApiInfo(const QString &text, bool *destroyed)
        : m_text(text)
        , m_destroyed(destroyed)
    { }
    ~TextApiInfo() override { *m_destroyed = true; }
    QString apiInfo() const override { return m_text; }

private:
    QString m_text;
    bool *m_destroyed;
};

} // namespace

class TestMappingCoreObjects : public QObject
{
    Q_OBJECT

private slots:
    // The implementation refers to its wrapper without owning it, and the reference must clear
    // itself when the wrapper is deleted; otherwise outer() would return a dangling pointer.
    void outerReadsNullOnceTheWrapperIsGone()
    {
        auto impl = std::make_shared<ObjectImpl>();
        QCOMPARE(impl->outer(), nullptr);
        auto *wrapper = new QObject;
        impl->setOuter(wrapper);
        QCOMPARE(impl->outer(), wrapper);
        delete wrapper;
        QCOMPARE(impl->outer(), nullptr);
    }

    void errorOccurredCrossesThreadsQueued()
    {
        auto impl = std::make_shared<ObjectImpl>();
        QObject receiver;
        std::shared_ptr<ErrorImpl> received;
        // Both objects live in the same thread here, so it is the explicit queued connection that
        // puts the call off. The queued event carries its own copy of the shared pointer.
        connect(
            impl.get(), &ObjectImpl::errorOccurred, &receiver,
            [&received](const std::shared_ptr<ErrorImpl> &error) { received = error; }, Qt::QueuedConnection);
        auto error = std::make_shared<ErrorImpl>(ErrorImpl::CodeNetwork);
        emit impl->errorOccurred(error);
        // Nothing has been delivered yet, because no event loop has run since the emit.
        // QTRY_COMPARE then processes events until the error arrives or its timeout ends.
        QCOMPARE(received, nullptr);
        QTRY_COMPARE(received, error);
    }

    void errorFromCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<ExtendedErrorType>("extendedType");

        QTest::newRow("user defined")
            << 25 << "User defined failure." << ExtendedErrorType::ExtendedErrorTypeNone;
        QTest::newRow("canceled") << int(ErrorImpl::CodeCanceled) << "Operation canceled."
                                  << ExtendedErrorType::ExtendedErrorTypeNone;
        QTest::newRow("file not found") << int(ErrorImpl::CodeFileNotFound) << "File not found."
                                        << ExtendedErrorType::ExtendedErrorTypeFileIOError;
        QTest::newRow("network") << int(ErrorImpl::CodeNetwork) << "Network error."
                                 << ExtendedErrorType::ExtendedErrorTypeNetworkError;
        // A code without a text of its own gets the general message and no extended type, but the
        // number itself is kept, so code() still returns 9999.
        QTest::newRow("unknown code") << 9999 << "Unknown error." << ExtendedErrorType::ExtendedErrorTypeNone;
    }

    void errorFromCode()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(ExtendedErrorType, extendedType);

        const ErrorImpl error(code);
        QCOMPARE(error.code(), code);
        QCOMPARE(error.message(), message);
        QCOMPARE(error.extendedErrorType(), extendedType);
        QCOMPARE(error.domain(), ErrorDomainType::ErrorDomainTypeTerrikRuntime);
        QVERIFY(error.additionalMessage().isEmpty());
    }

    void errorFromMessage()
    {
        // An error made from a message has no code passed in, so it reports the user defined one.
        ErrorImpl error(QStringLiteral("Refused"), ExtendedErrorType::ExtendedErrorTypeNone, QString());
        QCOMPARE(error.message(), QStringLiteral("Refused"));
        QCOMPARE(error.code(), int(ErrorImpl::CodeUserDefined));
        QCOMPARE(error.extendedErrorType(), ExtendedErrorType::ExtendedErrorTypeNone);

        QSignalSpy messageSpy(&error, &ErrorImpl::messageChanged);
        QSignalSpy additionalSpy(&error, &ErrorImpl::additionalMessageChanged);
        QSignalSpy typeSpy(&error, &ErrorImpl::extendedErrorTypeChanged);
        // Setting a value that is already there must stay silent. The three counts are added up,
        // so a single comparison with zero covers all the setters.
        error.setMessage(QStringLiteral("Refused"));
        error.setAdditionalMessage(QString());
        error.setExtendedErrorType(ExtendedErrorType::ExtendedErrorTypeNone);
        QCOMPARE(messageSpy.count() + additionalSpy.count() + typeSpy.count(), 0);

        error.setMessage(QStringLiteral("Other"));
        error.setAdditionalMessage(QStringLiteral("more"));
        error.setExtendedErrorType(ExtendedErrorType::ExtendedErrorTypeFileIOError);
        // The spies were still empty before these changes, so a count of one means exactly one
        // signal per real change.
        QCOMPARE(messageSpy.count(), 1);
        QCOMPARE(additionalSpy.count(), 1);
        QCOMPARE(typeSpy.count(), 1);
        QCOMPARE(error.additionalMessage(), QStringLiteral("more"));
        QCOMPARE(error.extendedErrorType(), ExtendedErrorType::ExtendedErrorTypeFileIOError);
    }

    void environmentOwnsItsApiInfo()
    {
        auto *environment = TerrikRuntimeEnvironmentImpl::instance();
        QCOMPARE(TerrikRuntimeEnvironmentImpl::instance(), environment);

        bool firstDestroyed = false;
        // The environment takes ownership through the unique pointer, and the test keeps only the
        // flag to follow what happens to the object.
        environment->setApiInfoObject(
            std::make_unique<TextApiInfo>(QStringLiteral("first"), &firstDestroyed));
        QCOMPARE(environment->apiInfoObject()->apiInfo(), QStringLiteral("first"));

        bool secondDestroyed = false;
        environment->setApiInfoObject(
            std::make_unique<TextApiInfo>(QStringLiteral("second"), &secondDestroyed));
        // Replacing the object deletes the old one within the call, so a raw pointer obtained
        // earlier from apiInfoObject() is invalid from then on.
        QVERIFY(firstDestroyed);
        QVERIFY(!secondDestroyed);
        QCOMPARE(environment->apiInfoObject()->apiInfo(), QStringLiteral("second"));

        // Null is accepted and deletes the current object. The test needs this too: the instance
        // lives on after the function, while the object holds a pointer to a local flag.
        environment->setApiInfoObject(nullptr);
        QVERIFY(secondDestroyed);
        QCOMPARE(environment->apiInfoObject(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestMappingCoreObjects)
#include "tst_mappingcore_objects.moc"

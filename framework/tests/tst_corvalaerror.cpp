/*
 * Checks an error object that holds a code, a message and details, and the helper that marks a
 * QObject as owned by JavaScript. The tests share no state, since each builds its own objects on
 * the stack. Signal spies count the notifications, which are expected even for a call that changes
 * nothing.
 */
#include "CorvalaError.h"
#include "CorvalaObject.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

class TestCorvalaError : public QObject
{
    Q_OBJECT

private slots:
    void newErrorIsClear()
    {
        CorvalaError error;
        QCOMPARE(error.code(), 0);
        QVERIFY(error.message().isEmpty());
        QVERIFY(error.details().isEmpty());

        CorvalaError withText(QStringLiteral("m"), QStringLiteral("d"));
        QCOMPARE(withText.code(), 0);
        QCOMPARE(withText.message(), QStringLiteral("m"));
    }

    void everySetEmits()
    {
        CorvalaError error;
        QSignalSpy spy(&error, &CorvalaError::objectChanged);
        error.setError(3, QStringLiteral("m"), QStringLiteral("d"));
        error.setError(3, QStringLiteral("m"), QStringLiteral("d"));
        QCOMPARE(spy.count(), 2);

        CorvalaError copy;
        copy.setError(&error);
        QCOMPARE(copy.code(), 3);
        QCOMPARE(copy.details(), QStringLiteral("d"));

        error.clear();
        error.clear();
        // Two signals from setError and two from clear: the second clear finds the error already
        // clear and still signals.
        QCOMPARE(spy.count(), 4);
        QCOMPARE(error.code(), 0);
    }

    void javaScriptOwnership()
    {
        QCOMPARE(CorvalaObject::setJavaScriptOwnership(static_cast<QObject *>(nullptr)), nullptr);
        QObject object;
        QCOMPARE(CorvalaObject::setJavaScriptOwnership(&object), &object);
        QCOMPARE(QQmlEngine::objectOwnership(&object), QQmlEngine::JavaScriptOwnership);
        // The object is on the stack, so it must not stay marked for the JavaScript engine to
        // delete.
        QQmlEngine::setObjectOwnership(&object, QQmlEngine::CppOwnership);
    }
};

QTEST_MAIN(TestCorvalaError)
#include "tst_corvalaerror.moc"

/*
 * Checks the multimedia module from QML's side: its qmldir, what can be created from it, and the
 * flash mode query. The tests write small QML sources, build them in engines of their own and
 * inspect the resulting objects. Log output is captured where the number of messages matters: one
 * per singleton made, and one per query with an object that is no camera. Engines are declared
 * before the objects created in them, so the objects go first.
 */
#include "CorvalaMultimedia.h"

#include "LogCapture.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QCamera>
#include <QCameraExposure>
#include <QQmlContext>
#include <QTest>

#include <memory>

// The module as QML finds it, and the camera flash query.
class TestMultimedia : public QObject
{
    Q_OBJECT

private slots:
    void qmldir()
    {
        const QStringList expected { QStringLiteral("module Terrik.Corvala.Multimedia"),
            QStringLiteral("plugin CorvalaMultimediaPlugin"),
            QStringLiteral("classname CorvalaMultimediaPlugin"),
            QStringLiteral("typeinfo plugins.qmltypes") };
        QCOMPARE(
            TestQml::fileLines(TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Multimedia/qmldir")),
            expected);

        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(
            TestQml::create(*engine, "import QtQml 2.2\nimport Terrik.Corvala.Multimedia 1.0\nQtObject {}"));
        QVERIFY(object);
        // The resource copy is read only after an engine has imported the module and made an
        // object from it.
        QCOMPARE(
            TestQml::fileLines(QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/Multimedia/qmldir")),
            expected);
    }

    void registrations_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");

        // A QML singleton cannot be instantiated, so creation must fail with this message; an
        // empty error in the other row means success.
        QTest::newRow("CorvalaMultimedia")
            << QByteArray("CorvalaMultimedia {}") << QStringLiteral("Element is not creatable.");
        QTest::newRow("AudioRecorder") << QByteArray("AudioRecorder {}") << QString();
    }

    void registrations()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);

        auto engine = TestQml::newEngine();
        QString errors;
        std::unique_ptr<QObject> object(
            TestQml::create(*engine, "import Terrik.Corvala.Multimedia 1.0\n" + body, &errors));
        QCOMPARE(object != nullptr, error.isEmpty());
        if (!error.isEmpty())
            QVERIFY2(errors.contains(error), qPrintable(errors));
    }

    void singletonPerEngine()
    {
        const QByteArray source = "import QtQml 2.2\nimport Terrik.Corvala.Multimedia 1.0\n"
                                  "QtObject { property QtObject media: CorvalaMultimedia }";
        LogCapture log;
        auto first = TestQml::newEngine();
        auto second = TestQml::newEngine();
        std::unique_ptr<QObject> a(TestQml::create(*first, source));
        std::unique_ptr<QObject> b(TestQml::create(*second, source));
        QVERIFY(a && b);
        QObject *ofFirst = a->property("media").value<QObject *>();
        // A QPointer turns null when its object is deleted, which the check after the first
        // engine's end relies on.
        QPointer<QObject> ofSecond = b->property("media").value<QObject *>();
        QVERIFY(ofFirst && ofSecond && ofFirst != ofSecond);
        QCOMPARE(ofFirst->parent(), first.get());
        QCOMPARE(ofSecond->parent(), second.get());

        // The object goes before its engine; afterwards the second engine's singleton must still
        // exist.
        a.reset();
        first.reset();
        QVERIFY(ofSecond);
        auto third = TestQml::newEngine();
        std::unique_ptr<QObject> c(TestQml::create(*third, source));
        QVERIFY(c);
        QObject *ofThird = c->property("media").value<QObject *>();
        QVERIFY(ofThird);
        QCOMPARE(ofThird->parent(), third.get());
        // Three engines were made, so three messages: one instance for each engine.
        QCOMPARE(log.matching(QStringLiteral("CorvalaMultimediaPlugin::singletonProvider")).size(), 3);
    }

    void flashModeQuery_data()
    {
        QTest::addColumn<QByteArray>("camera");
        QTest::addColumn<bool>("warns");

        // The texts are QML expressions pasted into the query function: null, a property of the
        // object, or the context property camera. Null gives false without a warning, a plain
        // object gives false with one.
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("plain object") << QByteArray("plain") << true;
        QTest::newRow("QML camera") << QByteArray("qmlCamera") << false;
        QTest::newRow("QCamera") << QByteArray("camera") << false;
    }

    void flashModeQuery()
    {
        QFETCH(QByteArray, camera);
        QFETCH(bool, warns);

        QCamera qcamera;
        auto engine = TestQml::newEngine();
        // qcamera is declared before the engine, so the context property stays valid as long as
        // the engine.
        engine->rootContext()->setContextProperty(QStringLiteral("camera"), &qcamera);
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import QtQml 2.2\nimport QtMultimedia 5.15\nimport Terrik.Corvala.Multimedia 1.0\n"
            "QtObject {\n"
            "  property QtObject plain: QtObject {}\n"
            "  property Camera qmlCamera: Camera {}\n"
            "  function query(mode) { return CorvalaMultimedia.isCameraFlashModeSupported("
                + camera + ", mode) }\n}"));
        QVERIFY(object);

        // What the camera itself says, for cameras; false for anything else.
        QCamera *behind = camera == "camera" ? &qcamera
            : camera == "qmlCamera"
            ? qobject_cast<QCamera *>(
                object->property("qmlCamera").value<QObject *>()->property("mediaObject").value<QObject *>())
            : nullptr;
        // Without this a failed lookup would make the expected value false and hide the problem.
        if (camera == "qmlCamera")
            QVERIFY(behind);

        LogCapture log;
        for (int mode : { int(QCameraExposure::FlashOff), int(QCameraExposure::FlashOn),
                 int(QCameraExposure::FlashAuto), int(QCameraExposure::FlashTorch) }) {
            QVariant result;
            // Functions written in QML take and return QVariant when invoked from C++, so the
            // argument and the result are both wrapped as such.
            QVERIFY(QMetaObject::invokeMethod(
                object.get(), "query", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, mode)));
            const bool expected
                = behind && behind->exposure()->isFlashModeSupported(QCameraExposure::FlashModes(mode));
            QCOMPARE(result.toBool(), expected);
        }
        const QStringList warnings = log.matching(QStringLiteral("Invalid camera parameter:"));
        // One warning per query: four modes give 4 for the plain object, none for the rest.
        QCOMPARE(warnings.size(), warns ? 4 : 0);
        if (warns)
            QVERIFY(warnings.at(0).startsWith(QStringLiteral("default|warning|")));
    }
};

QTEST_MAIN(TestMultimedia)
#include "tst_multimedia.moc"

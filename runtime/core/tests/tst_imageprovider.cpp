/*
 * Tests how images made by C++ code reach QML through an engine's image provider. The tests wrap a
 * lambda that returns a QImage in a helper, then fetch the picture by calling requestImage()
 * directly or by loading the helper's URL in an Image item. A request id has two parts, the
 * source's UUID and an image name, and the tests cover ids that fail, sources that come and go,
 * and several engines serving one source. Expected log messages are announced with ignoreMessage()
 * before the call that logs them, since an announced message that does not arrive fails the test.
 */
#include "ModuleEngine.h"
#include "QmlImageProvider.h"
#include "QmlImageProviderHelper.h"
#include "QmlImageSource.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// The engine is asked with this spelling, but QUrl lower-cases a host, so a comparison with
// url.host() needs toLower().
const QString kProvider = QStringLiteral("TerrikRuntimeImageProvider");

QImage filledImage(const QSize &size, Qt::GlobalColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    // A QImage built from a size and a format has uninitialised pixels, so it must be filled
    // before colours are compared.
    image.fill(color);
    return image;
}

// Loads url into an Image item of the engine, past Qt's pixmap cache so the provider answers.
std::unique_ptr<QObject> loadImage(QQmlEngine *engine, const QUrl &url, bool asynchronous)
{
    QQmlComponent component(engine);
    // The two-argument arg() fills both markers in one pass, so a percent escape such as %20 in
    // the URL is not taken for another marker.
    component.setData(
        QStringLiteral("import QtQuick 2.15\nImage { cache: false; asynchronous: %1; source: \"%2\" }")
            .arg(asynchronous ? QStringLiteral("true") : QStringLiteral("false"), url.toString())
            .toUtf8(),
        QUrl());
    // The caller owns what create() returns. It is null when the QML does not compile, and that
    // null is passed on after the warning.
    std::unique_ptr<QObject> image(component.create());
    if (!image) {
        qWarning() << component.errorString();
        return image;
    }
    // Image.status is read as a number: 0 is Null, 1 Ready, 2 Loading and 3 Error.
    const int loading = 2;
    // Waiting runs the event loop, which an asynchronous load needs in order to finish. After 5
    // seconds the item is returned still loading, so a caller that checks for status 1 or 3 fails
    // there.
    if (!QTest::qWaitFor([&] { return image->property("status").toInt() != loading; }, 5000))
        qWarning() << "Image still loading:" << url;
    return image;
}

QQuickImageProvider *engineProvider(QQmlEngine *engine)
{
    // imageProvider() returns the base type, or null for an unknown name, and the cast keeps the
    // null.
    return static_cast<QQuickImageProvider *>(engine->imageProvider(kProvider));
}

} // namespace

class TestImageProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The plugin switches the module's logging off on its first engine; keep the core area's on here.
        qputenv("QT_LOGGING_RULES", "Qelvo.TerrikRuntime.Core=true");
    }

    void invalidRequests_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");

        QTest::newRow("three parts") << "a/b/c"
                                     << "Invalid image request:";
        QTest::newRow("one part") << "thumbnail"
                                  << "Invalid image request:";
        // A well-formed id that was only just made, so no source is registered under it. The id in
        // the next row is not even a UUID.
        QTest::newRow("unregistered source")
            << QUuid::createUuid().toString(QUuid::WithoutBraces) + "/thumbnail"
            << "Invalid source id:";
        QTest::newRow("source id no UUID") << "abc/thumbnail"
                                           << "Invalid source id:";
        // Splitting "/" gives two empty parts, so the number of parts is right and it is the
        // source id that fails.
        QTest::newRow("empty parts") << "/"
                                     << "Invalid source id:";
    }

    void invalidRequests()
    {
        QFETCH(QString, id);
        QFETCH(QString, message);

        auto engine = moduleEngine();
        QQuickImageProvider *provider = engineProvider(engine.get());
        QVERIFY(provider);
        QCOMPARE(provider->imageType(), QQmlImageProviderBase::Image);

        // Compilers space a function signature differently, hence the optional blanks before & and
        // *. The message itself is escaped so that it matches literally.
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(
                QStringLiteral(
                    "^virtual QImage QmlImageProvider::requestImage\\(const QString ?&, QSize ?\\*, "
                    "const QSize ?&\\) ")
                + QRegularExpression::escape(message)));
        // An unlikely start value, to show that a failed request leaves the caller's size
        // untouched.
        QSize size(-1, -1);
        QVERIFY(provider->requestImage(id, &size, QSize()).isNull());
        QCOMPARE(size, QSize(-1, -1));
    }

    void invalidRequestThroughAnImage()
    {
        auto engine = moduleEngine();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Invalid image request:")));
        // The provider's null image leads to a second message, this one from Qt, and puts the item
        // in the Error state.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("Failed to get image from provider")));
        auto image = loadImage(
            engine.get(), QUrl(QStringLiteral("image://TerrikRuntimeImageProvider/a/b/c")), false);
        QVERIFY(image);
        const int error = 3;
        QCOMPARE(image->property("status").toInt(), error);
    }

    void helperServesItsImage()
    {
        auto engine = moduleEngine();
        QmlImageProviderHelper helper(nullptr, []() { return filledImage(QSize(7, 5), Qt::red); });
        QSignalSpy urlSpy(&helper, &QmlImageProviderHelper::urlChanged);

        // Made by code, without a QML context: the helper finds the process's provider.
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("No context for: QmlImageProviderHelper")));
        // The first url() call registers the source, gets an image from the lambda and emits
        // urlChanged. With an image in hand, further calls return the same address without a
        // signal.
        const QUrl url = helper.url();
        QCOMPARE(urlSpy.count(), 1);
        QCOMPARE(url.scheme(), QStringLiteral("image"));
        QCOMPARE(url.host(), kProvider.toLower());
        // mid(1) drops the leading slash of the path, which would otherwise give an empty first
        // part. A UUID without braces has 32 hex digits and 4 hyphens, so 36 characters.
        const QStringList parts = url.path().mid(1).split(QLatin1Char('/'));
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(0).size(), 36);
        QCOMPARE(QmlImageProvider::stringToId(parts.at(0)), helper.sourceId());
        QCOMPARE(parts.at(1), QStringLiteral("thumbnail"));

        QCOMPARE(helper.url(), url);
        QCOMPARE(urlSpy.count(), 1);
        QCOMPARE(helper.requestImageUrl(QStringLiteral("thumbnail")), url);

        // A synchronous Image asks the provider on the engine's thread, an asynchronous one on
        // Qt's image loading thread, so the source has to answer on both.
        for (bool asynchronous : { false, true }) {
            auto image = loadImage(engine.get(), url, asynchronous);
            QVERIFY(image);
            QCOMPARE(image->property("status").toInt(), 1);
            QCOMPARE(image->property("sourceSize").toSize(), QSize(7, 5));
        }
    }

    void sourcesHaveTheirOwnIds()
    {
        auto engine = moduleEngine();
        QmlImageProviderHelper first(nullptr, []() { return filledImage(QSize(1, 1), Qt::red); });
        QmlImageProviderHelper second(nullptr, []() { return filledImage(QSize(1, 1), Qt::blue); });
        // Registering is enough to have an id; url() need not be called first.
        QVERIFY(first.registerImageSource());
        QVERIFY(second.registerImageSource());
        QVERIFY(!first.sourceId().isNull());
        QVERIFY(first.sourceId() != second.sourceId());
        QCOMPARE(first.imageProvider(), second.imageProvider());

        QSize size;
        // A provider receives only what follows the host in the URL, so a direct call passes the
        // UUID, a slash and the image name. Blue tells the second source from the red first one.
        const QString id = QmlImageProvider::idToString(second.sourceId()) + QStringLiteral("/thumbnail");
        const QImage image = engineProvider(engine.get())->requestImage(id, &size, QSize());
        QCOMPARE(size, QSize(1, 1));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
    }

    void producerWithoutImageIsAskedAgain()
    {
        auto engine = moduleEngine();
        // Declared before the helper, because the helper's lambda refers to it and must not
        // outlive it.
        int calls = 0;
        QmlImageProviderHelper helper(nullptr, [&calls]() {
            ++calls;
            return QImage();
        });
        QSignalSpy urlSpy(&helper, &QmlImageProviderHelper::urlChanged);
        // A null image is not kept, so both url() calls run the lambda and emit: 2 calls, 2
        // signals.
        helper.url();
        helper.url();
        QCOMPARE(urlSpy.count(), 2);
        QCOMPARE(calls, 2);
    }

    void resetProducesAgain()
    {
        auto engine = moduleEngine();
        Qt::GlobalColor color = Qt::red;
        QmlImageProviderHelper helper(nullptr, [&color]() { return filledImage(QSize(2, 2), color); });
        QSignalSpy urlSpy(&helper, &QmlImageProviderHelper::urlChanged);
        const QUrl url = helper.url();

        color = Qt::green;
        // After reset() the next url() call runs the lambda again, now with green, and emits
        // although the address is unchanged. Code that compares addresses alone would miss the new
        // image.
        helper.reset();
        QCOMPARE(urlSpy.count(), 1); // no signal of its own
        QCOMPARE(helper.url(), url);
        QCOMPARE(urlSpy.count(), 2);
        QSize size;
        const QImage image = helper.requestImage(QStringLiteral("thumbnail"), &size, QSize());
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::green));
    }

    void unknownImageIdOfASource()
    {
        // No engine is needed, as the request goes straight to the source and not through a
        // provider.
        QmlImageProviderHelper helper(nullptr, []() { return filledImage(QSize(2, 2), Qt::red); });
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(
                QStringLiteral("^virtual QImage QmlImageSource::defaultImage\\(const QString ?&, QSize ?\\*, "
                               "const QSize ?&\\) Unhandled image request: QmlImageProviderHelper "
                               "\"icon\" QSize\\(4, 4\\)")));
        QSize size(-1, -1);
        QVERIFY(helper.requestImage(QStringLiteral("icon"), &size, QSize(4, 4)).isNull());
        QCOMPARE(size, QSize(-1, -1));
    }

    void sourceMadeByQmlUsesItsEngine()
    {
        auto engine = moduleEngine();
        QQmlComponent component(engine.get());
        component.setData("import QtQml 2.15\nQtObject {}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        // An object created by QML has a context, and its engine is where the provider is looked
        // up. The two lookups below fail at different steps: the orphan has no context, while the
        // plain object has one but its engine lacks the provider.
        QmlImageProvider *provider = QmlImageSource::imageProvider(object.get());
        QVERIFY(provider);

        QObject orphan;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("No context for: QObject")));
        QCOMPARE(QmlImageSource::imageProvider(&orphan), nullptr);

        // An engine without the module has no such provider.
        QQmlEngine plain;
        QQmlComponent plainComponent(&plain);
        plainComponent.setData("import QtQml 2.15\nQtObject {}", QUrl());
        std::unique_ptr<QObject> plainObject(plainComponent.create());
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("Image provider not availble:")));
        QCOMPARE(QmlImageSource::imageProvider(plainObject.get()), nullptr);
    }

    void destroyedSourceIsNoLongerServed()
    {
        auto engine = moduleEngine();
        auto helper = std::make_unique<QmlImageProviderHelper>(
            nullptr, []() { return filledImage(QSize(3, 3), Qt::red); });
        const QUrl url = helper->url();
        // Taken while the helper is alive, because the helper cannot be asked for it after its
        // destruction.
        const QString id = url.path().mid(1);
        QSize size;
        QVERIFY(!engineProvider(engine.get())->requestImage(id, &size, QSize()).isNull());

        // This is unique_ptr's reset(), which destroys the helper, and not the helper's own
        // reset(), which keeps its id.
        helper.reset();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Invalid source id:")));
        QVERIFY(engineProvider(engine.get())->requestImage(id, &size, QSize()).isNull());
    }

    void servedAfterTheFirstEngineIsGone()
    {
        auto first = moduleEngine();
        auto second = moduleEngine();
        // The engines have separate provider objects, so serving one source from both relies on a
        // table that the providers share.
        QVERIFY(engineProvider(first.get()) != engineProvider(second.get()));

        QmlImageProviderHelper helper(nullptr, []() { return filledImage(QSize(6, 4), Qt::blue); });
        const QUrl url = helper.url();
        auto before = loadImage(first.get(), url, true);
        QCOMPARE(before->property("status").toInt(), 1);
        // The item has to go before the engine that created it. The engine is then destroyed while
        // the source is still in use.
        before.reset();
        first.reset();

        auto after = loadImage(second.get(), url, true);
        QVERIFY(after);
        QCOMPARE(after->property("status").toInt(), 1);
        QCOMPARE(after->property("sourceSize").toSize(), QSize(6, 4));

        // A third engine, made after the first is gone, reaches the same table.
        auto third = moduleEngine();
        QSize size;
        const QImage image = engineProvider(third.get())->requestImage(url.path().mid(1), &size, QSize());
        QCOMPARE(size, QSize(6, 4));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestImageProvider)
#include "tst_imageprovider.moc"

/*
 * Drives the QML symbol wrapper, its swatch options and the image provider that serves its
 * swatches, partly through direct C++ calls and partly through QML built in a real engine. Reading
 * or creating a swatch makes a request on the core symbol, TestHooks records that request as a
 * string, and the finished picture arrives later through the event loop, so the tests wait on
 * signal spies before they look at it. Pictures are then fetched from the provider by the id
 * inside the swatch URL. The tests share one engine, which must have imported the module before
 * the provider is used, and the hooks are reset between tests.
 */
#include "LegendInfoImpl.h"
#include "QmlGeometry.h"
#include "QmlLegendInfo.h"
#include "QmlSwatchOptions.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "QmlSymbolImage.h"
#include "SymbolImpl.h"
#include "TaskWatcherImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "TestQml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

using namespace QGVImpl;

namespace {

// Swatch URLs carry this name in lower case, since QUrl normalises hosts; the engine ignores case
// when it looks a provider up, so the mixed-case spelling still finds it.
const QString kProvider = QStringLiteral("TerrikRuntimeImageProvider");

// A bare Symbol over an unsupported core symbol, as the factory hands it out.
std::unique_ptr<QmlSymbol> bareSymbol()
{
    // The wrapper comes without a parent, so the unique_ptr is its sole owner on the C++ side.
    // Type 8 is the kind for which the factory makes a plain QmlSymbol.
    return std::unique_ptr<QmlSymbol>(QmlSymbolFactory::create(TestFactory::makeSymbol(8)));
}

// The provider's id of a swatch URL: "<source id>/image".
QString imageId(const QUrl &url)
{
    // The path of a swatch URL starts with a slash, so "/<id>/image" becomes "<id>/image", the
    // form an Image would pass to the provider.
    return url.path().mid(1);
}

// Reads the symbol's swatch URL and waits until it holds the image URL.
QUrl completedUrl(QmlSymbol *symbol)
{
    // The spy has to exist before the first read, because that read is what starts the request.
    QSignalSpy changed(symbol, &QmlSymbol::swatchImageChanged);
    // A URL that is already there is returned without waiting. An empty read has started a
    // request, and the wait runs the event loop until it completes. With options that ask for
    // nothing, such as a size alone, this runs into the five second limit and returns an empty
    // URL, so callers check for that.
    if (symbol->swatchImage().isEmpty() && !changed.wait(5000))
        return QUrl();
    return symbol->swatchImage();
}

} // namespace

// Qt Test runs the private slots in order of declaration; a slot whose name ends in _data fills
// the table of rows for the slot named without that ending.
class tst_Symbol : public QObject
{
    Q_OBJECT

private:
    // Owns the image provider, so the pointer from provider() is valid only while this engine
    // lives.
    std::unique_ptr<QQmlEngine> m_engine;

    // Looks the provider up anew on each call. The cast is unchecked, and initTestCase tests the
    // result for null once so that the tests can use it directly.
    QQuickImageProvider *provider() const
    {
        return static_cast<QQuickImageProvider *>(m_engine->imageProvider(kProvider));
    }

    // Asks the provider directly on the calling thread, without an Image element or the pixmap
    // cache in between. The default requested size is (-1, -1), meaning no particular size.
    QImage served(const QUrl &url, QSize *size = nullptr, const QSize &requested = QSize())
    {
        // Starts as (-1, -1), so a provider that leaves the size alone and one that answers an
        // invalid size look the same to the caller.
        QSize answered;
        const QImage image = provider()->requestImage(imageId(url), &answered, requested);
        if (size)
            *size = answered;
        return image;
    }

    // Returns null when the source does not compile or instantiate; the reasons go to errors if a
    // string is given. The caller owns the object.
    std::unique_ptr<QObject> create(const QByteArray &source, QString *errors = nullptr)
    {
        return std::unique_ptr<QObject>(TestQml::create(*m_engine, source, errors));
    }

    // Ownership moves from the generic pointer to the typed one. When creation failed the cast of
    // null gives null, which the caller can check.
    std::unique_ptr<QmlGeometry> point()
    {
        auto object = create("import Qelvo.TerrikRuntime 100.0\nPoint { x: 1; y: 2 }");
        return std::unique_ptr<QmlGeometry>(qobject_cast<QmlGeometry *>(object.release()));
    }

private slots:
    // Qt Test calls this before the first test, and a failed check here keeps the tests from
    // running, so none of them meets an engine without a provider.
    void initTestCase()
    {
        m_engine = TestQml::newEngine();
        // Importing the module prepares the engine's image provider.
        QVERIFY(create("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {}"));
        QVERIFY(provider());
    }

    void cleanupTestCase() { m_engine.reset(); }

    // Qt Test calls this after each test function and data row, failed ones included, so
    // lastCompletionWins can end without lifting its hold on completions.
    void cleanup() { TestHooks::reset(); }

    void notCreatable_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : { "Symbol", "SwatchOptions" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // For the row "Symbol" the source is the import followed by "Symbol {}". Looking for the
    // type's own message shows that the name is registered and creation is refused, since an
    // unregistered name would fail with a different error.
    void notCreatable()
    {
        QFETCH(QString, name);
        QString errors;
        auto object = create("import Qelvo.TerrikRuntime 100.0\n" + name.toUtf8() + " {}", &errors);
        QVERIFY(!object);
        QVERIFY2(errors.contains(QStringLiteral("The Terrik type %1 is not creatable").arg(name)),
            qPrintable(errors));
    }

    void factory_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("made");
        QTest::newRow("unsupported") << 8 << true;
        QTest::newRow("unknown") << -1 << false;
        // A kind no wrapper knows: no wrapper rather than a wrong one.
        QTest::newRow("out of range") << 42 << false;
    }

    void factory()
    {
        QFETCH(int, type);
        QFETCH(bool, made);
        const std::shared_ptr<SymbolImpl> impl = TestFactory::makeSymbol(type);
        // The unique_ptr takes the null of the refused types as well, so one path serves the rows
        // with and without a wrapper.
        std::unique_ptr<QmlSymbol> first(QmlSymbolFactory::create(impl));
        QCOMPARE(bool(first), made);
        if (!made)
            return;
        // Comparing the meta-objects demands exactly QmlSymbol; a qobject_cast would also accept a
        // derived class.
        QCOMPARE(first->metaObject(), &QmlSymbol::staticMetaObject);
        QCOMPARE(first->objectType(), QStringLiteral("Symbol"));
        QCOMPARE(int(first->symbolType()), type);
        QCOMPARE(first->parent(), nullptr);
        // Without a parent and with JavaScript ownership, the engine may collect a wrapper once
        // script drops it. These wrappers are never handed to script, so the unique_ptr alone
        // deletes them.
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(first->rtSymbolImplSP(), impl);

        // A new wrapper on every hand-out, over the one core symbol.
        std::unique_ptr<QmlSymbol> second(QmlSymbolFactory::create(impl));
        QVERIFY(second.get() != first.get());
        QCOMPARE(second->rtSymbolImplSP(), impl);
        QVERIFY(first->equals(second.get()));
        // The options belong to the wrapper and stay the same object.
        QCOMPARE(first->swatchOptions(), first->swatchOptions());
        QVERIFY(first->swatchOptions() != second->swatchOptions());
    }

    void factoryNull() { QCOMPARE(QmlSymbolFactory::create(nullptr), nullptr); }

    // A wrapper may exist with no core symbol: its getters then give fixed empty answers and
    // swatch requests go nowhere, until setJson supplies a core symbol.
    void withoutCoreSymbol()
    {
        QmlSymbol symbol(nullptr);
        QCOMPARE(symbol.symbolType(), QmlEnums::SymbolType::SymbolTypeUnknown);
        // The absent symbol's JSON is a null value, while the unknown and unsupported parts are
        // empty objects, so the two kinds of empty differ for script code.
        QCOMPARE(symbol.json(), QJsonValue());
        QCOMPARE(symbol.unknownJson(), QJsonValue(QJsonObject()));
        QCOMPARE(symbol.unsupportedJson(), QJsonValue(QJsonObject()));
        // Without a core symbol there is nothing to compare, so the wrapper does not even equal
        // itself.
        QVERIFY(!symbol.equals(&symbol));
        QVERIFY(symbol.swatchImage().isEmpty());
        symbol.createSwatch();
        QCOMPARE(TestHooks::swatchCalls(), QStringList());

        // JSON gives it one, and its swatch comes from there.
        QSignalSpy changed(&symbol, &QmlSymbol::swatchImageChanged);
        symbol.setJson(QJsonObject { { "type", "hatch" } });
        QCOMPARE(symbol.symbolType(), QmlEnums::SymbolType::SymbolTypeUnsupportedSymbol);
        QVERIFY(!completedUrl(&symbol).isEmpty());
        // One entry covers both setJson and the read in completedUrl, so the two together make a
        // single request.
        QCOMPARE(TestHooks::swatchCalls(), QStringList { "createSwatch(invalid)" });
    }

    void equals()
    {
        auto symbol = bareSymbol();
        QVERIFY(!symbol->equals(nullptr));
        QVERIFY(symbol->equals(symbol.get()));

        // The copy goes through JSON and has a core symbol of its own, so being equal here means
        // that equals goes by content and not by identity.
        QmlSymbol same(SymbolImpl::fromJson(symbol->toJsonString()), nullptr);
        QVERIFY(symbol->equals(&same));
        QmlSymbol other(SymbolImpl::fromJson(QStringLiteral("{\"type\":\"hatch\"}")), nullptr);
        QVERIFY(!symbol->equals(&other));
        QmlSymbol empty(nullptr);
        QVERIFY(!symbol->equals(&empty));
    }

    // Replacing the JSON swaps in a new core symbol instead of altering the old one, which other
    // holders may still use.
    void json()
    {
        auto symbol = bareSymbol();
        // Holding the old core symbol keeps it alive past the swap, so its content and its late
        // completions can be checked.
        const std::shared_ptr<SymbolImpl> before = symbol->rtSymbolImplSP();
        QSignalSpy urlChanged(symbol->symbolImage(), &QmlSymbolImage::urlChanged);
        QSignalSpy swatchChanged(symbol.get(), &QmlSymbol::swatchImageChanged);
        QSignalSpy objectChanged(symbol.get(), &QmlObject::objectChanged);

        const QJsonObject json { { "type", "hatch" }, { "spacing", 4 }, { "colors", QJsonArray { 1, 2 } } };
        symbol->setJson(json);
        QVERIFY(symbol->rtSymbolImplSP() != before);
        QCOMPARE(symbol->json(), QJsonValue(json));
        QCOMPARE(symbol->unsupportedJson(), QJsonValue(json));
        QCOMPARE(symbol->symbolType(), QmlEnums::SymbolType::SymbolTypeUnsupportedSymbol);
        // The object that held the previous core symbol keeps it as it was.
        QCOMPARE(QJsonDocument::fromJson(before->toJson().toUtf8()).object(), QJsonObject());

        // JSON the core makes nothing of changes nothing and emits nothing.
        const std::shared_ptr<SymbolImpl> replaced = symbol->rtSymbolImplSP();
        // A string, a number, an array and null: none of them is a JSON object, so the core symbol
        // stays the same instance after each.
        for (const QJsonValue &unreadable : { QJsonValue(QStringLiteral("garbage")), QJsonValue(5),
                 QJsonValue(QJsonArray { 1 }), QJsonValue() }) {
            symbol->setJson(unreadable);
            QCOMPARE(symbol->rtSymbolImplSP(), replaced);
        }
        QCOMPARE(symbol->json(), QJsonValue(json));
        // Delivers whatever was posted, so that a deferred signal would be counted too. The spies
        // were set up before the first setJson, so the zero counts below cover the successful swap
        // as well as the rejected values.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(urlChanged.count(), 0);
        QCOMPARE(swatchChanged.count(), 0);
        QCOMPARE(objectChanged.count(), 0);

        // Swatches now come from the new core symbol only.
        QSignalSpy completed(before.get(), &SymbolImpl::createSwatchCompleted);
        // The old core symbol still finishes its swatch, but the wrapper no longer listens to it,
        // so urlChanged stays at zero until the new core symbol completes one.
        before->createSwatch(QColor(Qt::red));
        QVERIFY(completed.wait());
        QCOMPARE(urlChanged.count(), 0);
        symbol->createSwatch();
        QVERIFY(urlChanged.wait());
    }

    // Turns a script value into a core symbol: a wrapper, typed or as a plain QObject pointer,
    // gives the one it holds, a map is read as JSON into a new one, and other values give null.
    void rtSymbol()
    {
        auto symbol = bareSymbol();
        QCOMPARE(QmlSymbol::rtSymbol(QVariant::fromValue(symbol.get())), symbol->rtSymbolImplSP());
        QCOMPARE(QmlSymbol::rtSymbol(QVariant::fromValue<QObject *>(symbol.get())), symbol->rtSymbolImplSP());
        QCOMPARE(QmlSymbol::rtSymbol(QVariant::fromValue<QmlSymbol *>(nullptr)), nullptr);

        const QVariantMap map { { "type", "hatch" }, { "spacing", 4 } };
        const std::shared_ptr<SymbolImpl> fromMap = QmlSymbol::rtSymbol(map);
        QVERIFY(fromMap);
        QCOMPARE(fromMap->symbolType(), Qelvo::TerrikRuntime::SymbolType::SymbolTypeUnsupportedSymbol);
        QCOMPARE(fromMap->toJsonObject(), QJsonObject::fromVariantMap(map));

        auto geometry = point();
        QVERIFY(geometry);
        // JSON as text is not parsed here, unlike a map with the same content, and an object of
        // another class is refused.
        for (const QVariant &other :
            { QVariant(), QVariant(5), QVariant(QStringLiteral("{\"type\":\"hatch\"}")),
                QVariant::fromValue<QObject *>(geometry.get()), QVariant(QVariantList { 1 }) })
            QCOMPARE(QmlSymbol::rtSymbol(other), nullptr);
    }

    void legendInfoSymbol()
    {
        const std::shared_ptr<SymbolImpl> impl = TestFactory::makeSymbol(8);
        QmlLegendInfo info(std::make_shared<LegendInfoImpl>(QStringLiteral("Rivers"), impl), nullptr);
        // Reads through the meta-object system, as a QML binding would. Each read makes a new
        // wrapper with no owner yet, hence the unique_ptr here and for the direct call.
        std::unique_ptr<QObject> first(info.property("symbol").value<QmlSymbol *>());
        std::unique_ptr<QmlSymbol> second(info.symbol());
        QVERIFY(first && second);
        QVERIFY(first.get() != second.get());
        QCOMPARE(qobject_cast<QmlSymbol *>(first.get())->rtSymbolImplSP(), impl);
        QCOMPARE(second->rtSymbolImplSP(), impl);
        QCOMPARE(QQmlEngine::objectOwnership(second.get()), QQmlEngine::JavaScriptOwnership);

        QmlLegendInfo none(std::make_shared<LegendInfoImpl>(QStringLiteral("Lakes")), nullptr);
        QCOMPARE(none.symbol(), nullptr);
        // The legend entry has a core symbol, but of a type the factory makes no wrapper for, so
        // the result is null just as for an entry without one.
        QmlLegendInfo unknown(
            std::make_shared<LegendInfoImpl>(QStringLiteral("Other"), TestFactory::makeSymbol(-1)), nullptr);
        QCOMPARE(unknown.symbol(), nullptr);
    }

    // First read: empty and one request; the completion brings the URL, which further reads keep.
    void swatchUrl()
    {
        auto symbol = bareSymbol();
        QSignalSpy changed(symbol.get(), &QmlSymbol::swatchImageChanged);
        QVERIFY(symbol->swatchImage().isEmpty());
        // The call is on record as soon as the read returns, before the event loop runs; only the
        // completion is asynchronous.
        QCOMPARE(TestHooks::swatchCalls(), QStringList { "createSwatch(invalid)" });
        QVERIFY(changed.wait());
        QCOMPARE(changed.count(), 1);

        const QUrl url = symbol->swatchImage();
        // The id is a UUID in lower case without braces, 8-4-4-4-12 hex digits, and the host is
        // the provider name in lower case.
        const QRegularExpression form(
            QStringLiteral("^image://terrikruntimeimageprovider/"
                           "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}/image$"));
        QVERIFY2(form.match(url.toString()).hasMatch(), qPrintable(url.toString()));
        QCOMPARE(symbol->swatchImage(), url);
        // Still one call after three reads: a ready URL is returned as it is.
        QCOMPARE(TestHooks::swatchCalls().size(), 1);

        // The core's natural size, and nothing drawn on a transparent background.
        QSize size;
        const QImage image = served(url, &size);
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(size, QSize(16, 16));
        QCOMPARE(image.pixelColor(8, 8).alpha(), 0);

        // Another id of the same source is not a swatch.
        QVERIFY(
            provider()->requestImage(url.path().section('/', 1, 1) + "/picture", &size, QSize()).isNull());
    }

    // A size of (-1, -1), a scale of -1 and an invalid colour stand for unset and match the
    // defaults of new options. The expected string lists geometry, width, height and scale where
    // they are used, then the background as #AARRGGBB or "invalid"; a size of 64 by 32 with a
    // geometry and red gives "createSwatch(geometry,64,32,#ffff0000)". An empty string expects no
    // call.
    void optionsCall_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("screenScale");
        QTest::addColumn<bool>("geometry");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QString>("call");
        const QColor none;
        QTest::newRow("nothing set") << QSize(-1, -1) << -1.0f << false << none << "createSwatch(invalid)";
        QTest::newRow("background") << QSize(-1, -1) << -1.0f << false << QColor(Qt::white)
                                    << "createSwatch(#ffffffff)";
        QTest::newRow("scale") << QSize(-1, -1) << 2.0f << false << none << "createSwatch(2,invalid)";
        // A geometry counts only together with a size; without one it is left out of the call.
        QTest::newRow("geometry without size")
            << QSize(-1, -1) << -1.0f << true << none << "createSwatch(invalid)";
        QTest::newRow("geometry and scale without size")
            << QSize(-1, -1) << 2.0f << true << none << "createSwatch(2,invalid)";
        QTest::newRow("size and scale")
            << QSize(64, 64) << 2.0f << false << none << "createSwatch(64,64,2,invalid)";
        QTest::newRow("size and geometry")
            << QSize(64, 32) << -1.0f << true << QColor(Qt::red) << "createSwatch(geometry,64,32,#ffff0000)";
        QTest::newRow("size, geometry and scale")
            << QSize(64, 64) << 1.5f << true << none << "createSwatch(geometry,64,64,1.5,invalid)";
        // With neither a scale nor a geometry to go with it, a size leads to no request, not even
        // one for the natural size.
        QTest::newRow("size alone") << QSize(64, 64) << -1.0f << false << none << "";
        QTest::newRow("empty side counts as no size")
            << QSize(0, 64) << 2.0f << false << none << "createSwatch(2,invalid)";
        QTest::newRow("negative side counts as no size")
            << QSize(64, -3) << -1.0f << false << none << "createSwatch(invalid)";
    }

    // The core call each combination of options makes.
    void optionsCall()
    {
        QFETCH(QSize, size);
        QFETCH(float, screenScale);
        QFETCH(bool, geometry);
        QFETCH(QColor, background);
        QFETCH(QString, call);

        auto symbol = bareSymbol();
        auto shape = point();
        QmlSwatchOptions *options = symbol->swatchOptions();
        options->setSize(size);
        options->setScreenScale(screenScale);
        options->setBackgroundColor(background);
        if (geometry)
            options->setGeometry(shape.get());
        // The setters make requests of their own, so the record is emptied here to leave just the
        // one from the explicit call.
        TestHooks::clearSwatchCalls();

        symbol->createSwatch();
        QCOMPARE(TestHooks::swatchCalls(), call.isEmpty() ? QStringList() : QStringList { call });
    }

    // Each option change empties the URL and asks again; a size alone asks for nothing.
    void optionsSequence()
    {
        auto symbol = bareSymbol();
        const QUrl url = completedUrl(symbol.get());
        QVERIFY(!url.isEmpty());
        TestHooks::clearSwatchCalls();
        QmlSwatchOptions *options = symbol->swatchOptions();
        QSignalSpy changed(symbol.get(), &QmlSymbol::swatchImageChanged);
        QSignalSpy optionsChanged(options, &QmlSwatchOptions::swatchOptionsChanged);

        options->setSize(QSize(64, 64));
        // One signal for the options and one for the URL, which went from filled to empty.
        QCOMPARE(optionsChanged.count(), 1);
        QCOMPARE(changed.count(), 1);
        QVERIFY(symbol->swatchImage().isEmpty());
        // Would deliver a request that had only been posted, so the empty record below means that
        // none was made.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(TestHooks::swatchCalls(), QStringList());
        QVERIFY(symbol->swatchImage().isEmpty());

        // The same size again is no change.
        options->setSize(QSize(64, 64));
        QCOMPARE(optionsChanged.count(), 1);

        options->setScreenScale(2.0f);
        QVERIFY(changed.wait());
        // The URL was empty already, so the new scale added no signal for emptying it; the second
        // one comes from the completion.
        QCOMPARE(changed.count(), 2);
        // The URL belongs to the symbol's image source and not to a single picture, so it comes
        // back unchanged after other options.
        QCOMPARE(symbol->swatchImage(), url);
        QVERIFY(TestHooks::swatchCalls().contains("createSwatch(64,64,2,invalid)"));
        QImage image = served(url);
        // Size is in logical units: 64 times the scale of 2 gives 128 pixels a side, and the image
        // carries a pixel ratio of 2 to match.
        QCOMPARE(image.size(), QSize(128, 128));
        QCOMPARE(image.devicePixelRatio(), 2.0);

        // No scale again: the size alone asks for nothing, and the URL stays empty.
        TestHooks::clearSwatchCalls();
        options->setScreenScale(-1.0f);
        // The third signal is the URL emptying again, after emptying and filling before.
        QCOMPARE(changed.count(), 3);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(TestHooks::swatchCalls(), QStringList());
        QVERIFY(symbol->swatchImage().isEmpty());

        // A geometry makes the size count.
        auto shape = point();
        options->setGeometry(shape.get());
        QVERIFY(changed.wait());
        QCOMPARE(symbol->swatchImage(), url);
        QVERIFY(TestHooks::swatchCalls().contains("createSwatch(geometry,64,64,invalid)"));
        image = served(url);
        // With no scale set the picture has one pixel per unit, so 64 by 64 stays as it is.
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(image.devicePixelRatio(), 1.0);
    }

    void backgroundPixels_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("pixel");
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("red") << QColor(Qt::red) << QColor(Qt::red);
        QTest::newRow("invalid is transparent") << QColor() << QColor(0, 0, 0, 0);
    }

    void backgroundPixels()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, pixel);
        auto symbol = bareSymbol();
        QmlSwatchOptions *options = symbol->swatchOptions();
        // A size needs a scale beside it to be requested; without the next line completedUrl would
        // wait in vain. At scale 1 the picture is exactly 20 by 10 pixels.
        options->setSize(QSize(20, 10));
        options->setScreenScale(1.0f);
        options->setBackgroundColor(background);
        const QUrl url = completedUrl(symbol.get());
        QVERIFY(!url.isEmpty());
        const QImage image = served(url);
        QCOMPARE(image.size(), QSize(20, 10));
        // The first pixel, the middle and the last one, since 19 and 9 are the highest indexes, so
        // a background that stops short of the edges is noticed.
        for (const QPoint &at : { QPoint(0, 0), QPoint(10, 5), QPoint(19, 9) })
            QCOMPARE(image.pixelColor(at), pixel);
    }

    void optionsSetters()
    {
        auto symbol = bareSymbol();
        QmlSwatchOptions *options = symbol->swatchOptions();
        QCOMPARE(options->size(), QSize(-1, -1));
        QCOMPARE(options->screenScale(), -1.0f);
        QVERIFY(!options->backgroundColor().isValid());
        QCOMPARE(options->geometry(), nullptr);

        QSignalSpy optionsChanged(options, &QmlSwatchOptions::swatchOptionsChanged);
        QSignalSpy geometryChanged(options, &QmlSwatchOptions::geometryChanged);
        QSignalSpy colorChanged(options, &QmlSwatchOptions::backgroundColorChanged);
        QSignalSpy scaleChanged(options, &QmlSwatchOptions::screenScaleChanged);

        // The same value is no change; the geometry is not compared, and null is ignored.
        options->setBackgroundColor(QColor());
        options->setScreenScale(-1.0f);
        QCOMPARE(optionsChanged.count(), 0);
        auto shape = point();
        options->setGeometry(shape.get());
        options->setGeometry(shape.get());
        QCOMPARE(geometryChanged.count(), 2);
        // Setting the same geometry twice announces two changes: the object may have been altered
        // in place, which comparing pointers cannot tell.
        QCOMPARE(optionsChanged.count(), 2);
        options->setGeometry(nullptr);
        QCOMPARE(options->geometry(), shape.get());
        QCOMPARE(geometryChanged.count(), 2);
        options->setBackgroundColor(QColor(Qt::blue));
        options->setBackgroundColor(QColor(Qt::blue));
        QCOMPARE(colorChanged.count(), 1);
        options->setScreenScale(2.0f);
        options->setScreenScale(2.0f);
        QCOMPARE(scaleChanged.count(), 1);
        // Two changes from the geometry, one from the colour and one from the scale; the repeats
        // and the null added none.
        QCOMPARE(optionsChanged.count(), 4);

        // A geometry destroyed elsewhere counts as none.
        options->setSize(QSize(30, 30));
        // The options do not own the geometry and must notice its destruction, so a later read
        // gives null and no dangling pointer.
        shape.reset();
        QCOMPARE(options->geometry(), nullptr);
        TestHooks::clearSwatchCalls();
        symbol->createSwatch();
        // Size, scale and colour still apply; just the geometry has dropped out of the call.
        QCOMPARE(TestHooks::swatchCalls(), QStringList { "createSwatch(30,30,2,#ff0000ff)" });

        // Options of no symbol change nothing.
        QmlSwatchOptions orphan(nullptr, nullptr);
        QSignalSpy orphanChanged(&orphan, &QmlSwatchOptions::sizeChanged);
        orphan.setSize(QSize(8, 8));
        orphan.setScreenScale(2.0f);
        orphan.setBackgroundColor(Qt::red);
        auto other = point();
        orphan.setGeometry(other.get());
        QCOMPARE(orphan.size(), QSize(-1, -1));
        QCOMPARE(orphan.geometry(), nullptr);
        QCOMPARE(orphan.screenScale(), -1.0f);
        QVERIFY(!orphan.backgroundColor().isValid());
        QCOMPARE(orphanChanged.count(), 0);
    }

    // Options written while QML builds the symbol ask once, at completion.
    void optionsWhileInstantiating()
    {
        auto symbol = bareSymbol();
        QmlSwatchOptions *options = symbol->swatchOptions();
        QSignalSpy optionsChanged(options, &QmlSwatchOptions::swatchOptionsChanged);
        QSignalSpy sizeChanged(options, &QmlSwatchOptions::sizeChanged);
        // QML calls classBegin before it assigns properties and componentComplete after the last
        // one; the test plays both parts.
        symbol->classBegin();
        options->setBackgroundColor(Qt::white);
        options->setSize(QSize(32, 32));
        options->setScreenScale(1.0f);
        // The signal of the single property goes out at once, while the combined signal, which
        // leads to a request, is held back until completion.
        QCOMPARE(sizeChanged.count(), 1);
        QCOMPARE(optionsChanged.count(), 0);
        symbol->componentComplete();
        // Three setters give one combined signal, and the request carries all three values.
        QCOMPARE(optionsChanged.count(), 1);
        QVERIFY(TestHooks::swatchCalls().contains("createSwatch(32,32,1,#ffffffff)"));
        // Completing without changes asks nothing more.
        symbol->classBegin();
        symbol->componentComplete();
        QCOMPARE(optionsChanged.count(), 1);
    }

    // The provider asking while a swatch is pending gets a null image and asks for its requested size;
    // that request, completing last, is the swatch.
    void pendingRequest()
    {
        auto symbol = bareSymbol();
        const QUrl url = completedUrl(symbol.get());
        QVERIFY(!url.isEmpty());
        // Changing the scale empties the URL and starts a request, so from here a swatch is
        // pending. The URL read earlier still names the source.
        symbol->swatchOptions()->setScreenScale(1.0f);
        TestHooks::clearSwatchCalls();

        // Starts from a valid size so that being overwritten with (-1, -1) shows.
        QSize size(5, 5);
        QVERIFY(served(url, &size, QSize(30, 30)).isNull());
        QCOMPARE(size, QSize(-1, -1));
        // The size comes from the provider's request and the scale from the options. On the
        // symbol's own thread the call is made before requestImage returns.
        QCOMPARE(TestHooks::swatchCalls(), QStringList { "createSwatch(30,30,1,invalid)" });

        QSignalSpy changed(symbol.get(), &QmlSymbol::swatchImageChanged);
        QVERIFY(changed.wait());
        // The signal above may belong to the earlier, unsized request, so this keeps polling until
        // the 30 by 30 picture has replaced it.
        QTRY_COMPARE(served(url).size(), QSize(30, 30));
    }

    // A synchronous Image asks the provider on the GUI thread, with its source size.
    void synchronousImage()
    {
        auto symbol = bareSymbol();
        const QUrl url = completedUrl(symbol.get());
        QVERIFY(!url.isEmpty());
        symbol->swatchOptions()->setScreenScale(1.0f);
        TestHooks::clearSwatchCalls();

        // Turning the cache off makes the Image ask the provider instead of taking a picture that
        // the engine kept under this URL.
        auto image = create(QStringLiteral("import QtQuick 2.15\nImage { asynchronous: false; cache: false; "
                                           "sourceSize.width: 30; sourceSize.height: 30; source: \"%1\" }")
                                .arg(url.toString())
                                .toUtf8());
        QVERIFY(image);
        QCOMPARE(TestHooks::swatchCalls(), QStringList { "createSwatch(30,30,1,invalid)" });
        // The unsized request of the options change, then the Image's.
        QSignalSpy completed(symbol->rtSymbolImpl(), &SymbolImpl::createSwatchCompleted);
        QTRY_COMPARE(completed.count(), 2);
        QCOMPARE(symbol->swatchImage(), url);
        QCOMPARE(served(url).size(), QSize(30, 30));
    }

    // A request from another thread is made on the symbol's thread, not on the asking one.
    void requestFromLoaderThread()
    {
        auto symbol = bareSymbol();
        const QUrl url = completedUrl(symbol.get());
        QVERIFY(!url.isEmpty());
        symbol->swatchOptions()->setScreenScale(1.0f);
        // The scale's own request was recorded inside the setter; clearing here leaves the record
        // to the loader thread's request.
        TestHooks::clearSwatchCalls();

        QImage answer(1, 1, QImage::Format_ARGB32);
        QSize size;
        QScopedPointer<QThread> loader(QThread::create([&] { answer = served(url, &size, QSize(24, 12)); }));
        loader->start();
        // Blocks the symbol's thread without running its event loop, so the posted request cannot
        // be carried out yet. This also shows that the provider answers without waiting for that
        // thread; otherwise both would hang.
        QVERIFY(loader->wait()); // until the thread has ended
        QVERIFY(answer.isNull());
        QCOMPARE(size, QSize(-1, -1));
        QCOMPARE(TestHooks::swatchCalls(), QStringList());

        QSignalSpy completed(symbol->rtSymbolImpl(), &SymbolImpl::createSwatchCompleted);
        // Running the event loop lets the posted request through. One completion belongs to the
        // scale change and the other to the loader's 24 by 12 request.
        QTRY_COMPARE(completed.count(), 2);
        QCOMPARE(TestHooks::swatchCalls(), QStringList { "createSwatch(24,12,1,invalid)" });
        QCOMPARE(served(url).size(), QSize(24, 12));
    }

    // A symbol destroyed while another thread keeps asking for its swatch: the source leaves the
    // provider first, and requests posted to it before are dropped with it.
    void destroyedWhileRequested()
    {
        auto symbol = bareSymbol();
        const QUrl url = completedUrl(symbol.get());
        QVERIFY(!url.isEmpty());
        symbol->swatchOptions()->setScreenScale(1.0f);

        // Counts finished requests. Both flags are atomic because the loader thread and this one
        // use them at the same time.
        QAtomicInt requests;
        QAtomicInt stop;
        QScopedPointer<QThread> loader(QThread::create([&] {
            while (!stop.loadAcquire()) {
                served(url, nullptr, QSize(8, 8));
                requests.fetchAndAddRelease(1);
            }
        }));
        loader->start();
        // More than twenty answers show that the loader is in full swing when the symbol is
        // destroyed, while the event loop keeps carrying out its posted requests.
        QTRY_VERIFY(requests.loadAcquire() > 20);
        symbol.reset();
        // Going twenty further than the count read after the destruction ensures that requests
        // were also started with the source gone.
        const int afterDestruction = requests.loadAcquire() + 20;
        QTRY_VERIFY(requests.loadAcquire() > afterDestruction);
        stop.storeRelease(1);
        QVERIFY(loader->wait()); // until the thread has ended
        // Qt discards events posted to an object when it is destroyed, so nothing here may reach
        // the former symbol.
        QCoreApplication::sendPostedEvents();
        QVERIFY(served(url).isNull());
    }

    // An asynchronous Image of a pending swatch: Qt's loader thread asks, the GUI thread requests.
    void asynchronousImage()
    {
        auto symbol = bareSymbol();
        const QUrl url = completedUrl(symbol.get());
        QVERIFY(!url.isEmpty());
        // Swatches stay in flight, so the loader finds the swatch pending.
        TestHooks::holdCompletions();
        // Has to follow the hold: this request must stay unfinished for the Image to meet a
        // pending swatch.
        symbol->swatchOptions()->setScreenScale(1.0f);
        TestHooks::clearSwatchCalls();

        auto image = create(QStringLiteral("import QtQuick 2.15\nImage { asynchronous: true; cache: false; "
                                           "sourceSize.width: 40; sourceSize.height: 20; source: \"%1\" }")
                                .arg(url.toString())
                                .toUtf8());
        QVERIFY(image);
        // Needs polling, since the request travels from the loader thread to this one before it is
        // recorded.
        QTRY_COMPARE(TestHooks::swatchCalls(), QStringList { "createSwatch(40,20,1,invalid)" });
        QSignalSpy completed(symbol->rtSymbolImpl(), &SymbolImpl::createSwatchCompleted);
        TestHooks::releaseCompletions();
        // The held request of the scale change and the Image's own one.
        QTRY_COMPARE(completed.count(), 2);
        QCOMPARE(symbol->swatchImage(), url);
        QCOMPARE(served(url).size(), QSize(40, 20));
    }

    // Two requests in flight: whichever completes last is the swatch.
    void lastCompletionWins()
    {
        auto symbol = bareSymbol();
        const std::shared_ptr<SymbolImpl> impl = symbol->rtSymbolImplSP();
        TestHooks::holdCompletions();
        // Requests made on the core symbol reach the wrapper all the same, because it follows the
        // core symbol's completion signal and not its own calls. The returned watcher's task id
        // tells the hooks which completion to let go.
        const auto red = impl->createSwatch(QColor(Qt::red));
        const auto blue = impl->createSwatch(QColor(Qt::blue));
        QSignalSpy completed(impl.get(), &SymbolImpl::createSwatchCompleted);
        QSignalSpy changed(symbol.get(), &QmlSymbol::swatchImageChanged);

        // The later request completes first, so order of request and order of completion disagree.
        QVERIFY(TestHooks::releaseCompletion(blue->taskId()));
        QVERIFY(completed.wait());
        QCOMPARE(changed.count(), 1);
        const QUrl url = symbol->swatchImage();
        QCOMPARE(served(url).pixelColor(0, 0), QColor(Qt::blue));

        QVERIFY(TestHooks::releaseCompletion(red->taskId()));
        QVERIFY(completed.wait());
        // Red was requested first but completed last and replaces blue, so the order of completion
        // decides.
        QCOMPARE(served(url).pixelColor(0, 0), QColor(Qt::red));
        // Same URL: no change signal; an Image shows it when it next asks.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(symbol->swatchImage(), url);
    }

    // createSwatch() with a ready swatch replaces the picture under the same URL.
    void createSwatchKeepsUrl()
    {
        auto symbol = bareSymbol();
        const QUrl url = completedUrl(symbol.get());
        QVERIFY(!url.isEmpty());
        // The new picture has the same size and pixels, so just the cache key, which differs
        // between separately created images, can tell them apart.
        const qint64 before = served(url).cacheKey();
        QSignalSpy changed(symbol.get(), &QmlSymbol::swatchImageChanged);
        QSignalSpy completed(symbol->rtSymbolImpl(), &SymbolImpl::createSwatchCompleted);
        symbol->createSwatch();
        QVERIFY(completed.wait());
        // Lets a signal that was merely posted arrive before the count is compared with zero.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(symbol->swatchImage(), url);
        QVERIFY(served(url).cacheKey() != before);
    }

    // The source leaves the provider with the symbol; its URL then serves nothing.
    void destroyedSymbol()
    {
        auto symbol = bareSymbol();
        const QUrl url = completedUrl(symbol.get());
        QVERIFY(!url.isEmpty());
        QVERIFY(!served(url).isNull());
        symbol.reset();
        QVERIFY(served(url).isNull());
        // A sized request, which on a living symbol with a pending swatch would start a new one,
        // is answered with null as well.
        QVERIFY(served(url, nullptr, QSize(10, 10)).isNull());
    }
};

// Creates the application object whose event loop the waits above depend on. The moc include below
// is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_Symbol)
#include "tst_symbol.moc"

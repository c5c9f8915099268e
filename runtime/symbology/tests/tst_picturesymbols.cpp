/*
 * Tests picture marker and picture fill symbols through their QML wrappers. A symbol gets its URL,
 * load() fetches and decodes the picture from a file or a local HTTP server, and the result can be
 * read back through the engine's image provider or in a swatch. Loading is asynchronous, so the
 * tests wait for the load status before looking further. After a successful load changes to the
 * source are refused with an error, while after a failed one the URL can be changed and the load
 * retried. One red picture and one engine are set up first and shared.
 */
#include "HttpTestServer.h"
#include "PictureFillSymbolImpl.h"
#include "PictureMarkerSymbolImpl.h"
#include "PictureResource.h"
#include "QmlCredential.h"
#include "QmlError.h"
#include "QmlPictureFillSymbol.h"
#include "QmlPictureMarkerSymbol.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace QGVImpl;

namespace {

// Returns an empty path when saving fails, so callers can check the result. PNG is lossless, so
// the colour read back later is exact.
QString writePicture(const QTemporaryDir &dir, const QString &name, const QSize &size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    return image.save(path, "PNG") ? path : QString();
}

// Counts pixels whose red, green and blue each differ by less than 30, which lets slightly blended
// pixels count. For pure red, a red value of 226 (off by 29) counts and 225 does not.
int countNear(const QImage &image, QRgb wanted)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            count += qAbs(qRed(c) - qRed(wanted)) < 30 && qAbs(qGreen(c) - qGreen(wanted)) < 30
                && qAbs(qBlue(c) - qBlue(wanted)) < 30;
        }
    }
    return count;
}

// PNG's chunk checksum (CRC-32 of the chunk's type and data).
quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // char may be signed; without the cast a byte such as 0x89 would be sign-extended and
        // disturb the upper 24 bits.
        crc ^= uchar(byte);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and 0 otherwise, so the
        // polynomial is mixed in only when a 1 is shifted out, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Turns the asynchronous swatch into a plain return value. The spy is connected before the request
// so that the signal cannot be missed, and a timeout gives a null image, in which countNear()
// finds nothing.
QImage swatchOf(SymbolImpl *symbol)
{
    QSignalSpy completed(symbol, &SymbolImpl::createSwatchCompleted);
    symbol->createSwatch(24, 24, 1, Qt::white);
    if (!completed.wait())
        return QImage();
    // The image is the signal's second argument.
    return completed.at(0).at(1).value<QImage>().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Tests make their own symbols and share only the red picture and the engine; declaredCredential()
// even uses a separate engine.
class tst_PictureSymbols : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_engine = TestQml::newEngine();
        // Importing the module prepares the engine's image provider.
        m_module.reset(
            TestQml::create(*m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {}"));
        QVERIFY(m_module);
        m_red = writePicture(m_dir, QStringLiteral("red.png"), QSize(16, 16), Qt::red);
        QVERIFY(!m_red.isEmpty());
    }

    void cleanup() { TestHooks::reset(); }
    void cleanupTestCase()
    {
        // The object was created by the engine, so it has to go before the engine does.
        m_module.reset();
        m_engine.reset();
    }

    void loadsFromFileAndServer_data()
    {
        QTest::addColumn<bool>("http");
        QTest::newRow("file") << false;
        QTest::newRow("local server") << true;
    }

    void loadsFromFileAndServer()
    {
        QFETCH(bool, http);
        // Constructed for both rows but started only when the picture is to come over HTTP.
        HttpTestServer server(QString(), m_dir.path());
        QUrl url = QUrl::fromLocalFile(m_red);
        if (http) {
            QVERIFY(server.start());
            url = server.url(QStringLiteral("/files/red.png"));
        }
        QmlPictureMarkerSymbol symbol;
        QVERIFY(symbol.image().isEmpty());
        QSignalSpy urlChanged(&symbol, &QmlPictureMarkerSymbol::urlChanged);
        symbol.setUrl(url);
        // Setting the same URL again must not signal a second change.
        symbol.setUrl(url);
        QCOMPARE(urlChanged.count(), 1);
        // Created after the URL is set, so that only the image change caused by the load is
        // counted.
        QSignalSpy imageChanged(&symbol, &QmlPictureMarkerSymbol::imageChanged);
        symbol.load();
        QTRY_COMPARE_WITH_TIMEOUT(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 20000);
        QCOMPARE(imageChanged.count(), 1);
        const QUrl image = symbol.image();
        QVERIFY2(image.toString().endsWith(QLatin1String("/picture")), qPrintable(image.toString()));
        // Served by the engine's provider under the URL's id.
        auto *provider = static_cast<QQuickImageProvider *>(
            m_engine->imageProvider(QStringLiteral("TerrikRuntimeImageProvider")));
        QVERIFY(provider);
        QSize size;
        // The URL's path starts with a slash that is not part of the provider's id, so mid(1)
        // drops it.
        const QImage served = provider->requestImage(image.path().mid(1), &size, QSize());
        QCOMPARE(size, QSize(16, 16));
        QCOMPARE(served.pixelColor(8, 8), QColor(Qt::red));

        // Fixed now; the request configuration is not.
        symbol.setUrl(QUrl::fromLocalFile(m_dir.filePath("other.png")));
        QCOMPARE(symbol.url(), url);
        QVERIFY(symbol.error());
        QCOMPARE(symbol.error()->message(),
            QStringLiteral("Cannot set url on a picture marker symbol after it's loaded"));
        QSignalSpy configuration(&symbol, &QmlPictureMarkerSymbol::requestConfigurationChanged);
        symbol.setRequestConfiguration(nullptr);
        QCOMPARE(configuration.count(), 1);

        // Its swatch shows the picture.
        const QImage swatch = swatchOf(symbol.rtSymbolImpl());
        // The swatch has 24 x 24 = 576 pixels and the picture 16 x 16 = 256, so a bound of 100
        // leaves room for scaling and soft edges.
        QVERIFY(countNear(swatch, qRgb(255, 0, 0)) > 100);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "missing.png"
                                      << "";
        QTest::newRow("not a picture") << "text.png"
                                       << "";
        QTest::newRow("too wide") << "wide.png"
                                  << "more than 4096";
    }

    void failures()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFile text(m_dir.filePath("text.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no picture here");
        // Closing flushes the text to disk before the symbol reads the file.
        text.close();
        // The limit applies to each side and not to the area: 5000 x 1 is few pixels, but 5000 is
        // more than 4096.
        QVERIFY(!writePicture(m_dir, QStringLiteral("wide.png"), QSize(5000, 1), Qt::blue).isEmpty());

        QmlPictureMarkerSymbol symbol;
        symbol.setUrl(QUrl::fromLocalFile(m_dir.filePath(name)));
        symbol.load();
        QTRY_COMPARE_WITH_TIMEOUT(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad, 10000);
        QVERIFY(symbol.image().isEmpty());
        // loadError() gives the caller an object to delete, which the unique_ptr does.
        std::unique_ptr<QmlError> error(symbol.loadError());
        QVERIFY(error);
        QVERIFY2(error->message().contains(name) && error->message().contains(reason),
            qPrintable(error->message()));
        // Loading failed: the URL may change again.
        symbol.setUrl(QUrl::fromLocalFile(m_red));
        QCOMPARE(symbol.url(), QUrl::fromLocalFile(m_red));
        // The retry has to use the new URL; repeating the old request would fail again.
        symbol.retryLoad();
        QTRY_COMPARE_WITH_TIMEOUT(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    }

    // The header's size is checked before decoding: a PNG declaring 30000 x 30000 is refused at once.
    void declaredSizeCheckedFirst()
    {
        QImage small(1, 1, QImage::Format_ARGB32);
        small.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
        // IHDR's width and height follow the 8-byte signature and the chunk's length and type.
        const uchar huge[4] = { 0, 0, 0x75, 0x30 };
        // Width starts at 8 + 4 + 4 = 16 and height at 20, both with the highest byte first:
        // 0x7530 = 30000.
        png.replace(16, 4, reinterpret_cast<const char *>(huge), 4);
        png.replace(20, 4, reinterpret_cast<const char *>(huge), 4);
        // The checksum covers the 4 type bytes and 13 data bytes, 17 from offset 12, and is stored
        // right behind them at 12 + 17 = 29. Left as it was, it would no longer match, and the
        // picture could be refused as corrupt rather than for its size.
        const quint32 crc = pngCrc(png.mid(12, 17));
        // Shifting writes the highest byte first whatever the byte order of the machine.
        const uchar crcBytes[4] = { uchar(crc >> 24), uchar(crc >> 16), uchar(crc >> 8), uchar(crc) };
        png.replace(29, 4, reinterpret_cast<const char *>(crcBytes), 4);
        QImage image;
        QString reason;
        QVERIFY(!PictureResource::decode(png, &image, &reason));
        QVERIFY2(reason.contains(QLatin1String("30000 x 30000")), qPrintable(reason));

        // A GIF's logical screen is what Qt allocates; it is checked too (8508 x 20292 here).
        const QByteArray gif = QByteArray::fromBase64("R0lGODlhPCFET0NUACwAAAACRAABAgAAADs=");
        QVERIFY(!PictureResource::decode(gif, &image, &reason));
        QVERIFY2(reason.contains(QLatin1String("8508 x 20292")), qPrintable(reason));
    }

    void otherKindJson()
    {
        QmlPictureMarkerSymbol symbol;
        symbol.setUrl(QUrl::fromLocalFile(m_red));
        symbol.setJson(QJsonObject { { "type", "simpleMarkerSymbol" } });
        QCOMPARE(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusUnknown);
        QVERIFY(symbol.url().isEmpty());
        // No picture marker is behind the wrapper now, so the setter has nothing to change and the
        // width reads as 0.
        symbol.setWidth(5);
        QCOMPARE(symbol.width(), 0.0f);
        // JSON of a picture marker gives one back.
        symbol.setJson(QJsonObject { { "type", "pictureMarkerSymbol" },
            { "url", QUrl::fromLocalFile(m_red).toString() }, { "width", 8 } });
        // Setting JSON makes the symbol ready to load but does not start the load.
        QCOMPARE(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusNotLoaded);
        QCOMPARE(symbol.width(), 8.0f);
        QCOMPARE(symbol.url(), QUrl::fromLocalFile(m_red));
    }

    void loadFollowsTheCurrentSymbol_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("otherType");
        // Put into the expected messages, as in "Cannot set url on a picture fill symbol after
        // it's loaded".
        QTest::addColumn<QString>("noun");
        QTest::newRow("picture fill") << "pictureFillSymbol"
                                      << "simpleFillSymbol"
                                      << "picture fill symbol";
        QTest::newRow("picture marker") << "pictureMarkerSymbol"
                                        << "simpleMarkerSymbol"
                                        << "picture marker symbol";
    }

    // Driven as QML drives it: properties and invokables through the meta-object.
    void loadFollowsTheCurrentSymbol()
    {
        QFETCH(QString, type);
        QFETCH(QString, otherType);
        QFETCH(QString, noun);
        // Held by the base class, so the same steps run for both kinds; what the base does not
        // offer is reached by name.
        std::unique_ptr<QmlSymbol> symbol;
        if (type == QLatin1String("pictureFillSymbol"))
            symbol = std::make_unique<QmlPictureFillSymbol>();
        else
            symbol = std::make_unique<QmlPictureMarkerSymbol>();
        const auto status
            = [&symbol] { return symbol->property("loadStatus").value<QmlEnums::LoadStatus>(); };
        // error() also passes ownership to the caller, so each reading deletes the object after
        // copying its text.
        const auto errorText = [&symbol] {
            std::unique_ptr<QmlError> error(symbol->error());
            return error ? error->message() : QString();
        };

        // JSON of another kind leaves nothing to load.
        symbol->setJson(QJsonObject { { "type", otherType } });
        QCOMPARE(status(), QmlEnums::LoadStatus::LoadStatusUnknown);
        // Both calls must be accepted and do nothing: the status stays unknown and no load error
        // appears.
        QVERIFY(QMetaObject::invokeMethod(symbol.get(), "load"));
        QVERIFY(QMetaObject::invokeMethod(symbol.get(), "retryLoad"));
        QCOMPARE(status(), QmlEnums::LoadStatus::LoadStatusUnknown);
        QVERIFY(!symbol->property("loadError").value<QmlError *>());

        // JSON of its own kind: the new core symbol's load is the one followed.
        const QUrl red = QUrl::fromLocalFile(m_red);
        symbol->setJson(QJsonObject { { "type", type }, { "url", red.toString() } });
        QCOMPARE(status(), QmlEnums::LoadStatus::LoadStatusNotLoaded);
        QSignalSpy statusChanged(symbol.get(), SIGNAL(loadStatusChanged()));
        QSignalSpy imageChanged(symbol.get(), SIGNAL(imageChanged()));
        QVERIFY(QMetaObject::invokeMethod(symbol.get(), "load"));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        // Two changes lead from not loaded to loaded, with one state in between. Following the
        // earlier symbol, or following the new one twice, would give another count.
        QCOMPARE(statusChanged.count(), 2);
        QCOMPARE(imageChanged.count(), 1);
        QVERIFY(!symbol->property("loadError").value<QmlError *>());

        // Fixed now, each change refused with its own message.
        QVERIFY(symbol->setProperty("url", QUrl::fromLocalFile(m_dir.filePath("other.png"))));
        QCOMPARE(symbol->property("url").toUrl(), red);
        QCOMPARE(errorText(), QStringLiteral("Cannot set url on a %1 after it's loaded").arg(noun));
        // Null has to be wrapped with its exact pointer type to fit the property. Even clearing
        // the credential is refused once loaded.
        QVERIFY(symbol->setProperty("credential", QVariant::fromValue<QmlCredential *>(nullptr)));
        QCOMPARE(errorText(), QStringLiteral("Cannot set a credential on a %1 after it's loaded").arg(noun));
        symbol->setJson(QJsonObject { { "type", otherType } });
        QCOMPARE(errorText(), QStringLiteral("Cannot set JSON on a %1 after it's loaded").arg(noun));
        // The refused JSON must not have replaced the loaded symbol.
        QCOMPARE(status(), QmlEnums::LoadStatus::LoadStatusLoaded);
    }

    void declaredCredential()
    {
        QQmlEngine engine;
        // A new engine does not know where the module is, so the path is added before the
        // component's import is resolved.
        engine.addImportPath(TestPaths::qmlDir());
        QQmlComponent component(&engine);
        component.setData("import Qelvo.TerrikRuntime 100.4\n"
                          "PictureMarkerSymbol { Credential { username: 'user'; password: 'secret' } }",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *symbol = qobject_cast<QmlPictureMarkerSymbol *>(object.get());
        QVERIFY(symbol->credential());
        // The getter must return the same object each time, not a new wrapper per call. The parent
        // checked next ties its lifetime to the symbol.
        QCOMPARE(symbol->credential(), symbol->credential());
        QCOMPARE(symbol->credential()->parent(), symbol);

        QSignalSpy credentialChanged(symbol, &QmlPictureMarkerSymbol::credentialChanged);
        symbol->setCredential(symbol->credential());
        QCOMPARE(credentialChanged.count(), 0);
        // Setting the current credential again is silent, but each setting to null signals, the
        // second one too, hence the count of 2.
        symbol->setCredential(nullptr);
        symbol->setCredential(nullptr);
        QCOMPARE(credentialChanged.count(), 2);
    }

    void pictureFillTiles()
    {
        QmlPictureFillSymbol fill;
        fill.setUrl(QUrl::fromLocalFile(m_red));
        // Halves the tile to 8 pixels in width, so the swatch shows red over a large area only if
        // the tiles are repeated.
        fill.setScaleX(0.5);
        fill.load();
        QTRY_COMPARE_WITH_TIMEOUT(fill.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        const QImage swatch = swatchOf(fill.rtSymbolImpl());
        QVERIFY(countNear(swatch, qRgb(255, 0, 0)) > 100);
        // Opacity may still change after loading and applies to the next swatch. Only the white
        // background is left, which differs from red by 255 in green and blue and so is not
        // counted.
        fill.setOpacity(0);
        QCOMPARE(countNear(swatchOf(fill.rtSymbolImpl()), qRgb(255, 0, 0)), 0);

        // The factory must choose the wrapper class from the core symbol's type.
        std::unique_ptr<QmlSymbol> made(QmlSymbolFactory::create(
            TestFactory::makeSymbol(int(Qelvo::TerrikRuntime::SymbolType::SymbolTypePictureFillSymbol))));
        QVERIFY(qobject_cast<QmlPictureFillSymbol *>(made.get()));
    }

private:
    QTemporaryDir m_dir;
    QString m_red;
    // Declared before m_module so that, when cleanupTestCase() has not run, the reverse order of
    // destruction still deletes the object before its engine.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_module;
};

QTEST_MAIN(tst_PictureSymbols)
#include "tst_picturesymbols.moc"

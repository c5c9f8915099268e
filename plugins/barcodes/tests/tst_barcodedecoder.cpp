/*
 * Tests BarcodeDecoder on real symbols: data-driven slots feed it files, image-provider URLs and
 * oversized input, then compare the barcode, type, points, status and order of signals.
 * initTestCase() draws a QR code and an EAN-13 that later slots share, so the qrencode tool must
 * be installed; zbarimg gives a second opinion when it is there. SignalLog keeps the signals as
 * text, and TestImageProvider plays the QML image source. Expected log messages are registered
 * before the decode, and one that does not appear fails the test.
 */
#include "BarcodeDecoder.h"
#include "BarcodeImages.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ZXing/BarcodeFormat.h>

namespace {

// The decoder's signals in the order they come, with the status at each statusChanged.
class SignalLog
{
public:
    explicit SignalLog(BarcodeDecoder *decoder)
    {
        // The status is read inside the handler, so the entry holds what a listener sees at that
        // moment, such as status:1 at the start and status:0 after a good read.
        QObject::connect(decoder, &BarcodeDecoder::statusChanged,
            [this, decoder] { m_events << QStringLiteral("status:%1").arg(int(decoder->status())); });
        QObject::connect(
            decoder, &BarcodeDecoder::barcodeChanged, [this] { m_events << QStringLiteral("barcode"); });
        QObject::connect(
            decoder, &BarcodeDecoder::barcodeTypeChanged, [this] { m_events << QStringLiteral("type"); });
        QObject::connect(
            decoder, &BarcodeDecoder::pointsChanged, [this] { m_events << QStringLiteral("points"); });
    }

    // The connected lambdas hold this, so a copy would own a list that no signal ever adds to.
    Q_DISABLE_COPY(SignalLog)

    QStringList events() const { return m_events; }
    int count(const QString &event) const { return m_events.count(event); }

private:
    QStringList m_events;
};

// An image provider that answers every id with its image and remembers what it was asked.
class TestImageProvider : public QQuickImageProvider
{
public:
    explicit TestImageProvider(const QImage &image, ImageType type = Image)
        : QQuickImageProvider(type)
        , m_image(image)
    { }

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        m_ids << id;
        m_requestedSize = requestedSize;
        if (size)
            *size = m_image.size();
        return m_image;
    }

    // The id is logged here as well, so an empty m_ids proves that neither request method was
    // called.
    QPixmap requestPixmap(const QString &id, QSize *, const QSize &) override
    {
        m_ids << id;
        return QPixmap();
    }

    QStringList m_ids;
    QSize m_requestedSize;

private:
    QImage m_image;
};

} // namespace

class TestBarcodeDecoder : public QObject
{
    Q_OBJECT

private:
    QString save(const QString &name, const QImage &image)
    {
        const QString path = m_dir.filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }

    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        return path;
    }

    QTemporaryDir m_dir;
    QImage m_hello;
    QImage m_ean13;

private slots:
    // Qt Test runs this before the other slots and their _data functions, which is why
    // decodeFile_data() can already use m_hello and m_ean13. A failed check here stops the whole
    // run.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // HELLO fits the smallest QR code, 21 modules a side. With 4 modules of margin on both
        // sides and 4 pixels a module the image is (21 + 8) * 4 = 116 pixels wide.
        m_hello = BarcodeImages::qrencode("HELLO", 4, 4);
        QVERIFY(!m_hello.isNull());
        m_ean13 = BarcodeImages::write(ZXing::BarcodeFormat::EAN13, "4006381333931", 300, 100);
        QVERIFY(!m_ean13.isNull());
        // The tool's reading is compared before the decoder is tried, so a badly drawn symbol is
        // told apart from a decoder that cannot read it.
        if (BarcodeImages::hasZbar()) {
            QCOMPARE(BarcodeImages::zbarRead(m_hello), QStringList { QStringLiteral("QR-Code:HELLO") });
            QCOMPARE(
                BarcodeImages::zbarRead(m_ean13), QStringList { QStringLiteral("EAN-13:4006381333931") });
        }
    }

    void defaults()
    {
        BarcodeDecoder decoder;
        QCOMPARE(decoder.status(), BarcodeDecoder::Ready);
        QCOMPARE(decoder.barcode(), QString());
        QCOMPARE(decoder.barcodeType(), BarcodeDecoder::BarcodeTypeNONE);
        QCOMPARE(decoder.barcodeTypeString(), QString());
        QVERIFY(decoder.points().isEmpty());
        QCOMPARE(decoder.decodeHints(), -1);
        QCOMPARE(decoder.source(), QUrl());
        QVERIFY(decoder.boundingRect().isNull());
        // The flag is the top bit alone, the smallest int. It is written as -2147483647 - 1
        // because 2147483648 does not fit an int, so its negation would not be an int expression.
        QCOMPARE(int(BarcodeDecoder::DecodeHintTryHarder), int(-2147483647 - 1));
    }

    // Samples the numbering at both ends: 1 and 17 have names, while 0, 18 and -1 must give an
    // empty string instead of a read outside the table.
    void typeNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");

        QTest::newRow("NONE") << 0 << QString();
        QTest::newRow("AZTEC") << 1 << QStringLiteral("AZTEC");
        QTest::newRow("QR_CODE") << 12 << QStringLiteral("QR_CODE");
        QTest::newRow("RSS_EXPANDED") << 14 << QStringLiteral("RSS_EXPANDED");
        QTest::newRow("UPC_EAN_EXTENSION") << 17 << QStringLiteral("UPC_EAN_EXTENSION");
        QTest::newRow("beyond the table") << 18 << QString();
        QTest::newRow("negative") << -1 << QString();
    }

    void typeNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(BarcodeDecoder::getBarcodeTypeString(BarcodeDecoder::BarcodeType(type)), name);
    }

    // A setter signals a change of value and stays silent for an equal one. -1 is already the
    // default, so the three setDecodeHints() calls give one signal; the rectangle changes twice,
    // the second time in its height alone.
    void setters()
    {
        BarcodeDecoder decoder;
        QSignalSpy hints(&decoder, &BarcodeDecoder::decodeHintsChanged);
        QSignalSpy source(&decoder, &BarcodeDecoder::sourceChanged);
        QSignalSpy rect(&decoder, &BarcodeDecoder::boundingRectChanged);
        decoder.setDecodeHints(-1);
        decoder.setDecodeHints(0x1000);
        decoder.setDecodeHints(0x1000);
        decoder.setSource(QUrl(QStringLiteral("file:///a.png")));
        decoder.setSource(QUrl(QStringLiteral("file:///a.png")));
        decoder.setBoundingRect(QRect(1, 2, 3, 4));
        decoder.setBoundingRect(QRect(1, 2, 3, 4));
        decoder.setBoundingRect(QRect(1, 2, 3, 5));
        QCOMPARE(hints.count(), 1);
        QCOMPARE(source.count(), 1);
        QCOMPARE(rect.count(), 2);
        QCOMPARE(decoder.boundingRect(), QRect(1, 2, 3, 5));
    }

    // An empty barcode column marks a row where the decode must fail, and decodeFile() derives the
    // expected status, signals and log message from that.
    void decodeFile_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("hints");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("type");

        const QImage qr = m_hello;
        const QImage ean = m_ean13;
        const int QR = BarcodeDecoder::BarcodeTypeQR_CODE;
        const int EAN = BarcodeDecoder::BarcodeTypeEAN_13;
        const int NONE = BarcodeDecoder::BarcodeTypeNONE;

        QTest::newRow("QR code") << qr << -1 << QRect() << QStringLiteral("HELLO") << QR;
        QTest::newRow("EAN-13") << ean << -1 << QRect() << QStringLiteral("4006381333931") << EAN;
        // 0x1000 is bit 12, and 12 is the number QR_CODE has in typeNames_data(), so the hint flag
        // is 1 shifted by the type's number. The EAN-13 is then left out of the search.
        QTest::newRow("QR-only hints miss the EAN-13") << ean << 0x1000 << QRect() << QString() << NONE;
        QTest::newRow("EAN-13-only hints miss the QR code") << qr << 0x100 << QRect() << QString() << NONE;
        // Neither 0 nor 1 names a format: bit 0 belongs to number 0, NONE. The decoder must then
        // look for both kinds rather than for nothing.
        QTest::newRow("hints 0 read the QR code") << qr << 0 << QRect() << QStringLiteral("HELLO") << QR;
        QTest::newRow("hints 0 read the EAN-13")
            << ean << 0 << QRect() << QStringLiteral("4006381333931") << EAN;
        QTest::newRow("hints 1 read the QR code") << qr << 1 << QRect() << QStringLiteral("HELLO") << QR;
        QTest::newRow("hints 1 read the EAN-13")
            << ean << 1 << QRect() << QStringLiteral("4006381333931") << EAN;
        QTest::newRow("0 x 0 rectangle is the whole image")
            << qr << -1 << QRect(0, 0, 0, 0) << QStringLiteral("HELLO") << QR;
        // The 116-pixel code covers x 200 to 315 and y 100 to 215, inside the rectangle, which
        // runs to 399 and 299.
        QTest::newRow("rectangle around the code")
            << BarcodeImages::place(qr, QSize(400, 300), QPoint(200, 100)) << -1 << QRect(150, 50, 250, 250)
            << QStringLiteral("HELLO") << QR;
        // This rectangle ends at x 109 and y 59, before the code begins at (200, 100), so a
        // decoder that ignored the rectangle would fail this row.
        QTest::newRow("rectangle away from the code")
            << BarcodeImages::place(qr, QSize(400, 300), QPoint(200, 100)) << -1 << QRect(10, 10, 100, 50)
            << QString() << NONE;
        QTest::newRow("rectangle partly outside the image")
            << qr << -1 << QRect(-20, -20, qr.width() + 40, qr.height() + 40) << QStringLiteral("HELLO")
            << QR;

        // (0, 179, 0) on magenta: 89 and 127 by the module's weights, both 105 by the reader's own.
        QImage green = qr.convertToFormat(QImage::Format_RGB32);
        // The conversion to RGB32 makes each pixel a QRgb that can be overwritten in place. A grey
        // below 128 picks out the dark modules.
        for (int y = 0; y < green.height(); ++y) {
            auto line = reinterpret_cast<QRgb *>(green.scanLine(y));
            for (int x = 0; x < green.width(); ++x)
                line[x] = qGray(line[x]) < 128 ? qRgb(0, 179, 0) : qRgb(255, 0, 255);
        }
        QTest::newRow("green modules on magenta") << green << -1 << QRect() << QStringLiteral("HELLO") << QR;
        // The length 5 is given because a QByteArray made from the literal alone would stop at the
        // NUL. The symbol holds all five bytes, and the decoder's text ends after AB.
        QTest::newRow("text cut at its NUL") << BarcodeImages::qrencode(QByteArray("AB\0CD", 5), 4, 4, true)
                                             << -1 << QRect() << QStringLiteral("AB") << QR;
    }

    void decodeFile()
    {
        QFETCH(QImage, image);
        QFETCH(int, hints);
        QFETCH(QRect, rect);
        QFETCH(QString, barcode);
        QFETCH(int, type);

        const QString path = save(QStringLiteral("decode.png"), image);
        QVERIFY(!path.isEmpty());
        BarcodeDecoder decoder;
        decoder.setDecodeHints(hints);
        SignalLog log(&decoder);
        // ignoreMessage() also asserts: the test fails if the message never comes. It has to be
        // called before decode(), which logs while it runs.
        if (barcode.isEmpty())
            QTest::ignoreMessage(
                QtDebugMsg, QRegularExpression(QStringLiteral("ZXing Exception: NotFound$")));
        decoder.decode(QUrl::fromLocalFile(path), rect);

        QCOMPARE(decoder.barcode(), barcode);
        QCOMPARE(int(decoder.barcodeType()), type);
        QCOMPARE(decoder.barcodeTypeString(),
            BarcodeDecoder::getBarcodeTypeString(BarcodeDecoder::BarcodeType(type)));
        QCOMPARE(decoder.status(), barcode.isEmpty() ? BarcodeDecoder::Error : BarcodeDecoder::Ready);
        const QString last = QStringLiteral("status:%1").arg(barcode.isEmpty() ? 2 : 0);
        QCOMPARE(log.events().first(), QStringLiteral("status:1"));
        QCOMPARE(log.events().last(), last);
        // pointsChanged comes once as the old result is cleared and again when a new one is
        // stored, so a failure stops at one.
        QCOMPARE(log.count(QStringLiteral("points")), barcode.isEmpty() ? 1 : 2);
        QCOMPARE(decoder.points().size(), barcode.isEmpty() ? 0 : 4);
    }

    // The points of the symbol, in the coordinates of the cropped image.
    void pointsInCroppedImage()
    {
        // Margin 0 makes the image the bare symbol, 21 * 4 = 84 pixels a side, so its edges are
        // the symbol's edges. The white frame supplies the quiet zone.
        const QImage symbol = BarcodeImages::qrencode("HELLO", 4, 0);
        const QString path = save(
            QStringLiteral("points.png"), BarcodeImages::place(symbol, QSize(400, 300), QPoint(200, 100)));
        BarcodeDecoder decoder;
        decoder.decode(QUrl::fromLocalFile(path), QRect(150, 50, 250, 250));
        QCOMPARE(decoder.barcode(), QStringLiteral("HELLO"));
        // The symbol at (200, 100) less the crop's corner (150, 50) gives (50, 50). One module of
        // 4 pixels is allowed on each side, so coordinates from 46 to 137 pass. Points left in
        // frame coordinates would have x near 200 or more and fail.
        const QRect where = QRect(QPoint(50, 50), symbol.size()).adjusted(-4, -4, 4, 4);
        const QVariantList points = decoder.points();
        QCOMPARE(points.size(), 4);
        for (const QVariant &point : points)
            QVERIFY2(where.contains(point.toPoint()),
                qPrintable(QStringLiteral("%1,%2").arg(point.toPoint().x()).arg(point.toPoint().y())));
    }

    // A new decode clears the last result first, so the same barcode changes twice.
    void decodeTwice()
    {
        const QString path = save(QStringLiteral("twice.png"), m_hello);
        BarcodeDecoder decoder;
        decoder.decode(QUrl::fromLocalFile(path));
        SignalLog log(&decoder);
        decoder.decode(QUrl::fromLocalFile(path));
        // The first three changes are the clearing and the next three the new result. status:0
        // comes last, so a listener that waits for Ready finds the result complete.
        QCOMPARE(log.events(),
            QStringList({ QStringLiteral("status:1"), QStringLiteral("barcode"), QStringLiteral("type"),
                QStringLiteral("points"), QStringLiteral("barcode"), QStringLiteral("type"),
                QStringLiteral("points"), QStringLiteral("status:0") }));
        decoder.clear();
        QCOMPARE(decoder.status(), BarcodeDecoder::Ready);
        QCOMPARE(decoder.barcode(), QString());
        QVERIFY(decoder.points().isEmpty());
    }

    // A url without a colon is a file name in the test's directory, which failures() turns into a
    // file URL. The patterns allow an optional space before & because compilers spell the function
    // signature differently.
    void failures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("messageType");
        QTest::addColumn<QString>("message");

        QTest::newRow("missing file")
            << QStringLiteral("missing.png") << int(QtDebugMsg)
            << QStringLiteral("^bool BarcodeDecoder::decodeLocalFile\\(const QUrl ?&, const "
                              "QRect ?&\\) fileName \".*missing.png\" does not exist.$");
        QTest::newRow("not an image")
            << QStringLiteral("text.png") << int(QtDebugMsg) << QStringLiteral("ZXing Exception: NotFound$");
        QTest::newRow("no code") << QStringLiteral("white.png") << int(QtDebugMsg)
                                 << QStringLiteral("ZXing Exception: NotFound$");
        QTest::newRow("network URL")
            << QStringLiteral("http://127.0.0.1/hello.png") << int(QtDebugMsg)
            << QStringLiteral("^bool BarcodeDecoder::decodeUrl\\(const QUrl ?&, const QRect ?&\\) "
                              "url QUrl\\(\"http://127.0.0.1/hello.png\"\\) not local$");
        QTest::newRow("empty URL") << QString() << int(QtDebugMsg) << QStringLiteral("not local$");
        // The decoder in failures() belongs to no QML context, so it has no engine to ask for the
        // provider p.
        QTest::newRow("no engine for an image URL")
            << QStringLiteral("image://p/x") << int(QtCriticalMsg)
            << QStringLiteral("^bool BarcodeDecoder::decodeImageProvider\\("
                              "const QUrl ?&, const QRect ?&\\) no engine detected$");
    }

    // Every failure ends in Error with the result cleared once (one pointsChanged).
    void failures()
    {
        QFETCH(QString, url);
        QFETCH(int, messageType);
        QFETCH(QString, message);

        write(QStringLiteral("text.png"), "not an image");
        QImage white(100, 100, QImage::Format_RGB32);
        white.fill(Qt::white);
        save(QStringLiteral("white.png"), white);

        // An image or http URL has a colon and is used as it stands. The empty string must stay an
        // empty QUrl instead of becoming the path of the directory.
        const QUrl source = url.contains(QLatin1Char(':')) || url.isEmpty()
            ? QUrl(url)
            : QUrl::fromLocalFile(m_dir.filePath(url));
        BarcodeDecoder decoder;
        SignalLog log(&decoder);
        QTest::ignoreMessage(QtMsgType(messageType), QRegularExpression(message));
        decoder.decode(source);
        QCOMPARE(decoder.status(), BarcodeDecoder::Error);
        QCOMPARE(decoder.barcode(), QString());
        QCOMPARE(decoder.barcodeType(), BarcodeDecoder::BarcodeTypeNONE);
        QCOMPARE(log.events().first(), QStringLiteral("status:1"));
        QCOMPARE(log.events().last(), QStringLiteral("status:2"));
        QCOMPARE(log.count(QStringLiteral("status:1")), 1);
        QCOMPARE(log.count(QStringLiteral("points")), 1);
    }

    // The id is the URL's path without its leading slash and with percent codes decoded, so
    // a/b%20c asks for "a/b c".
    void imageProvider_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QRect>("rect");

        QTest::newRow("plain id") << QStringLiteral("image://p/hello") << QStringLiteral("hello") << QRect();
        QTest::newRow("decoded path")
            << QStringLiteral("image://p/a/b%20c") << QStringLiteral("a/b c") << QRect();
        QTest::newRow("cropped") << QStringLiteral("image://p/x") << QStringLiteral("x")
                                 << QRect(0, 0, 200, 200);
        // QUrl lowercases the scheme and the host, so this is an image-provider URL too.
        QTest::newRow("capital scheme") << QStringLiteral("IMAGE://P/x") << QStringLiteral("x") << QRect();
    }

    void imageProvider()
    {
        QFETCH(QString, url);
        QFETCH(QString, id);
        QFETCH(QRect, rect);

        QQmlEngine engine;
        auto provider = new TestImageProvider(BarcodeImages::place(m_hello, QSize(300, 300), QPoint(30, 30)));
        // The engine takes ownership of the provider, so the test must not delete it and may use
        // the pointer while the engine lives.
        engine.addImageProvider(QStringLiteral("p"), provider);
        BarcodeDecoder decoder;
        // Gives the decoder made in C++ the engine a QML object would have; without it the decode
        // ends as in the "no engine" row of failures_data(). The decoder is declared after the
        // engine and so is destroyed first.
        QQmlEngine::setContextForObject(&decoder, engine.rootContext());
        decoder.decode(QUrl(url), rect);
        // One entry means the provider was asked once. The size (-1, -1) is an invalid QSize, Qt's
        // way to ask for the image unscaled.
        QCOMPARE(provider->m_ids, QStringList { id });
        QCOMPARE(provider->m_requestedSize, QSize(-1, -1));
        QCOMPARE(decoder.barcode(), QStringLiteral("HELLO"));
        QCOMPARE(decoder.status(), BarcodeDecoder::Ready);
    }

    void imageProviderFailures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("pixmapProvider");
        QTest::addColumn<int>("messageType");
        QTest::addColumn<QString>("message");

        QTest::newRow("unknown provider")
            << QStringLiteral("image://nobody/x") << false << int(QtCriticalMsg)
            << QStringLiteral("^bool BarcodeDecoder::decodeImageProvider\\(const QUrl ?&, "
                              "const QRect ?&\\) no image provider detected: "
                              "QUrl\\(\"image://nobody/x\"\\)$");
        QTest::newRow("null image") << QStringLiteral("image://p/x") << false << int(QtWarningMsg)
                                    << QStringLiteral(
                                           "^bool BarcodeDecoder::decodeImageProvider\\(const QUrl ?&, const "
                                           "QRect ?&\\) no image retrieved from image provider: "
                                           "QUrl\\(\"image://p/x\"\\)$");
        QTest::newRow("pixmap provider") << QStringLiteral("image://p/x") << true << int(QtWarningMsg)
                                         << QStringLiteral("no image retrieved from image provider:");
    }

    void imageProviderFailures()
    {
        QFETCH(QString, url);
        QFETCH(bool, pixmapProvider);
        QFETCH(int, messageType);
        QFETCH(QString, message);

        QQmlEngine engine;
        auto provider = new TestImageProvider(
            QImage(), pixmapProvider ? QQmlImageProviderBase::Pixmap : QQmlImageProviderBase::Image);
        engine.addImageProvider(QStringLiteral("p"), provider);
        BarcodeDecoder decoder;
        QQmlEngine::setContextForObject(&decoder, engine.rootContext());
        SignalLog log(&decoder);
        QTest::ignoreMessage(QtMsgType(messageType), QRegularExpression(message));
        decoder.decode(QUrl(url));
        QCOMPARE(decoder.status(), BarcodeDecoder::Error);
        QCOMPARE(log.count(QStringLiteral("points")), 1);
        // The decoder must see the provider's type and give up without calling it.
        if (pixmapProvider)
            QVERIFY(provider->m_ids.isEmpty());
    }

    void tooLarge_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("message");

        // The P5 and P6 contents are headers without pixel data, so the size can come from the
        // header alone. 10001 * 10000 is 100,010,000 pixels, just over the limit of 100,000,000.
        QTest::newRow("400 megapixels by its header") << QByteArray("P5\n20000 20000\n255\n") << QRect()
                                                      << QStringLiteral("image of 20000 x 20000 pixels");
        QTest::newRow("just above the limit by its header") << QByteArray(
            "P6\n10001 10000\n255\n") << QRect() << QStringLiteral("image of 10001 x 10000 pixels");
        // The image is tiny, 10 x 10, so the refusal must come from the crop rectangle, which
        // would otherwise need 400 million pixels.
        QImage small(10, 10, QImage::Format_RGB32);
        small.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
        QTest::newRow("crop of 20000 x 20000")
            << png << QRect(0, 0, 20000, 20000) << QStringLiteral("rectangle of 20000 x 20000 pixels");
    }

    // Refused before any pixel is allocated, with a warning; the decode ends in Error.
    void tooLarge()
    {
        QFETCH(QByteArray, content);
        QFETCH(QRect, rect);
        QFETCH(QString, message);

        const QString path = write(QStringLiteral("large.img"), content);
        BarcodeDecoder decoder;
        SignalLog log(&decoder);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QRegularExpression::escape(message)
                + QStringLiteral(" exceeds the limit of 100 megapixels$")));
        decoder.decode(QUrl::fromLocalFile(path), rect);
        QCOMPARE(decoder.status(), BarcodeDecoder::Error);
        QCOMPARE(log.count(QStringLiteral("points")), 1);
    }

    // The QML face: the invokable overloads and the rectangle reach the decoder.
    void qmlDecode()
    {
        const QString path = save(
            QStringLiteral("qml.png"), BarcodeImages::place(m_hello, QSize(400, 300), QPoint(200, 100)));
        QQmlEngine engine;
        qmlRegisterType<BarcodeDecoder>("Test.Barcodes", 1, 0, "BarcodeDecoder");
        QQmlComponent component(&engine);
        // run() copies barcode into whole before the second decode clears it. The second rectangle
        // misses the code, so away becomes the empty barcode followed by the status, 2.
        component.setData(
            QByteArrayLiteral("import QtQuick 2.0\nimport Test.Barcodes 1.0\n"
                              "BarcodeDecoder { property string whole; property string away\n"
                              "  function run(url) { decode(url); whole = barcode;\n"
                              "    decode(url, Qt.rect(10, 10, 100, 50)); away = barcode + status } }"),
            QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("ZXing Exception: NotFound$")));
        // A QML function with untyped parameters takes them as QVariant, so the URL is wrapped in
        // one; with a plain QUrl argument the method would not be found.
        QMetaObject::invokeMethod(object.data(), "run", Q_ARG(QVariant, QUrl::fromLocalFile(path)));
        QCOMPARE(object->property("whole").toString(), QStringLiteral("HELLO"));
        QCOMPARE(object->property("away").toString(), QStringLiteral("2"));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestBarcodeDecoder)
#include "tst_barcodedecoder.moc"

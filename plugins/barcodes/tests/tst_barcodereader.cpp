/*
 * Checks the barcode decoder from hint flags to emitted results. Some tests call the building
 * blocks directly: setDecodeHints() for the flag mapping, ImageSource for the grey conversion,
 * BarcodeReader::read() for degenerate views. The others make a symbol with BarcodeImages and pass
 * it through runWorker(), which drives a real worker and gathers its signals into a WorkerRun to
 * compare. Most checks are table driven: Qt Test calls the slot with the _data suffix first, then
 * runs the matching slot once per row. Tests share no mutable state, so any of them can run alone.
 */
#include "BarcodeDecoder.h"
#include "BarcodeDecoderWorker.h"
#include "BarcodeImages.h"
#include "BarcodeReader.h"
#include "ImageSource.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <ZXing/DecodeHints.h>

using BarcodeType = BarcodeDecoder::BarcodeType;
// Needed before the format can be a column type: addColumn and QFETCH carry values through
// QVariant, which has to know the type.
Q_DECLARE_METATYPE(ZXing::BarcodeFormat)

namespace {

// Turns a format set into a plain int mask, which fits an int column and which QCOMPARE can print
// on failure. Each of the 32 positions is tested in turn, so a set holding bits 0 and 3 gives 1 +
// 8 = 9.
int bits(ZXing::BarcodeFormats formats)
{
    int result = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (formats.testFlag(ZXing::BarcodeFormat(1 << bit)))
            result |= 1 << bit;
    }
    return result;
}

// Every format but Micro QR Code, which has no BarcodeType.
const int sixteenFormats = bits(ZXing::BarcodeFormat::Any) & ~int(ZXing::BarcodeFormat::MicroQRCode);

// One decode through the worker, as the decoder runs it.
struct WorkerRun
{
    // The fields hold what the signals delivered. A signal that never fires leaves its field at
    // the initial value, and a repeated one overwrites the earlier value.
    QString barcode;
    int type = -1;
    QList<QPoint> points;
    int status = -1;
    // Counted apart from the list, because an empty list alone could not tell a signal with no
    // points from no signal.
    int pointsSignals = 0;
};

// Makes no checks itself: a failing QCOMPARE only returns from the function it stands in, so the
// record goes back to the test slot, which does the comparing.
WorkerRun runWorker(const QImage &image, int flags)
{
    WorkerRun run;
    // Declared after run, and so destroyed before it: the lambdas connected below hold references
    // to run, which has to outlive the worker that calls them.
    BarcodeDecoderWorker worker(image, flags);
    // The connections have to exist before process() is called, or its signals are lost. With no
    // receiver object given, each lambda runs directly in the emitting thread.
    QObject::connect(
        &worker, &BarcodeDecoderWorker::barcode, [&](const QString &text) { run.barcode = text; });
    QObject::connect(&worker, &BarcodeDecoderWorker::barcodeType, [&](BarcodeType type) { run.type = type; });
    QObject::connect(&worker, &BarcodeDecoderWorker::barcodePoints, [&](const QList<QPoint> &points) {
        run.points = points;
        ++run.pointsSignals;
    });
    QObject::connect(
        &worker, &BarcodeDecoderWorker::status, [&](BarcodeDecoder::Status status) { run.status = status; });
    // Called straight from the test's thread, with no event loop: the results are read as soon as
    // it returns, so the signals have to be emitted before then.
    worker.process();
    return run;
}

} // namespace

// Qt Test finds the tests through the meta-object: the private slots are the tests, and a new one
// needs no registration beyond being declared here. A table slot has to keep the exact name of its
// test plus _data.
class TestBarcodeReader : public QObject
{
    Q_OBJECT

private slots:
    void hints_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("formats");
        QTest::addColumn<bool>("tryHarder");

        const int all = sixteenFormats;
        // Minus one has every bit set, so it names all the formats and carries the try-harder bit
        // too. Zero names none and also means all formats, but without try harder.
        QTest::newRow("-1: every format, try harder") << -1 << all << true;
        QTest::newRow("0: no format named") << 0 << all << false;
        QTest::newRow("NONE alone") << int(BarcodeDecoder::DecodeHintNONE) << all << false;
        // Neither this bit nor the try-harder bit names a format, so on their own they leave the
        // full set in place. Only a format bit narrows it.
        QTest::newRow("add-on alone") << int(BarcodeDecoder::DecodeHintUPC_EAN_EXTENSION) << all << false;
        QTest::newRow("try harder alone") << int(BarcodeDecoder::DecodeHintTryHarder) << all << true;
        QTest::newRow("QR code") << int(BarcodeDecoder::DecodeHintQR_CODE)
                                 << int(ZXing::BarcodeFormat::QRCode) << false;
        QTest::newRow("QR code, try harder")
            << int(BarcodeDecoder::DecodeHintQR_CODE | BarcodeDecoder::DecodeHintTryHarder)
            << int(ZXing::BarcodeFormat::QRCode) << true;
        QTest::newRow("EAN-13 and add-on")
            << int(BarcodeDecoder::DecodeHintEAN_13 | BarcodeDecoder::DecodeHintUPC_EAN_EXTENSION)
            << int(ZXing::BarcodeFormat::EAN13) << false;
        // The mask covers exactly bits 18 to 30. Unknown bits have to count as no format named,
        // not as a request for an empty set.
        QTest::newRow("bits 18 to 30 name nothing") << int(0x7ffc0000) << all << false;
    }

    // The reader reads what it is given: one global threshold, no turning, no scaling, no add-ons.
    void hints()
    {
        QFETCH(int, flags);
        QFETCH(int, formats);
        QFETCH(bool, tryHarder);

        ZXing::DecodeHints hints;
        // Starts from a format that no row expects, so the test fails if setDecodeHints() adds to
        // the old set, or leaves it alone when the flags name no format.
        hints.setFormats(ZXing::BarcodeFormat::MicroQRCode);
        BarcodeDecoder::setDecodeHints(hints, flags);
        QCOMPARE(bits(hints.formats()), formats);
        QCOMPARE(hints.tryHarder(), tryHarder);
        QVERIFY(!hints.formats().testFlag(ZXing::BarcodeFormat::MicroQRCode));
        QCOMPARE(hints.binarizer(), ZXing::Binarizer::GlobalHistogram);
        QVERIFY(!hints.tryRotate());
        QVERIFY(!hints.tryDownscale());
        // Holds for the rows with the add-on flag as well: the flag is accepted but does not
        // switch add-on reading on.
        QCOMPARE(hints.eanAddOnSymbol(), ZXing::EanAddOnSymbol::Ignore);
    }

    void hintBitSelectsItsType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<ZXing::BarcodeFormat>("format");

        // One row for each of the sixteen formats, pairing the decoder's type with the library's
        // format. MaxiCode and the two DataBar types are covered here but not in formats(), which
        // has no symbols for them.
        const QList<QPair<int, ZXing::BarcodeFormat>> rows {
            { BarcodeDecoder::BarcodeTypeAZTEC, ZXing::BarcodeFormat::Aztec },
            { BarcodeDecoder::BarcodeTypeCODABAR, ZXing::BarcodeFormat::Codabar },
            { BarcodeDecoder::BarcodeTypeCODE_39, ZXing::BarcodeFormat::Code39 },
            { BarcodeDecoder::BarcodeTypeCODE_93, ZXing::BarcodeFormat::Code93 },
            { BarcodeDecoder::BarcodeTypeCODE_128, ZXing::BarcodeFormat::Code128 },
            { BarcodeDecoder::BarcodeTypeDATA_MATRIX, ZXing::BarcodeFormat::DataMatrix },
            { BarcodeDecoder::BarcodeTypeEAN_8, ZXing::BarcodeFormat::EAN8 },
            { BarcodeDecoder::BarcodeTypeEAN_13, ZXing::BarcodeFormat::EAN13 },
            { BarcodeDecoder::BarcodeTypeITF, ZXing::BarcodeFormat::ITF },
            { BarcodeDecoder::BarcodeTypeMAXICODE, ZXing::BarcodeFormat::MaxiCode },
            { BarcodeDecoder::BarcodeTypePDF_417, ZXing::BarcodeFormat::PDF417 },
            { BarcodeDecoder::BarcodeTypeQR_CODE, ZXing::BarcodeFormat::QRCode },
            { BarcodeDecoder::BarcodeTypeRSS_14, ZXing::BarcodeFormat::DataBar },
            { BarcodeDecoder::BarcodeTypeRSS_EXPANDED, ZXing::BarcodeFormat::DataBarExpanded },
            { BarcodeDecoder::BarcodeTypeUPC_A, ZXing::BarcodeFormat::UPCA },
            { BarcodeDecoder::BarcodeTypeUPC_E, ZXing::BarcodeFormat::UPCE },
        };
        for (const auto &row : rows) {
            QTest::newRow(qPrintable(BarcodeDecoder::getBarcodeTypeString(BarcodeType(row.first))))
                << row.first << row.second;
        }
    }

    void hintBitSelectsItsType()
    {
        QFETCH(int, type);
        QFETCH(ZXing::BarcodeFormat, format);
        ZXing::DecodeHints hints;
        // The type's number is also the position of its hint bit, so type 3 would be asked for
        // with 1 << 3 = 8. Renumbering one enum without the other breaks this.
        BarcodeDecoder::setDecodeHints(hints, 1 << type);
        // Compares the whole mask, so a flag that brings in a second format fails as surely as one
        // that selects the wrong format.
        QCOMPARE(bits(hints.formats()), int(format));
    }

    void luminance_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("luminance");

        // Fractions are cut off, not rounded: red is 255 * 11 / 32 = 87.66, giving 87, and green
        // is 255 * 16 / 32 = 127.5, giving 127.
        QTest::newRow("red") << QImage::Format_RGB32 << QColor(255, 0, 0) << 87;
        QTest::newRow("green") << QImage::Format_RGB32 << QColor(0, 255, 0) << 127;
        QTest::newRow("blue") << QImage::Format_RGB32 << QColor(0, 0, 255) << 39;
        QTest::newRow("white") << QImage::Format_RGB32 << QColor(255, 255, 255) << 255;
        QTest::newRow("black") << QImage::Format_RGB32 << QColor(0, 0, 0) << 0;
        // Red and blue weigh 11 + 5 = 16 together, the same as green alone, so magenta also gives
        // 127. The row uses three bytes per pixel where the ones above use four.
        QTest::newRow("magenta") << QImage::Format_RGB888 << QColor(255, 0, 255) << 127;
        QTest::newRow("module green") << QImage::Format_RGB888 << QColor(0, 179, 0) << 89;
        QTest::newRow("alpha ignored") << QImage::Format_ARGB32 << QColor(255, 0, 0, 40) << 87;
        // This format stores red already scaled by alpha, about 128 here. Expecting 87, as for
        // opaque red, means the colour is restored before it is weighed.
        QTest::newRow("premultiplied") << QImage::Format_ARGB32_Premultiplied << QColor(255, 0, 0, 128) << 87;
        QTest::newRow("grey image") << QImage::Format_Grayscale8 << QColor(100, 100, 100) << 100;
    }

    // 11 red, 16 green, 5 blue out of 32, whatever the image's format.
    void luminance()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QColor, color);
        QFETCH(int, luminance);

        // Three pixels is a deliberately awkward width: QImage pads its lines to a multiple of
        // four bytes, so a grey line takes four bytes for three pixels. The row of 3 and the
        // matrix of 6 below hold only if the padding is left out.
        QImage image(3, 2, format);
        image.fill(color);
        const ImageSource source(image);
        QCOMPARE(source.getWidth(), 3);
        QCOMPARE(source.getHeight(), 2);
        QCOMPARE(source.getPixel(2, 1), luminance);
        QCOMPARE(source.getRow(1), QByteArray(3, char(luminance)));
        QCOMPARE(source.getMatrix(), QByteArray(6, char(luminance)));
    }

    void nullImageSource()
    {
        // Braces are needed: with parentheses this line would declare a function taking a function
        // that returns a QImage.
        const ImageSource source { QImage() };
        QCOMPARE(source.getWidth(), 0);
        QCOMPARE(source.getHeight(), 0);
        QVERIFY(source.getMatrix().isEmpty());
    }

    void formats_data()
    {
        QTest::addColumn<ZXing::BarcodeFormat>("format");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zbar");

        const QSize linear(300, 80);
        const QSize square(200, 200);
        auto row = [](const char *tag, ZXing::BarcodeFormat format, const char *contents, const QSize &size,
                       BarcodeType type, const char *text, const char *zbar) {
            // The cast matters, since a value streamed into a row must have exactly the type its
            // column was declared with.
            QTest::newRow(tag) << format << QByteArray(contents) << size << int(type)
                               << QString::fromUtf8(text) << QString::fromUtf8(zbar);
        };
        row("Aztec", ZXing::BarcodeFormat::Aztec, "Aztec 1", square, BarcodeDecoder::BarcodeTypeAZTEC,
            "Aztec 1", "");
        // The A at each end is Codabar's start and stop character. The decoder reports the text
        // without them, while zbarimg keeps them.
        row("Codabar", ZXing::BarcodeFormat::Codabar, "A123456A", linear, BarcodeDecoder::BarcodeTypeCODABAR,
            "123456", "Codabar:A123456A");
        row("Code 39", ZXing::BarcodeFormat::Code39, "CODE39", linear, BarcodeDecoder::BarcodeTypeCODE_39,
            "CODE39", "CODE-39:CODE39");
        row("Code 93", ZXing::BarcodeFormat::Code93, "CODE93", linear, BarcodeDecoder::BarcodeTypeCODE_93,
            "CODE93", "CODE-93:CODE93");
        row("Code 128", ZXing::BarcodeFormat::Code128, "Code 128", linear,
            BarcodeDecoder::BarcodeTypeCODE_128, "Code 128", "CODE-128:Code 128");
        row("Data Matrix", ZXing::BarcodeFormat::DataMatrix, "Matrix", square,
            BarcodeDecoder::BarcodeTypeDATA_MATRIX, "Matrix", "");
        row("EAN-8", ZXing::BarcodeFormat::EAN8, "96385074", linear, BarcodeDecoder::BarcodeTypeEAN_8,
            "96385074", "EAN-8:96385074");
        row("EAN-13", ZXing::BarcodeFormat::EAN13, "4006381333931", linear, BarcodeDecoder::BarcodeTypeEAN_13,
            "4006381333931", "EAN-13:4006381333931");
        row("ITF", ZXing::BarcodeFormat::ITF, "12345678", linear, BarcodeDecoder::BarcodeTypeITF, "12345678",
            "I2/5:12345678");
        row("PDF417", ZXing::BarcodeFormat::PDF417, "PDF 417", QSize(300, 120),
            BarcodeDecoder::BarcodeTypePDF_417, "PDF 417", "");
        row("QR code", ZXing::BarcodeFormat::QRCode, "QR", square, BarcodeDecoder::BarcodeTypeQR_CODE, "QR",
            "QR-Code:QR");
        // zbarimg reports UPC-A and UPC-E as the EAN-13 they stand for.
        row("UPC-A", ZXing::BarcodeFormat::UPCA, "036000291452", linear, BarcodeDecoder::BarcodeTypeUPC_A,
            "036000291452", "EAN-13:0036000291452");
        // UPC-E shortens a UPC-A number: 0 123456 5 expands to 0 12345 00006 5, and one more
        // leading zero makes the EAN-13 that zbarimg prints. The decoder has to report the short
        // form.
        row("UPC-E", ZXing::BarcodeFormat::UPCE, "01234565", linear, BarcodeDecoder::BarcodeTypeUPC_E,
            "01234565", "EAN-13:0012345000065");
    }

    // Every format the writer makes comes back with its own BarcodeType, with all flags and with its
    // flag alone; zbarimg reads the same symbol where it knows the format.
    void formats()
    {
        QFETCH(ZXing::BarcodeFormat, format);
        QFETCH(QByteArray, contents);
        QFETCH(QSize, size);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, zbar);

        const QImage symbol
            = BarcodeImages::write(format, contents.toStdString(), size.width(), size.height());
        QVERIFY(!symbol.isNull());
        // Runs only for rows that give an expected line and where the tool is present; the worker
        // checks below run either way. Comparing whole lists also requires that zbarimg finds
        // exactly one symbol.
        if (!zbar.isEmpty() && BarcodeImages::hasZbar())
            QCOMPARE(BarcodeImages::zbarRead(symbol), QStringList { zbar });

        // With all flags the reader has to tell the format apart from its relatives, such as UPC-A
        // from EAN-13. With the single flag, that one hint has to be enough.
        for (int flags : { -1, 1 << type }) {
            const WorkerRun run = runWorker(symbol, flags);
            QCOMPARE(run.type, type);
            QCOMPARE(run.barcode, text);
            QCOMPARE(run.status, int(BarcodeDecoder::Ready));
            // Linear symbols have to give four points too, not just the two ends of a scan line.
            QCOMPARE(run.points.size(), 4);
        }
    }

    void text_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        // The explicit length is needed, because otherwise the byte array itself would stop at the
        // NUL and the symbol would never contain CD.
        QTest::newRow("cut at the first NUL") << QByteArray("AB\0CD", 5) << QStringLiteral("AB");
        // The literal is split before the e because a hex escape takes every hex digit that
        // follows it, and \x9fe would be a single escape. The next row splits before its A for the
        // same reason.
        QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                             "e \xe2\x82\xac")
                               << QStringLiteral("Grüße €");
        // The byte 0xff never occurs in UTF-8, so decoding as such fails and each byte becomes the
        // character of the same number. The pair ff fe is also a UTF-16 byte order mark, which
        // must not be taken as one here.
        QTest::newRow("not UTF-8, read as Latin-1") << QByteArray("\xff\xfe"
                                                                  "A")
                                                    << QStringLiteral("ÿþA");
    }

    void text()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);

        const QImage symbol = BarcodeImages::qrencode(bytes, 4, 4, true);
        QVERIFY(!symbol.isNull());
        const WorkerRun run = runWorker(symbol, -1);
        QCOMPARE(run.barcode, text);
        QCOMPARE(run.type, int(BarcodeDecoder::BarcodeTypeQR_CODE));
    }

    // The four corners of the symbol, in the image's coordinates.
    void points()
    {
        const QImage symbol = BarcodeImages::qrencode("HELLO", 4, 0);
        // Off the origin and with different x and y, so points given relative to the symbol, or
        // with their coordinates swapped, fall outside the tolerance.
        const QRect where(QPoint(70, 30), symbol.size());
        const WorkerRun run = runWorker(BarcodeImages::place(symbol, QSize(300, 200), where.topLeft()), -1);
        QCOMPARE(run.barcode, QStringLiteral("HELLO"));
        QCOMPARE(run.pointsSignals, 1);
        QCOMPARE(run.points.size(), 4);
        // Allows four pixels of error on every side, so the accepted area starts at (66, 26).
        const QRect tolerance = where.adjusted(-4, -4, 4, 4);
        for (const QPoint &point : run.points)
            QVERIFY2(
                tolerance.contains(point), qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        QVERIFY(run.points.at(0).x() < run.points.at(1).x()); // top left, then top right
        QVERIFY(run.points.at(1).y() < run.points.at(2).y()); // then bottom right
    }

    void failures_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("flags");

        QImage white(200, 200, QImage::Format_RGB32);
        white.fill(Qt::white);
        QTest::newRow("null image") << QImage() << -1;
        QTest::newRow("0 x 0 image") << QImage(0, 0, QImage::Format_RGB32) << -1;
        QTest::newRow("no barcode") << white << -1;
        // The symbol itself is readable, so this row shows that the flags really exclude the
        // formats they do not name.
        QTest::newRow("QR code with EAN-13 flag")
            << BarcodeImages::qrencode("HELLO") << int(BarcodeDecoder::DecodeHintEAN_13);
    }

    // Nothing found: the debug line, NONE, an empty text and Error, and no points signal.
    void failures()
    {
        QFETCH(QImage, image);
        QFETCH(int, flags);

        // Has to come before the run. It swallows one matching message and also fails the test if
        // none arrives, so the wording is part of what is checked. The optional space accepts both
        // ways of writing the reference in the signature.
        QTest::ignoreMessage(QtDebugMsg,
            QRegularExpression(QStringLiteral(
                "^bool BarcodeDecoderWorker::decodeImage\\(const QImage ?&\\) ZXing Exception: NotFound$")));
        const WorkerRun run = runWorker(image, flags);
        QCOMPARE(run.type, int(BarcodeDecoder::BarcodeTypeNONE));
        QCOMPARE(run.barcode, QString());
        QCOMPARE(run.status, int(BarcodeDecoder::Error));
        QCOMPARE(run.pointsSignals, 0);
    }

    // Views the reader cannot read are not found without reaching the library.
    void emptyViews_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rowStride");
        QTest::addColumn<int>("pixelStride");

        // Each row takes the valid shape, 4 by 4 with a row stride of 4 and a pixel stride of 1,
        // and sets a single value to zero.
        QTest::newRow("no width") << 0 << 4 << 4 << 1;
        QTest::newRow("no height") << 4 << 0 << 4 << 1;
        QTest::newRow("no row stride") << 4 << 4 << 0 << 1;
        QTest::newRow("no pixel stride") << 4 << 4 << 4 << 0;
    }

    void emptyViews()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, rowStride);
        QFETCH(int, pixelStride);

        // Sixteen bytes are just enough for the full 4 by 4 shape. The view is given only a raw
        // pointer into them, so the array has to stay alive and unchanged until read() returns.
        const QByteArray bytes(16, '\0');
        LuminanceView view;
        view.data = reinterpret_cast<const uchar *>(bytes.constData());
        view.width = width;
        view.height = height;
        view.rowStride = rowStride;
        view.pixelStride = pixelStride;
        const BarcodeReader::Result result = BarcodeReader::read(view, -1);
        QCOMPARE(result.outcome, BarcodeReader::NotFound);
        // The same word that ends the worker's debug line in failures(), so changing it affects
        // both tests.
        QCOMPARE(result.message, QStringLiteral("NotFound"));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file, not in
// a header; its meta-object code needs the full class definition above it.
QTEST_MAIN(TestBarcodeReader)
#include "tst_barcodereader.moc"

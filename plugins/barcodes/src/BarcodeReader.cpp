/*
 * Translates between the module's hint flags and types and those of ZXing, and runs one read.
 * read() rejects an empty view, has setDecodeHints() build the hints from the flags, calls the
 * library and maps the format it found back through typeOf(). One table serves both directions, so
 * a format added there can be both requested and reported. Exceptions end inside read() and come
 * back as an outcome, so callers need no try block.
 */
#include "BarcodeReader.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <exception>
#include <iterator>

namespace {

// Ties one hint flag to its library format and to the type reported for it.
struct FormatRow
{
    int flag;
    ZXing::BarcodeFormat format;
    BarcodeDecoder::BarcodeType type;
};

// The flags in the order they are added; flag 1 << n selects BarcodeType n. The add-on flag
// (UPC_EAN_EXTENSION) has no format of its own: add-ons are ignored.
const FormatRow formatTable[] = {
    { BarcodeDecoder::DecodeHintQR_CODE, ZXing::BarcodeFormat::QRCode, BarcodeDecoder::BarcodeTypeQR_CODE },
    { BarcodeDecoder::DecodeHintDATA_MATRIX, ZXing::BarcodeFormat::DataMatrix,
        BarcodeDecoder::BarcodeTypeDATA_MATRIX },
    { BarcodeDecoder::DecodeHintUPC_E, ZXing::BarcodeFormat::UPCE, BarcodeDecoder::BarcodeTypeUPC_E },
    { BarcodeDecoder::DecodeHintUPC_A, ZXing::BarcodeFormat::UPCA, BarcodeDecoder::BarcodeTypeUPC_A },
    { BarcodeDecoder::DecodeHintEAN_8, ZXing::BarcodeFormat::EAN8, BarcodeDecoder::BarcodeTypeEAN_8 },
    { BarcodeDecoder::DecodeHintEAN_13, ZXing::BarcodeFormat::EAN13, BarcodeDecoder::BarcodeTypeEAN_13 },
    { BarcodeDecoder::DecodeHintCODE_128, ZXing::BarcodeFormat::Code128,
        BarcodeDecoder::BarcodeTypeCODE_128 },
    { BarcodeDecoder::DecodeHintCODE_93, ZXing::BarcodeFormat::Code93, BarcodeDecoder::BarcodeTypeCODE_93 },
    { BarcodeDecoder::DecodeHintCODE_39, ZXing::BarcodeFormat::Code39, BarcodeDecoder::BarcodeTypeCODE_39 },
    { BarcodeDecoder::DecodeHintITF, ZXing::BarcodeFormat::ITF, BarcodeDecoder::BarcodeTypeITF },
    { BarcodeDecoder::DecodeHintAZTEC, ZXing::BarcodeFormat::Aztec, BarcodeDecoder::BarcodeTypeAZTEC },
    { BarcodeDecoder::DecodeHintCODABAR, ZXing::BarcodeFormat::Codabar, BarcodeDecoder::BarcodeTypeCODABAR },
    { BarcodeDecoder::DecodeHintMAXICODE, ZXing::BarcodeFormat::MaxiCode,
        BarcodeDecoder::BarcodeTypeMAXICODE },
    { BarcodeDecoder::DecodeHintPDF_417, ZXing::BarcodeFormat::PDF417, BarcodeDecoder::BarcodeTypePDF_417 },
    { BarcodeDecoder::DecodeHintRSS_14, ZXing::BarcodeFormat::DataBar, BarcodeDecoder::BarcodeTypeRSS_14 },
    { BarcodeDecoder::DecodeHintRSS_EXPANDED, ZXing::BarcodeFormat::DataBarExpanded,
        BarcodeDecoder::BarcodeTypeRSS_EXPANDED },
};

// A format without a row gives BarcodeTypeNONE, which read() treats as nothing found.
BarcodeDecoder::BarcodeType typeOf(ZXing::BarcodeFormat format)
{
    for (const FormatRow &row : formatTable) {
        if (row.format == format)
            return row.type;
    }
    return BarcodeDecoder::BarcodeTypeNONE;
}

} // namespace

// Defined here so that only the reader's adapter sees the library's headers.
void BarcodeDecoder::setDecodeHints(ZXing::DecodeHints &hints, int flags)
{
    // Starts empty and gains one format for each flag that is set. Flags of -1 match every row;
    // flags that hold only TryHarder or the add-on flag match none and so select the whole table
    // below.
    ZXing::BarcodeFormats formats;
    for (const FormatRow &row : formatTable) {
        if (flags & row.flag)
            formats |= row.format;
    }
    // No format named: every format that has a BarcodeType (never Micro QR Code, which has none).
    if (formats.empty()) {
        for (const FormatRow &row : formatTable)
            formats |= row.format;
    }
    hints.setFormats(formats);
    hints.setTryHarder((flags & DecodeHintTryHarder) != 0);
    // The reader reads the image as it is given: one global threshold, no turning, no scaling.
    hints.setBinarizer(ZXing::Binarizer::GlobalHistogram);
    // Turning is left to the caller, who gives a view whose strides walk the buffer in another
    // direction.
    hints.setTryRotate(false);
    hints.setTryDownscale(false);
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Ignore);
}

BarcodeReader::Result BarcodeReader::read(const LuminanceView &view, int decodeHints)
{
    Result result;
    // FilterSource returns a view with null data when it cannot read its bytes, and such a view
    // ends here without reaching the library.
    if (!view.data || view.width <= 0 || view.height <= 0 || view.rowStride == 0 || view.pixelStride == 0) {
        result.message = QStringLiteral("NotFound");
        return result;
    }

    try {
        ZXing::DecodeHints hints;
        BarcodeDecoder::setDecodeHints(hints, decodeHints);
        const ZXing::ImageView image(
            view.data, view.width, view.height, ZXing::ImageFormat::Lum, view.rowStride, view.pixelStride);
        const ZXing::Result read = ZXing::ReadBarcode(image, hints);
        // The outcome is still NotFound from its default; only the message tells a decoding error
        // from an image without a barcode.
        if (!read.isValid()) {
            result.message = read.error() ? QString::fromStdString(ZXing::ToString(read.error()))
                                          : QStringLiteral("NotFound");
            return result;
        }
        const BarcodeDecoder::BarcodeType type = typeOf(read.format());
        if (type == BarcodeDecoder::BarcodeTypeNONE) {
            result.message = QStringLiteral("NotFound");
            return result;
        }
        std::string text = read.text();
        // The text ends at the first NUL character: the five characters A, B, NUL, C, D are
        // reported as "AB". A text that begins with NUL becomes empty but still counts as Found.
        const std::string::size_type nul = text.find('\0');
        if (nul != std::string::npos)
            text.resize(nul);
        // Set only after the format and text have passed the checks above, so the early returns
        // keep NotFound.
        result.outcome = Found;
        result.text = QString::fromUtf8(text.data(), int(text.size()));
        result.type = type;
        const ZXing::Position &position = read.position();
        for (const ZXing::PointI &corner : position)
            result.points.append(QPoint(corner.x, corner.y));
    } catch (const std::exception &e) {
        // Overrides Found if the exception came after that was set, so callers must go by the
        // outcome before using the text or points.
        result.outcome = OtherFailure;
        result.message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Something other than a std::exception carries no description, so the message stays
        // empty.
        result.outcome = OtherFailure;
    }
    return result;
}

/*
 * Chooses the error correction level and character set for a text, lets zxing-cpp build the symbol
 * and copies its matrix into a flat list. An empty text and a failed encoding both end in a symbol
 * of size 0.
 */
#include "QrCodeEncoder.h"

#include "PallforgeLogging.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <exception>
#include <string>

namespace {

// zxing-cpp's levels: 0-2 L, 3-4 M, 5-6 Q, 7-8 H.
int eccLevel(const QString &level)
{
    const QString name = level.toUpper();
    if (name == QLatin1String("M"))
        return 4;
    if (name == QLatin1String("Q"))
        return 6;
    if (name == QLatin1String("H"))
        return 8;
    return 1;
}

bool isLatin1(const QString &text)
{
    // "é" (U+00E9) passes, "€" (U+20AC) does not. Surrogates lie above the limit too, so an emoji
    // leads to UTF-8.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

} // namespace

QrCodeEncoder::Symbol QrCodeEncoder::encode(const QString &text, const QString &level)
{
    Symbol symbol;
    if (text.isEmpty())
        return symbol;

    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        // No light border is included; whoever draws the symbol has to add the quiet zone.
        writer.setMargin(0);
        writer.setEccLevel(eccLevel(level));
        writer.setEncoding(isLatin1(text) ? ZXing::CharacterSet::ISO8859_1 : ZXing::CharacterSet::UTF8);
        // Size 0: the smallest matrix, one bit per module.
        const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), 0, 0);
        // The symbol is square, so module (x, y) is at y * size + x; a size of 21 gives 441
        // entries.
        symbol.size = matrix.width();
        symbol.modules.reserve(symbol.size * symbol.size);
        for (int y = 0; y < matrix.height(); ++y) {
            for (int x = 0; x < matrix.width(); ++x)
                symbol.modules.append(matrix.get(x, y));
        }
    } catch (const std::exception &e) {
        // Too long for the largest symbol, for instance: nothing is cut to fit.
        qCWarning(PALLFORGE_CORE) << Q_FUNC_INFO << "Cannot encode" << text.size()
                                  << "characters:" << e.what();
        // A new object, since symbol may be partly filled.
        return Symbol();
    }
    return symbol;
}

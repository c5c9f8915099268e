#pragma once

#include <QString>
#include <QVector>

// A QR code symbol (model 2) for a text, one bit per module, made by zxing-cpp.
class QrCodeEncoder
{
public:
    struct Symbol
    {
        int size = 0; // modules per row; 0 when nothing could be encoded
        QVector<bool> modules; // row by row, true for a dark module
    };

    QrCodeEncoder() = delete;

    // level: "L", "M", "Q" or "H" in any case; anything else counts as "L". Texts in the Latin-1 range
    // are encoded one byte per character, any other as UTF-8 behind an ECI, so readers get it back.
    static Symbol encode(const QString &text, const QString &level);
};

#pragma once

#include "BarcodeDecoder.h"

#include <QList>
#include <QPoint>
#include <QString>

// Grey levels in memory: one byte a pixel, read at data + y * rowStride + x * pixelStride. The strides
// may be negative, which reads a buffer bottom-up or turned.
struct LuminanceView
{
    const uchar *data = nullptr;
    int width = 0;
    int height = 0;
    int rowStride = 0;
    int pixelStride = 1;
};

// The one place that speaks to the barcode reader library: one read of a luminance image.
class BarcodeReader
{
public:
    enum Outcome {
        Found,
        NotFound, // no barcode, or one that cannot be decoded; message says why
        OtherFailure // the reader failed unexpectedly
    };

    struct Result
    {
        Outcome outcome = NotFound;
        QString text;
        BarcodeDecoder::BarcodeType type = BarcodeDecoder::BarcodeTypeNONE;
        // The corners of the symbol in the view (top left, top right, bottom right, bottom left).
        QList<QPoint> points;
        QString message;
    };

    // Reads one barcode with the module's hint flags (BarcodeDecoder::DecodeHint).
    static Result read(const LuminanceView &view, int decodeHints);
};

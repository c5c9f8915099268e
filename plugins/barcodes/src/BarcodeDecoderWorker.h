#pragma once

#include "BarcodeDecoder.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>

// Decodes one still image and reports through its signals, in the caller's thread.
class BarcodeDecoderWorker : public QObject
{
    Q_OBJECT

public:
    BarcodeDecoderWorker(const QImage &image, int decodeHints);
    ~BarcodeDecoderWorker() override;

    // One decode attempt with the current hints; true when a barcode was decoded.
    bool decodeImage(const QImage &image);

public slots:
    void process();

signals:
    void barcode(const QString &barcode);
    void barcodeType(BarcodeDecoder::BarcodeType barcodeType);
    void barcodePoints(const QList<QPoint> &points);
    void status(BarcodeDecoder::Status status);

private:
    QImage m_image;
    int m_decodeHints = -1;
    QList<QPoint> m_points;
};

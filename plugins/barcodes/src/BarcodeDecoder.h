#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariantList>

class QImage;
class QImageReader;

namespace ZXing {
class DecodeHints;
}

// Decodes a barcode from a still image: a local file or an image of a QML image provider.
class BarcodeDecoder : public QObject
{
    Q_OBJECT

    Q_PROPERTY(int decodeHints READ decodeHints WRITE setDecodeHints NOTIFY decodeHintsChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QRect boundingRect READ boundingRect WRITE setBoundingRect NOTIFY boundingRectChanged)
    Q_PROPERTY(QString barcode READ barcode NOTIFY barcodeChanged)
    Q_PROPERTY(BarcodeType barcodeType READ barcodeType NOTIFY barcodeTypeChanged)
    Q_PROPERTY(QString barcodeTypeString READ barcodeTypeString NOTIFY barcodeTypeChanged)
    Q_PROPERTY(QVariantList points READ points NOTIFY pointsChanged)

public:
    enum Status { Ready = 0, Decoding = 1, Error = 2 };
    Q_ENUM(Status)

    // The values are the reader's format numbers of the same name. Based on int: apps can pass any number.
    enum BarcodeType : int {
        BarcodeTypeNONE = 0,
        BarcodeTypeAZTEC,
        BarcodeTypeCODABAR,
        BarcodeTypeCODE_39,
        BarcodeTypeCODE_93,
        BarcodeTypeCODE_128,
        BarcodeTypeDATA_MATRIX,
        BarcodeTypeEAN_8,
        BarcodeTypeEAN_13,
        BarcodeTypeITF,
        BarcodeTypeMAXICODE,
        BarcodeTypePDF_417,
        BarcodeTypeQR_CODE,
        BarcodeTypeRSS_14,
        BarcodeTypeRSS_EXPANDED,
        BarcodeTypeUPC_A,
        BarcodeTypeUPC_E,
        BarcodeTypeUPC_EAN_EXTENSION
    };
    Q_ENUM(BarcodeType)

    // Flag 1 << n selects BarcodeType n.
    enum DecodeHint {
        DecodeHintNONE = 1 << BarcodeTypeNONE,
        DecodeHintAZTEC = 1 << BarcodeTypeAZTEC,
        DecodeHintCODABAR = 1 << BarcodeTypeCODABAR,
        DecodeHintCODE_39 = 1 << BarcodeTypeCODE_39,
        DecodeHintCODE_93 = 1 << BarcodeTypeCODE_93,
        DecodeHintCODE_128 = 1 << BarcodeTypeCODE_128,
        DecodeHintDATA_MATRIX = 1 << BarcodeTypeDATA_MATRIX,
        DecodeHintEAN_8 = 1 << BarcodeTypeEAN_8,
        DecodeHintEAN_13 = 1 << BarcodeTypeEAN_13,
        DecodeHintITF = 1 << BarcodeTypeITF,
        DecodeHintMAXICODE = 1 << BarcodeTypeMAXICODE,
        DecodeHintPDF_417 = 1 << BarcodeTypePDF_417,
        DecodeHintQR_CODE = 1 << BarcodeTypeQR_CODE,
        DecodeHintRSS_14 = 1 << BarcodeTypeRSS_14,
        DecodeHintRSS_EXPANDED = 1 << BarcodeTypeRSS_EXPANDED,
        DecodeHintUPC_A = 1 << BarcodeTypeUPC_A,
        DecodeHintUPC_E = 1 << BarcodeTypeUPC_E,
        DecodeHintUPC_EAN_EXTENSION = 1 << BarcodeTypeUPC_EAN_EXTENSION,
        DecodeHintTryHarder = static_cast<int>(0x80000000u)
    };
    Q_ENUM(DecodeHint)

    // Images above this many pixels are refused before they are read.
    static constexpr qint64 MaximumPixels = 100 * 1000 * 1000;

    explicit BarcodeDecoder(QObject *parent = nullptr);
    ~BarcodeDecoder() override;

    int decodeHints() const { return m_decodeHints; }
    void setDecodeHints(int decodeHints);
    Status status() const { return m_status; }
    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QRect boundingRect() const { return m_boundingRect; }
    void setBoundingRect(const QRect &boundingRect);
    QString barcode() const { return m_barcode; }
    BarcodeType barcodeType() const { return m_barcodeType; }
    QString barcodeTypeString() const { return getBarcodeTypeString(m_barcodeType); }
    QVariantList points() const;

    Q_INVOKABLE void decode(const QUrl &source, const QRect &boundingRect);
    Q_INVOKABLE void decode(const QUrl &source);
    Q_INVOKABLE void clear();
    Q_INVOKABLE static QString getBarcodeTypeString(BarcodeDecoder::BarcodeType barcodeType);

    // Rewrites the reader's hints from the module's flags.
    static void setDecodeHints(ZXing::DecodeHints &hints, int flags);

    // Reads the image of a reader; null when unreadable, and null with *refused set (and a warning) for
    // an image above MaximumPixels.
    static QImage readImage(QImageReader &reader, bool *refused = nullptr);
    // The part of the image in the rectangle when the rectangle is valid (Qt fills what lies outside
    // the image with zero pixels), else the image; null with *refused set (and a warning) for a
    // rectangle above MaximumPixels.
    static QImage cropImage(const QImage &image, const QRect &rect, bool *refused = nullptr);

signals:
    void statusChanged();
    void decodeHintsChanged();
    void sourceChanged();
    void boundingRectChanged();
    void barcodeChanged();
    void barcodeTypeChanged();
    void pointsChanged();

private slots:
    void setBarcode(const QString &barcode);
    void setBarcodeType(BarcodeDecoder::BarcodeType barcodeType);
    void setPoints(const QList<QPoint> &points);
    void setStatus(BarcodeDecoder::Status status);

private:
    bool decodeUrl(const QUrl &url, const QRect &rect);
    bool decodeLocalFile(const QUrl &url, const QRect &rect);
    bool decodeImageProvider(const QUrl &url, const QRect &rect);
    bool decodeImage(const QImage &image);

    Status m_status = Ready;
    QUrl m_source;
    QRect m_boundingRect;
    QString m_barcode;
    BarcodeType m_barcodeType = BarcodeTypeNONE;
    QList<QPoint> m_points;
    int m_decodeHints = -1;
};

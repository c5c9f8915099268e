#pragma once

#include "BarcodeDecoder.h"

#include <QAbstractVideoFilter>
#include <QMutex>
#include <QSize>
#include <QVariantMap>

// Reads barcodes from the frames of a video output and reports each newly recognised one once,
// after seeing it "threshold" times. Its runnable works on the render thread; every property and the
// info map are guarded by one mutex.
class BarcodeFilter : public QAbstractVideoFilter
{
    Q_OBJECT

    Q_PROPERTY(int decodeHints READ decodeHints WRITE setDecodeHints NOTIFY decodeHintsChanged)
    Q_PROPERTY(QSize defaultBoundingRect READ defaultBoundingRect NOTIFY decodeHintsChanged)
    // Aspect of the clip rectangle; applies when width and height are above 0.
    Q_PROPERTY(QSize boundingRect READ boundingRect WRITE setBoundingRect NOTIFY boundingRectChanged)
    // Degrees; a quarter turn (90, -90, 270, -270) reads the frame turned.
    Q_PROPERTY(int orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)
    // Settings the app writes ("threshold", "showGrey", "showCorners", "showClipRect") and the
    // runnable's diagnostics.
    Q_PROPERTY(QVariantMap info READ info WRITE setInfo NOTIFY infoChanged)

public:
    // What a runnable reads once per frame.
    struct Settings
    {
        int decodeHints = -1;
        QSize boundingRect;
        int orientation = 0;
        int threshold = 0;
        bool showGrey = false;
        bool showCorners = false;
        bool showClipRect = false;

        QSize aspect() const;
    };

    explicit BarcodeFilter(QObject *parent = nullptr);
    ~BarcodeFilter() override;

    QVideoFilterRunnable *createFilterRunnable() override;

    int decodeHints() const;
    void setDecodeHints(int decodeHints);
    QSize defaultBoundingRect() const;
    QSize boundingRect() const;
    void setBoundingRect(const QSize &boundingRect);
    int orientation() const;
    void setOrientation(int orientation);
    QVariantMap info() const;
    void setInfo(const QVariantMap &info);

    // Stores one entry; infoChanged only when its value changed.
    void setInfoValue(const QString &key, const QVariant &value);
    // Stores several entries at once; one infoChanged when any of them changed.
    void setInfoValues(const QVariantMap &values);
    int infoValueInt(const QString &key, int defaultValue) const;
    int threshold() const;
    void setThreshold(int threshold);

    Settings settings() const;

    static QSize defaultBoundingRect(int decodeHints);

signals:
    void decoded(const QString &barcode, BarcodeDecoder::BarcodeType barcodeType,
        const QString &barcodeTypeString, const QVariantList &points);
    void decodeHintsChanged();
    void boundingRectChanged();
    void orientationChanged();
    void infoChanged();

private:
    mutable QMutex m_mutex;
    QSize m_boundingRect { -1, -1 };
    int m_decodeHints = -1;
    int m_orientation = 0;
    QVariantMap m_info;
};

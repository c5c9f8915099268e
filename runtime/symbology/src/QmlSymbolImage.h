#pragma once

#include "QmlImageSource.h"
#include "QmlObject.h"

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QUrl>

class QmlSwatchOptions;
class QmlSymbol;

// A symbol's swatch machine: asks the core for swatches of its symbol, keeps the last one and serves it
// under the image id "image". Not a QML type. The URL is empty while a swatch is awaited and the same
// text for every swatch of one symbol.
class QmlSymbolImage : public QmlObject, public QmlImageSource
{
    Q_OBJECT

public:
    // The parent is the symbol.
    explicit QmlSymbolImage(QObject *parent);
    ~QmlSymbolImage() override;

    // Attaches the swatch to the symbol's current core symbol.
    void connectSignals();

    QmlSwatchOptions *swatchOptions() const { return m_swatchOptions; }
    QUrl url();
    // A size with both sides at least 1 overrides the options' size.
    void createNewSwatch(const QSize &size);

    // Called by the image provider, on the GUI thread for a synchronous Image and on Qt's image-loading
    // thread otherwise.
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

signals:
    void urlChanged();

private:
    void setPending();

    QmlSwatchOptions *m_swatchOptions = nullptr;
    QmlSymbol *const m_symbol;
    // The swatch and the pending mark are read by requestImage on the image-loading thread.
    mutable QMutex m_mutex;
    QImage m_swatch;
    bool m_pending = true;
    QMetaObject::Connection m_optionsConnection;
    QMetaObject::Connection m_completionConnection;
    QMetaObject::Connection m_loadingConnection;
};

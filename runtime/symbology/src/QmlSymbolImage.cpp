/*
 * Serves a symbol's swatch to QML images as a URL and an image behind it. Reading url() while no
 * swatch is ready asks the core for one and returns an empty URL; the core's completion stores the
 * image, clears the pending mark and emits urlChanged, so that the next read gives the real URL.
 * Changed options or a newly loaded picture set the mark again and restart that cycle. The image
 * and the mark are shared with the image-loading thread under m_mutex, while requests to the core
 * are made on the object's own thread.
 */
#include "QmlSymbolImage.h"

#include "PictureMarkerSymbolImpl.h"

#include "QmlGeometry.h"
#include "QmlSwatchOptions.h"
#include "QmlSymbol.h"
#include "SymbolImpl.h"

#include <QMutexLocker>
#include <QThread>

namespace {

const QString kSymbolImageId = QStringLiteral("image");

// Both sides must reach 1: 1x1 passes, while 0x40 and the -1x-1 used for "no size" do not.
bool hasArea(const QSize &size)
{
    return size.width() >= 1 && size.height() >= 1;
}

} // namespace

QmlSymbolImage::QmlSymbolImage(QObject *parent)
    : QmlObject(parent)
    , QmlImageSource(this)
    , m_symbol(qobject_cast<QmlSymbol *>(parent))
{
    // The options must exist before connectSignals(), which connects to them.
    m_swatchOptions = new QmlSwatchOptions(m_symbol, this);
    connectSignals();
}

QmlSymbolImage::~QmlSymbolImage()
{
    // Leave the provider before the swatch goes; this waits for a request being answered.
    unregisterImageSource();
}

void QmlSymbolImage::setPending()
{
    QMutexLocker locker(&m_mutex);
    m_pending = true;
}

void QmlSymbolImage::connectSignals()
{
    // The options object stays the same for the life of this one, so it is connected once. The
    // core symbol may differ at the next call, so its connections are dropped and made anew.
    if (!m_optionsConnection) {
        m_optionsConnection
            = connect(m_swatchOptions, &QmlSwatchOptions::swatchOptionsChanged, this, [this]() {
                  setPending();
                  emit urlChanged();
              });
    }

    if (m_completionConnection)
        disconnect(m_completionConnection);
    QGVImpl::SymbolImpl *impl = m_symbol ? m_symbol->rtSymbolImpl() : nullptr;
    if (!impl)
        return;

    // Any completion becomes the swatch, also that of an older request.
    m_completionConnection = connect(
        impl, &QGVImpl::SymbolImpl::createSwatchCompleted, this, [this](const QUuid &, const QImage &image) {
            {
                QMutexLocker locker(&m_mutex);
                m_swatch = image;
                m_pending = false;
            }
            // Emitted after the lock is released: a slot that reads url() takes the same
            // non-recursive mutex and would deadlock otherwise.
            emit urlChanged();
        });
    // A picture marker's swatch made before its picture loaded is made again once it has.
    if (m_loadingConnection)
        disconnect(m_loadingConnection);
    if (auto *picture = dynamic_cast<QGVImpl::PictureMarkerSymbolImpl *>(impl)) {
        m_loadingConnection = connect(picture, &QGVImpl::PictureMarkerSymbolImpl::doneLoading, this, [this] {
            setPending();
            emit urlChanged();
        });
    }
}

QUrl QmlSymbolImage::url()
{
    if (!m_symbol || !m_symbol->rtSymbolImpl())
        return QUrl();
    bool ready = false;
    {
        QMutexLocker locker(&m_mutex);
        // An old swatch may still be held while pending is set; it counts as stale, so both
        // conditions are needed.
        ready = !m_swatch.isNull() && !m_pending;
    }
    if (!ready) {
        createNewSwatch(QSize(-1, -1));
        return QUrl();
    }
    return requestImageUrl(kSymbolImageId);
}

void QmlSymbolImage::createNewSwatch(const QSize &size)
{
    QGVImpl::SymbolImpl *impl = m_symbol ? m_symbol->rtSymbolImpl() : nullptr;
    if (!impl)
        return;
    // A picture marker is drawn from its picture: a first request loads it, a failed one gets no swatch.
    if (auto *picture = dynamic_cast<QGVImpl::PictureMarkerSymbolImpl *>(impl)) {
        using Qelvo::TerrikRuntime::LoadStatus;
        // Loading does not end the call: a swatch is still requested now, and doneLoading marks it
        // pending again.
        if (picture->loadStatus() == LoadStatus::LoadStatusNotLoaded)
            picture->load();
        else if (picture->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
            return;
    }

    // The caller's size wins, then the options' size, else none. A call with 0x40 and options of
    // 32x32 gives 32x32.
    QSize effective(-1, -1);
    if (hasArea(size))
        effective = size;
    else if (hasArea(m_swatchOptions->size()))
        effective = m_swatchOptions->size();

    const float screenScale = m_swatchOptions->screenScale();
    // A scale of -1 means none is given; the value is exact in a float, so the comparison is
    // reliable.
    const bool scaled = screenScale != -1.0f;
    const QColor background = m_swatchOptions->backgroundColor();
    QmlGeometry *geometryWrapper = m_swatchOptions->geometry();
    const std::shared_ptr<QGVImpl::GeometryImpl> geometry
        = geometryWrapper ? geometryWrapper->rtGeometryImplSP() : nullptr;

    // Without a usable size the core chooses it, and the geometry is not passed on.
    if (!hasArea(effective)) {
        if (scaled)
            impl->createSwatch(screenScale, background);
        else
            impl->createSwatch(background);
        return;
    }

    // With 50x20, scale 2 and no geometry, the second branch runs: createSwatch(50, 20, 2,
    // background).
    const auto width = static_cast<float>(effective.width());
    const auto height = static_cast<float>(effective.height());
    if (scaled && geometry)
        impl->createSwatch(geometry, width, height, screenScale, background);
    else if (scaled)
        impl->createSwatch(width, height, screenScale, background);
    else if (geometry)
        impl->createSwatch(geometry, width, height, background);
    // A size without a scale or a geometry requests nothing.
}

QImage QmlSymbolImage::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (!m_symbol || id != kSymbolImageId)
        return defaultImage(id, size, requestedSize);

    QImage swatch;
    bool pending = false;
    {
        // Copied under the lock and used after it. QImage shares its pixels implicitly, so the
        // copy is cheap and stays valid when a completion replaces m_swatch.
        QMutexLocker locker(&m_mutex);
        swatch = m_swatch;
        pending = m_pending;
    }

    if (!pending) {
        if (size)
            *size = swatch.size();
        return swatch;
    }

    // The core and the options belong to the GUI thread: a request from the loading thread is made there.
    if (QThread::currentThread() == thread())
        createNewSwatch(requestedSize);
    else
        QMetaObject::invokeMethod(
            this, [this, requestedSize]() { createNewSwatch(requestedSize); }, Qt::QueuedConnection);
    if (size)
        *size = QSize(-1, -1);
    return QImage();
}

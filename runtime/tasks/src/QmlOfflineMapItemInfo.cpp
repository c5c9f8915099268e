/*
 * Exposes an offline map's item description to QML and serves its thumbnail as an image URL. Text
 * and tag setters write to the core object and emit their own signals, while the thumbnail path's
 * change signal is relayed from the core. The thumbnail helper is created on first use; when the
 * core reports new bytes it copies the image and then signals, which reaches QML as
 * thumbnailImageChanged. The copy is shared with the image provider's thread under a mutex.
 */
#include "QmlOfflineMapItemInfo.h"

#include "OfflineMapParametersImpl.h"

#include <QMutexLocker>

namespace {

// url() registers this id and requestImage() compares against it, so the two must use the same
// constant.
const QString offlineItemThumbnailId = QStringLiteral("thumbnail");

} // namespace

QmlOfflineMapItemInfo::QmlOfflineMapItemInfo(QObject *parent)
    : QmlOfflineMapItemInfo(std::make_shared<QGVImpl::OfflineMapItemInfoImpl>(), parent)
{ }

QmlOfflineMapItemInfo::QmlOfflineMapItemInfo(
    const std::shared_ptr<QGVImpl::OfflineMapItemInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::OfflineMapItemInfoImpl>())
{
    connect(m_impl.get(), &QGVImpl::OfflineMapItemInfoImpl::thumbnailPathChanged, this,
        &QmlOfflineMapItemInfo::thumbnailUrlChanged);
    connectSignals();
}

QmlOfflineMapItemInfo::~QmlOfflineMapItemInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlOfflineMapItemInfo::rtObjectImplSP() const
{
    return m_impl;
}

// Generates a getter and setter pair. An equal value returns early, which keeps two-way bindings
// from signalling endlessly, and the value is stored before the signal so that handlers read the
// new one.
#define OFFLINE_ITEM_TEXT(getter, setter, signal, Type)                                                      \
    Type QmlOfflineMapItemInfo::getter() const                                                               \
    {                                                                                                        \
        return m_impl->getter();                                                                             \
    }                                                                                                        \
    void QmlOfflineMapItemInfo::setter(const Type &value)                                                    \
    {                                                                                                        \
        if (m_impl->getter() == value)                                                                       \
            return;                                                                                          \
        m_impl->setter(value);                                                                               \
        emit signal();                                                                                       \
    }

OFFLINE_ITEM_TEXT(accessInformation, setAccessInformation, accessInformationChanged, QString)
OFFLINE_ITEM_TEXT(description, setDescription, descriptionChanged, QString)
OFFLINE_ITEM_TEXT(snippet, setSnippet, snippetChanged, QString)
OFFLINE_ITEM_TEXT(tags, setTags, tagsChanged, QStringList)
OFFLINE_ITEM_TEXT(title, setTitle, titleChanged, QString)
OFFLINE_ITEM_TEXT(termsOfUse, setTermsOfUse, termsOfUseChanged, QString)

#undef OFFLINE_ITEM_TEXT

QUrl QmlOfflineMapItemInfo::thumbnailUrl() const
{
    return m_impl->thumbnailPath();
}

void QmlOfflineMapItemInfo::setThumbnailUrl(const QUrl &url)
{
    // Creates the helper first, so that it is already listening for thumbnailBytesChanged when the
    // new path makes the core load an image.
    helper();
    m_impl->setThumbnailPath(url);
}

QUrl QmlOfflineMapItemInfo::thumbnailImage()
{
    return helper()->url();
}

QmlOfflineMapItemInfoThumbnailHelper *QmlOfflineMapItemInfo::helper()
{
    // Created once as a child of this object, so it is deleted with it and urlChanged is connected
    // a single time.
    if (!m_helper) {
        m_helper = new QmlOfflineMapItemInfoThumbnailHelper(this);
        connect(m_helper, &QmlOfflineMapItemInfoThumbnailHelper::urlChanged, this,
            &QmlOfflineMapItemInfo::thumbnailImageChanged);
    }
    return m_helper;
}

QmlOfflineMapItemInfoThumbnailHelper::QmlOfflineMapItemInfoThumbnailHelper(QmlOfflineMapItemInfo *info)
    : QmlObject(info)
    , QmlImageSource(this)
    , m_info(info)
{
    // The image is fetched before the signal, so whoever reacts by requesting it gets the new one.
    connect(info->rtOfflineMapItemInfoImpl(), &QGVImpl::OfflineMapItemInfoImpl::thumbnailBytesChanged, this,
        [this]() {
            fetch();
            emit urlChanged();
        });
}

QmlOfflineMapItemInfoThumbnailHelper::~QmlOfflineMapItemInfoThumbnailHelper()
{
    // Done here, while m_mutex and m_image still exist for a request from the provider.
    unregisterImageSource();
}

void QmlOfflineMapItemInfoThumbnailHelper::fetch()
{
    // The core is read before locking, so the provider's thread waits only for the assignment.
    const QImage image = m_info->rtOfflineMapItemInfoImpl()->thumbnail();
    const QMutexLocker lock(&m_mutex);
    m_image = image;
}

QUrl QmlOfflineMapItemInfoThumbnailHelper::url()
{
    // The image is fetched before the URL is handed out, so the first request already finds it.
    if (m_url.isEmpty()) {
        fetch();
        m_url = requestImageUrl(offlineItemThumbnailId);
    }
    return m_url;
}

QImage QmlOfflineMapItemInfoThumbnailHelper::requestImage(
    const QString &id, QSize *size, const QSize &requestedSize)
{
    if (id != offlineItemThumbnailId)
        return defaultImage(id, size, requestedSize);
    // The image provider's thread reads what this object's thread fetched.
    const QMutexLocker lock(&m_mutex);
    // The caller may pass no size. The full image is returned and its own size reported;
    // requestedSize is not applied.
    if (size)
        *size = m_image.size();
    return m_image;
}

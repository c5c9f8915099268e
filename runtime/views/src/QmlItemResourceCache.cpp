/*
 * Lets QML set up, load and inspect an item resource cache by passing each call to a core object.
 * The constructor connects the core's signals, and the getters read the core afresh instead of
 * keeping values here.
 */
#include "QmlItemResourceCache.h"

#include "ErrorImpl.h"
#include "ItemResourceCacheImpl.h"
#include "LocalItemImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlLocalItem.h"
#include "QmlTerrikItemFactory.h"
#include "TerrikRuntimeLogging.h"

QmlItemResourceCache::QmlItemResourceCache(QObject *parent)
    : QmlItemResourceCache(std::make_shared<QGVImpl::ItemResourceCacheImpl>(), parent)
{ }

// A null impl is replaced by a new core object, which is why the methods below use m_impl
// unchecked.
QmlItemResourceCache::QmlItemResourceCache(
    const std::shared_ptr<QGVImpl::ItemResourceCacheImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::ItemResourceCacheImpl>())
{
    QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    connectSignals();
}

QmlItemResourceCache::~QmlItemResourceCache() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlItemResourceCache::rtObjectImplSP() const
{
    return m_impl;
}

void QmlItemResourceCache::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlItemResourceCache::load()
{
    m_impl->load();
}

void QmlItemResourceCache::retryLoad()
{
    m_impl->retryLoad();
}

void QmlItemResourceCache::emitLoadablePropertiesChanged()
{
    emit itemChanged();
}

QmlEnums::LoadStatus QmlItemResourceCache::loadStatus() const
{
    // The number is carried over unchanged, so both enums must keep matching values.
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

QUrl QmlItemResourceCache::path() const
{
    return m_impl->path().isEmpty() ? QUrl() : QUrl::fromLocalFile(m_impl->path());
}

void QmlItemResourceCache::setPath(const QUrl &path)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_MAP(), Q_FUNC_INFO,
            QStringLiteral("Cannot set path on a ItemResourceCache after it's loaded")))
        return;
    // A URL that is not a local file turns into an empty path here. The signal follows even when
    // the path is the same as before.
    m_impl->setPath(path.toLocalFile());
    emit pathChanged();
}

QmlLocalItem *QmlItemResourceCache::item() const
{
    // Null if the factory's object is not a local item.
    return qobject_cast<QmlLocalItem *>(QmlTerrikItemFactory::create(m_impl->item()));
}

QmlError *QmlItemResourceCache::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

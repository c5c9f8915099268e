/*
 * Lets QML declare a tiling scheme or read one that C++ supplies. Property setters write to m_impl
 * only during instantiation; afterwards refuseWrite() records an error and the write is dropped.
 * Origin and spatial reference are also watched, so a change inside the assigned object is applied
 * again under the same rule. Levels of detail pass through m_levels, a local list filled from
 * m_impl and written back whole on each append. Declared children arrive at objectAppend(), which
 * routes them by type.
 */
#include "QmlTileInfo.h"

#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLevelOfDetail.h"
#include "QmlPoint.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TileInfoImpl.h"

QmlTileInfo::QmlTileInfo(QObject *parent)
    : QmlTileInfo(std::make_shared<QGVImpl::TileInfoImpl>(), parent)
{ }

QmlTileInfo::QmlTileInfo(const std::shared_ptr<QGVImpl::TileInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // By now m_impl is set and virtual calls reach this class's rtObjectImplSP(); neither holds
    // inside the QmlObject constructor.
    connectSignals();
}

QmlTileInfo::~QmlTileInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTileInfo::rtObjectImplSP() const
{
    return m_impl;
}

// Returns true when the caller must drop the write, and in that case also sets the error. Setters
// test m_impl first, so without an implementation they return with no error.
bool QmlTileInfo::refuseWrite()
{
    if (isInstantiating())
        return false;
    const QString message = QStringLiteral("TileInfo cannot be changed after instantiated.");
    if (QML_SERVICE().isDebugEnabled())
        qCDebug(QML_SERVICE).noquote() << "TileInfo:" << message;
    setError(errorWithMessage(message));
    return true;
}

int QmlTileInfo::dpi() const
{
    return m_impl ? m_impl->dpi() : 0;
}

// Doesn't compare with the old value: setting 96 twice during creation emits dpiChanged twice.
void QmlTileInfo::setDpi(int dpi)
{
    if (!m_impl || refuseWrite())
        return;
    m_impl->setDpi(dpi);
    emit dpiChanged();
}

int QmlTileInfo::tileHeight() const
{
    return m_impl ? m_impl->tileHeight() : 0;
}

void QmlTileInfo::setTileHeight(int height)
{
    if (!m_impl || refuseWrite())
        return;
    m_impl->setTileHeight(height);
    emit tileHeightChanged();
}

int QmlTileInfo::tileWidth() const
{
    return m_impl ? m_impl->tileWidth() : 0;
}

void QmlTileInfo::setTileWidth(int width)
{
    if (!m_impl || refuseWrite())
        return;
    m_impl->setTileWidth(width);
    emit tileWidthChanged();
}

QmlEnums::TileImageFormat QmlTileInfo::format() const
{
    return m_impl ? static_cast<QmlEnums::TileImageFormat>(m_impl->format())
                  : QmlEnums::TileImageFormat::TileImageFormatUnknown;
}

void QmlTileInfo::setFormat(QmlEnums::TileImageFormat format)
{
    if (!m_impl || refuseWrite())
        return;
    m_impl->setFormat(static_cast<Qelvo::TerrikRuntime::TileImageFormat>(format));
    emit formatChanged();
}

float QmlTileInfo::compressionQuality() const
{
    return m_impl ? m_impl->compressionQuality() : 0.0f;
}

QmlPoint *QmlTileInfo::origin() const
{
    if (!m_impl || !m_impl->origin())
        return nullptr;
    // Each read builds a new wrapper with no parent, so two reads don't return the same QML
    // object.
    return javaScriptOwned(new QmlPoint(m_impl->origin(), nullptr));
}

void QmlTileInfo::setOrigin(QmlPoint *origin)
{
    // Stops the previous point from writing here once it has been replaced. Passing null therefore
    // ends the watch, while the origin in m_impl stays.
    disconnect(m_originConnection);
    if (origin)
        m_originConnection
            = connect(origin, &QmlObject::objectChanged, this, [this, origin] { setOriginInternal(origin); });
    setOriginInternal(origin);
}

void QmlTileInfo::setOriginInternal(QmlPoint *origin)
{
    // Null is tested before refuseWrite(), so assigning null raises no error even after creation.
    if (!origin || !m_impl || refuseWrite())
        return;
    m_impl->setOrigin(origin->rtPointImplSP());
    emit originChanged();
}

QmlSpatialReference *QmlTileInfo::spatialReference() const
{
    if (!m_impl || !m_impl->spatialReference())
        return nullptr;
    return javaScriptOwned(new QmlSpatialReference(m_impl->spatialReference(), nullptr));
}

void QmlTileInfo::setSpatialReference(QmlSpatialReference *spatialReference)
{
    // Same steps as setOrigin(). Qt drops the connection when either object is destroyed, so the
    // captured pointer isn't used after that.
    disconnect(m_spatialReferenceConnection);
    if (spatialReference)
        m_spatialReferenceConnection = connect(spatialReference, &QmlObject::objectChanged, this,
            [this, spatialReference] { setSpatialReferenceInternal(spatialReference); });
    setSpatialReferenceInternal(spatialReference);
}

void QmlTileInfo::setSpatialReferenceInternal(QmlSpatialReference *spatialReference)
{
    if (!spatialReference || !m_impl || refuseWrite())
        return;
    m_impl->setSpatialReference(spatialReference->rtSpatialReferenceImplSP());
    emit spatialReferenceChanged();
}

void QmlTileInfo::fillLevels()
{
    // Only an empty m_levels is filled, so levels gathered here aren't overwritten by a later
    // read.
    if (m_levels.isEmpty() && m_impl)
        m_levels = m_impl->levelsOfDetail();
}

QQmlListProperty<QmlLevelOfDetail> QmlTileInfo::levelsOfDetail()
{
    return QQmlListProperty<QmlLevelOfDetail>(this, &m_levels, &QmlTileInfo::levelAppend,
        &QmlTileInfo::levelCount, &QmlTileInfo::levelAt, &QmlTileInfo::levelClear);
}

// Doesn't go through refuseWrite(), so appends also work after creation.
void QmlTileInfo::levelAppend(QQmlListProperty<QmlLevelOfDetail> *list, QmlLevelOfDetail *level)
{
    auto *info = qobject_cast<QmlTileInfo *>(list->object);
    if (!info || !level || !info->m_impl)
        return;
    // Without this step the write below would replace the existing levels. With three in m_impl
    // and none here, it loads three, the append makes four, and all four go back.
    info->fillLevels();
    info->m_levels.append(level->rtLevelOfDetailImplSP());
    info->m_impl->setLevelsOfDetail(info->m_levels);
    emit info->levelsOfDetailChanged();
}

int QmlTileInfo::levelCount(QQmlListProperty<QmlLevelOfDetail> *list)
{
    // Loads the levels first, so m_levels isn't empty merely because nothing has read it yet.
    if (auto *info = qobject_cast<QmlTileInfo *>(list->object))
        info->fillLevels();
    return QmlLevelOfDetail::listCount(list);
}

QmlLevelOfDetail *QmlTileInfo::levelAt(QQmlListProperty<QmlLevelOfDetail> *list, int index)
{
    if (auto *info = qobject_cast<QmlTileInfo *>(list->object))
        info->fillLevels();
    return QmlLevelOfDetail::listAt(list, index);
}

void QmlTileInfo::levelClear(QQmlListProperty<QmlLevelOfDetail> *list)
{
    QmlLevelOfDetail::listClear(list);
}

QQmlListProperty<QObject> QmlTileInfo::objects()
{
    // The data pointer is null because no list in this class holds the children; count, access and
    // clear go straight to QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlTileInfo::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlTileInfo::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *info = qobject_cast<QmlTileInfo *>(list->object);
    if (!info || !child)
        return;
    if (auto *point = qobject_cast<QmlPoint *>(child)) {
        info->setOrigin(point);
    } else if (auto *spatialReference = qobject_cast<QmlSpatialReference *>(child)) {
        info->setSpatialReference(spatialReference);
    } else if (auto *level = qobject_cast<QmlLevelOfDetail *>(child)) {
        // A temporary list property carries this object to levelAppend(), which finds it again
        // through list->object.
        auto levels = info->levelsOfDetail();
        levelAppend(&levels, level);
    }
    // Runs for each non-null child, including types that matched no branch above.
    QmlObject::objectAppend(list, child);
}

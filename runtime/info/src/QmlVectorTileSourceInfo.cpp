/*
 * Gives QML a read-only view of a vector tile source's description by forwarding each read to the
 * shared impl in m_info. Plain values pass straight through, object values are wrapped for the
 * script engine on each read, and the levels go through a list backed by m_levels. With a null
 * m_info the getters fall back to an empty, zero, false or null value, so no getter dereferences a
 * null pointer.
 */
#include "QmlVectorTileSourceInfo.h"

#include "QmlDescriptionList.h"

#include "EnvelopeImpl.h"
#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlSpatialReference.h"
#include "QmlVectorTileStyle.h"
#include "SpatialReferenceImpl.h"
#include "VectorTileSourceInfoImpl.h"
#include "VectorTileStyleImpl.h"

QmlVectorTileSourceInfo::QmlVectorTileSourceInfo(
    const std::shared_ptr<QGVImpl::VectorTileSourceInfoImpl> &info, QObject *parent)
    : QmlObject(parent)
    , m_info(info)
{
    // Runs in the constructor body, when m_info is set and a virtual call to rtObjectImplSP
    // reaches this class's version; neither would hold inside the QmlObject constructor.
    connectSignals();
}

QmlVectorTileSourceInfo::~QmlVectorTileSourceInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlVectorTileSourceInfo::rtObjectImplSP() const
{
    return m_info;
}

QUrl QmlVectorTileSourceInfo::url() const
{
    return m_info ? m_info->url() : QUrl();
}

QmlVectorTileStyle *QmlVectorTileSourceInfo::defaultStyle() const
{
    return m_info ? javaScriptOwned<QmlVectorTileStyle>(m_info->defaultStyle()) : nullptr;
}

QUrl QmlVectorTileSourceInfo::defaultStyleUrl() const
{
    return m_info ? m_info->defaultStyleUrl() : QUrl();
}

bool QmlVectorTileSourceInfo::exportTilesAllowed() const
{
    return m_info && m_info->exportTilesAllowed();
}

QmlEnvelope *QmlVectorTileSourceInfo::fullExtent() const
{
    return m_info ? javaScriptOwned<QmlEnvelope>(m_info->fullExtent()) : nullptr;
}

QmlEnvelope *QmlVectorTileSourceInfo::initialExtent() const
{
    return m_info ? javaScriptOwned<QmlEnvelope>(m_info->initialExtent()) : nullptr;
}

int QmlVectorTileSourceInfo::maxExportTilesCount() const
{
    return m_info ? m_info->maxExportTilesCount() : 0;
}

double QmlVectorTileSourceInfo::minScale() const
{
    return m_info ? m_info->minScale() : 0.0;
}

double QmlVectorTileSourceInfo::maxScale() const
{
    return m_info ? m_info->maxScale() : 0.0;
}

QString QmlVectorTileSourceInfo::name() const
{
    return m_info ? m_info->name() : QString();
}

QmlPoint *QmlVectorTileSourceInfo::origin() const
{
    return m_info ? javaScriptOwned<QmlPoint>(m_info->origin()) : nullptr;
}

QmlSpatialReference *QmlVectorTileSourceInfo::spatialReference() const
{
    return m_info ? javaScriptOwned<QmlSpatialReference>(m_info->spatialReference()) : nullptr;
}

QQmlListProperty<QmlLevelOfDetail> QmlVectorTileSourceInfo::levelsOfDetail()
{
    // The lambda supplies the levels when the list has to be filled. It captures this and the
    // property points into m_levels, so the returned list must not outlive this object. The
    // decltype expression gives both branches of the conditional the same list type, empty when
    // there is no impl.
    return descriptionListProperty<QmlLevelOfDetail>(
        this, &m_levels, [this] { return m_info ? m_info->levelsOfDetail() : decltype(m_levels)(); });
}

QString QmlVectorTileSourceInfo::version() const
{
    return m_info ? m_info->version() : QString();
}

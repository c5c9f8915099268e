/*
 * Exposes shapefile metadata to QML by reading a shared implementation, with empty values when
 * there is none. The thumbnail goes through a helper object instead.
 */
#include "QmlShapefileInfo.h"

#include "QmlShapefileInfoThumbnailHelper.h"
#include "ShapefileInfoImpl.h"

QmlShapefileInfo::QmlShapefileInfo(const std::shared_ptr<QGVImpl::ShapefileInfoImpl> &info, QObject *parent)
    : QmlObject(parent)
    , m_info(info)
{ }

QmlShapefileInfo::~QmlShapefileInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlShapefileInfo::rtObjectImplSP() const
{
    return m_info;
}

QString QmlShapefileInfo::copyrightText() const
{
    return m_info ? m_info->copyrightText() : QString();
}

QString QmlShapefileInfo::credits() const
{
    return m_info ? m_info->credits() : QString();
}

QString QmlShapefileInfo::description() const
{
    return m_info ? m_info->description() : QString();
}

QString QmlShapefileInfo::summary() const
{
    return m_info ? m_info->summary() : QString();
}

QStringList QmlShapefileInfo::tags() const
{
    return m_info ? m_info->tags() : QStringList();
}

QUrl QmlShapefileInfo::thumbnailUrl()
{
    // The helper is created on first use and owned by this object. Connecting before the url()
    // call below matters, because that first call may emit urlChanged, which would otherwise not
    // reach QML.
    if (!m_thumbnailHelper) {
        m_thumbnailHelper = new QmlShapefileInfoThumbnailHelper(this);
        connect(m_thumbnailHelper, &QmlShapefileInfoThumbnailHelper::urlChanged, this,
            &QmlShapefileInfo::thumbnailUrlChanged);
    }
    return m_thumbnailHelper->url();
}

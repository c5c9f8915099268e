/*
 * Forwards the url and version of a vector tile style from the shared impl to QML, giving an empty
 * url or string when the impl is null.
 */
#include "QmlVectorTileStyle.h"

#include "VectorTileStyleImpl.h"

QmlVectorTileStyle::QmlVectorTileStyle(
    const std::shared_ptr<QGVImpl::VectorTileStyleImpl> &style, QObject *parent)
    : QmlObject(parent)
    , m_style(style)
{
    connectSignals();
}

QmlVectorTileStyle::~QmlVectorTileStyle() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlVectorTileStyle::rtObjectImplSP() const
{
    return m_style;
}

QUrl QmlVectorTileStyle::url() const
{
    return m_style ? m_style->url() : QUrl();
}

QString QmlVectorTileStyle::version() const
{
    return m_style ? m_style->version() : QString();
}

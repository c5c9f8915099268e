/*
 * Reads a layer's visibility, scale limits and tree links from the implementation that the base
 * class was given, downcasting it on each call. Ids come in two forms: as text, and as doubles
 * made by QmlNumberForms for scripts that want to calculate or compare.
 */
#include "QmlMapServiceLayerIdInfo.h"

#include "MapServiceLayerIdInfoImpl.h"
#include "QmlNumberForms.h"
#include "Utility.h"

QmlMapServiceLayerIdInfo::QmlMapServiceLayerIdInfo(
    const std::shared_ptr<QGVImpl::MapServiceLayerIdInfoImpl> &impl, QObject *parent)
    : QmlIdInfo(impl, parent)
{ }

QmlMapServiceLayerIdInfo::~QmlMapServiceLayerIdInfo() = default;

const QGVImpl::MapServiceLayerIdInfoImpl *QmlMapServiceLayerIdInfo::rtMapServiceLayerIdInfoImpl() const
{
    // The cast is not checked at run time. It rests on the constructor, which accepts nothing but
    // a MapServiceLayerIdInfoImpl to hand to the base.
    return static_cast<const QGVImpl::MapServiceLayerIdInfoImpl *>(rtIdInfoImpl());
}

bool QmlMapServiceLayerIdInfo::defaultVisible() const
{
    return rtMapServiceLayerIdInfoImpl()->defaultVisible();
}

double QmlMapServiceLayerIdInfo::maxScale() const
{
    return rtMapServiceLayerIdInfoImpl()->maxScale();
}

double QmlMapServiceLayerIdInfo::minScale() const
{
    return rtMapServiceLayerIdInfoImpl()->minScale();
}

QString QmlMapServiceLayerIdInfo::parentLayerId() const
{
    return QString::number(rtMapServiceLayerIdInfoImpl()->parentLayerId());
}

double QmlMapServiceLayerIdInfo::parentLayerIdAsInt()
{
    // A double holds consecutive whole numbers exactly only up to 2^53 (9007199254740992), so the
    // text form stays the one to use for larger ids.
    return QmlNumberForms::asDouble(
        this, rtMapServiceLayerIdInfoImpl()->parentLayerId(), QStringLiteral("parentLayerIdAsInt"));
}

QStringList QmlMapServiceLayerIdInfo::sublayerIds() const
{
    return QGVImpl::Utility::toQStringList(rtMapServiceLayerIdInfoImpl()->sublayerIds());
}

QList<double> QmlMapServiceLayerIdInfo::sublayerIdsAsInts()
{
    return QmlNumberForms::asDoubles(
        this, rtMapServiceLayerIdInfoImpl()->sublayerIds(), QStringLiteral("sublayerIdsAsInts"));
}

/*
 * Answers QML property reads on a feature service by forwarding each one to the shared core object
 * in m_impl. Plain values come back as the core returns them, while nested objects pass through
 * javaScriptOwned to become QML wrappers, and the layer and table lists go through
 * QmlDescriptionList with a cache member apiece. The getters dereference m_impl without testing
 * it, so the object must be built with a non-null impl.
 */
#include "QmlTerrikFeatureServiceInfo.h"

#include "EditorTrackingInfoImpl.h"
#include "EnvelopeImpl.h"
#include "FeatureServiceCapabilitiesImpl.h"
#include "IdInfoImpl.h"
#include "QmlDescriptionList.h"
#include "QmlEditorTrackingInfo.h"
#include "QmlEnvelope.h"
#include "QmlFeatureServiceCapabilities.h"
#include "QmlIdInfo.h"
#include "QmlIdInfoFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"
#include "QmlServiceDocumentInfo.h"
#include "QmlSpatialReference.h"
#include "QmlSyncCapabilities.h"
#include "QmlUnit.h"
#include "QmlUnitFactory.h"
#include "ServiceDocumentInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "SyncCapabilitiesImpl.h"
#include "TerrikFeatureServiceInfoImpl.h"
#include "UnitImpl.h"

// m_impl is set in the initializer list, so it is already in place when connectSignals runs in the
// body and rtObjectImplSP can return it.
QmlTerrikFeatureServiceInfo::QmlTerrikFeatureServiceInfo(
    const std::shared_ptr<QGVImpl::TerrikFeatureServiceInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlTerrikFeatureServiceInfo::~QmlTerrikFeatureServiceInfo() = default;

// The conversion to a share of the base class needs the full definition of
// TerrikFeatureServiceInfoImpl, which the header merely forward-declares, so the body has to stay
// in this file.
std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikFeatureServiceInfo::rtObjectImplSP() const
{
    return m_impl;
}

QUrl QmlTerrikFeatureServiceInfo::url() const
{
    return m_impl->url();
}

bool QmlTerrikFeatureServiceInfo::allowGeometryUpdates() const
{
    return m_impl->allowGeometryUpdates();
}

QString QmlTerrikFeatureServiceInfo::attribution() const
{
    return m_impl->attribution();
}

QString QmlTerrikFeatureServiceInfo::description() const
{
    return m_impl->description();
}

// The template argument picks the wrapper type for the core's document info. No member here keeps
// the returned pointer, so this object does not manage the wrapper's lifetime.
QmlServiceDocumentInfo *QmlTerrikFeatureServiceInfo::documentInfo() const
{
    return javaScriptOwned<QmlServiceDocumentInfo>(m_impl->documentInfo());
}

QmlEditorTrackingInfo *QmlTerrikFeatureServiceInfo::editorTrackingInfo() const
{
    return javaScriptOwned<QmlEditorTrackingInfo>(m_impl->editorTrackingInfo());
}

QQmlListProperty<QmlIdInfo> QmlTerrikFeatureServiceInfo::layerInfos()
{
    // The property gets the address of the cache member and a lambda that captures this, so it
    // must not be used after this object is gone. Entries are wrapped by QmlIdInfoFactory::create.
    return QmlDescriptionList<QmlIdInfo, QGVImpl::IdInfoImpl, &QmlIdInfoFactory::create>::property(
        this, &m_layerInfosCache, [this] { return m_impl->layerInfos(); });
}

QmlFeatureServiceCapabilities *QmlTerrikFeatureServiceInfo::featureServiceCapabilities() const
{
    return javaScriptOwned<QmlFeatureServiceCapabilities>(m_impl->featureServiceCapabilities());
}

QmlEnvelope *QmlTerrikFeatureServiceInfo::fullExtent() const
{
    return javaScriptOwned<QmlEnvelope>(m_impl->fullExtent());
}

bool QmlTerrikFeatureServiceInfo::hasStaticData() const
{
    return m_impl->hasStaticData();
}

bool QmlTerrikFeatureServiceInfo::hasVersionedData() const
{
    return m_impl->hasVersionedData();
}

QmlEnvelope *QmlTerrikFeatureServiceInfo::initialExtent() const
{
    return javaScriptOwned<QmlEnvelope>(m_impl->initialExtent());
}

QString QmlTerrikFeatureServiceInfo::maxRecordCount() const
{
    // Text keeps all digits of a large integer, whereas a double, the number type of JavaScript,
    // is exact for whole numbers just up to 2^53. A count of 2000 reads as "2000".
    return QString::number(m_impl->maxRecordCount());
}

double QmlTerrikFeatureServiceInfo::maxRecordCountAsInt()
{
    // The helper receives this object and the property's name along with the value, so the literal
    // has to be changed together with the property. Passing this as a mutable object is also why
    // the getter is not const.
    return QmlNumberForms::asDouble(this, m_impl->maxRecordCount(), QStringLiteral("maxRecordCountAsInt"));
}

QString QmlTerrikFeatureServiceInfo::serviceDescription() const
{
    return m_impl->serviceDescription();
}

QmlSpatialReference *QmlTerrikFeatureServiceInfo::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->spatialReference());
}

bool QmlTerrikFeatureServiceInfo::supportsDisconnectedEditing() const
{
    return m_impl->supportsDisconnectedEditing();
}

QmlSyncCapabilities *QmlTerrikFeatureServiceInfo::syncCapabilities() const
{
    return javaScriptOwned<QmlSyncCapabilities>(m_impl->syncCapabilities());
}

bool QmlTerrikFeatureServiceInfo::syncEnabled() const
{
    return m_impl->syncEnabled();
}

QQmlListProperty<QmlIdInfo> QmlTerrikFeatureServiceInfo::tableInfos()
{
    // Works as layerInfos does but with its own cache; sharing one cache would mix up the entries
    // of the two lists.
    return QmlDescriptionList<QmlIdInfo, QGVImpl::IdInfoImpl, &QmlIdInfoFactory::create>::property(
        this, &m_tableInfosCache, [this] { return m_impl->tableInfos(); });
}

QString QmlTerrikFeatureServiceInfo::version() const
{
    return m_impl->version();
}

double QmlTerrikFeatureServiceInfo::zDefault() const
{
    return m_impl->zDefault();
}

bool QmlTerrikFeatureServiceInfo::zDefaultsEnabled() const
{
    return m_impl->zDefaultsEnabled();
}

QmlUnit *QmlTerrikFeatureServiceInfo::unit() const
{
    // The factory makes the wrapper first, and javaScriptOwned then takes that finished pointer
    // and deduces its type, unlike the getters that name the wrapper type themselves.
    return javaScriptOwned(QmlUnitFactory::create(m_impl->unit()));
}

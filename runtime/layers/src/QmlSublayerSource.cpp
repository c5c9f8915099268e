/*
 * Holds the core object behind every kind of sublayer source and turns core sources into the
 * matching QML wrappers. The accessors all hand out the one shared pointer taken by the
 * constructor. The factory reads the core's type, builds the wrapper for that kind and gives it to
 * the script engine.
 */
#include "QmlSublayerSource.h"

#include "QmlJavaScriptOwned.h"
#include "QmlMapSublayerSource.h"
#include "QmlRasterSublayerSource.h"
#include "QmlTableJoinSublayerSource.h"
#include "QmlTableQuerySublayerSource.h"
#include "QmlTableSublayerSource.h"
#include "SublayerSourceImpl.h"

QmlSublayerSource::QmlSublayerSource(
    const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Comes after m_impl is set, so rtObjectImplSP() can already answer with the core object.
    connectSignals();
}

QmlSublayerSource::~QmlSublayerSource() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSublayerSource::rtObjectImplSP() const
{
    return m_impl;
}

const QGVImpl::SublayerSourceImpl *QmlSublayerSource::rtSublayerSourceImpl() const
{
    return m_impl.get();
}

QGVImpl::SublayerSourceImpl *QmlSublayerSource::rtSublayerSourceImpl()
{
    return m_impl.get();
}

const QGVImpl::ObjectImpl *QmlSublayerSource::rtObject() const
{
    return m_impl.get();
}

QGVImpl::ObjectImpl *QmlSublayerSource::rtObject()
{
    return m_impl.get();
}

QmlEnums::SublayerSourceType QmlSublayerSource::sublayerSourceType() const
{
    // The cast carries the number across, so both enums must keep the same values. Without a core
    // object the type is unknown.
    return m_impl ? static_cast<QmlEnums::SublayerSourceType>(m_impl->sublayerSourceType())
                  : QmlEnums::SublayerSourceType::SublayerSourceTypeUnknown;
}

QmlSublayerSource *QmlSublayerSourceFactory::create(const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl)
{
    using Type = Qelvo::TerrikRuntime::SublayerSourceType;
    if (!impl)
        return nullptr;
    QmlSublayerSource *wrapper = nullptr;
    // Each case must pair the type with the wrapper of the same kind, because the wrapper then
    // casts impl to that kind without a check. A new kind needs its own case here.
    switch (impl->sublayerSourceType()) {
    case Type::SublayerSourceTypeMapSublayerSource:
        wrapper = new QmlMapSublayerSource(impl, nullptr);
        break;
    case Type::SublayerSourceTypeTableQuerySublayerSource:
        wrapper = new QmlTableQuerySublayerSource(impl, nullptr);
        break;
    case Type::SublayerSourceTypeTableJoinSublayerSource:
        wrapper = new QmlTableJoinSublayerSource(impl, nullptr);
        break;
    case Type::SublayerSourceTypeTableSublayerSource:
        wrapper = new QmlTableSublayerSource(impl, nullptr);
        break;
    case Type::SublayerSourceTypeRasterSublayerSource:
        wrapper = new QmlRasterSublayerSource(impl, nullptr);
        break;
    default:
        // A kind without a wrapper gives null, just as a null impl does, so callers cannot tell
        // the two apart.
        return nullptr;
    }
    return javaScriptOwned(wrapper);
}

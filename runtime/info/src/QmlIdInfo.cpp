/*
 * Gives QML the id, name and kind of a service entry, reading them through the virtual
 * rtIdInfoImpl() so that a subclass can supply its own impl.
 */
#include "QmlIdInfo.h"

#include "IdInfoImpl.h"
#include "QmlNumberForms.h"

QmlIdInfo::QmlIdInfo(const std::shared_ptr<QGVImpl::IdInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlIdInfo::~QmlIdInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlIdInfo::rtObjectImplSP() const
{
    return m_impl;
}

const QGVImpl::IdInfoImpl *QmlIdInfo::rtIdInfoImpl() const
{
    return m_impl.get();
}

QGVImpl::IdInfoImpl *QmlIdInfo::rtIdInfoImpl()
{
    return m_impl.get();
}

const QObject *QmlIdInfo::rtObject() const
{
    return m_impl.get();
}

QObject *QmlIdInfo::rtObject()
{
    return m_impl.get();
}

QString QmlIdInfo::infoId() const
{
    // Decimal text, so id 12 reads as "12".
    return QString::number(rtIdInfoImpl()->infoId());
}

double QmlIdInfo::infoIdAsInt()
{
    // A double holds every whole number exactly only up to 9007199254740992; the text form does
    // not have that limit.
    return QmlNumberForms::asDouble(this, rtIdInfoImpl()->infoId(), QStringLiteral("infoIdAsInt"));
}

QString QmlIdInfo::name() const
{
    return rtIdInfoImpl()->name();
}

QmlEnums::IdInfoType QmlIdInfo::idInfoType() const
{
    return static_cast<QmlEnums::IdInfoType>(rtIdInfoImpl()->idInfoType());
}

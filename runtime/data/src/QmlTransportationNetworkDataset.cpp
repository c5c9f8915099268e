/*
 * Wraps one shared implementation object for QML. The getters go through the virtual raw-pointer
 * accessor and give a neutral value when the pointer is null, while the shared-pointer accessors
 * hand out co-ownership. The static functions serve a QQmlListProperty whose data pointer leads to
 * a list of implementations: reading an entry builds a wrapper on the spot, and appending keeps
 * the wrapper's implementation.
 */
#include "QmlTransportationNetworkDataset.h"

#include "GeodatabaseImpl.h"
#include "QmlGeodatabase.h"
#include "QmlJavaScriptOwned.h"
#include "TransportationNetworkDatasetImpl.h"

QmlTransportationNetworkDataset::QmlTransportationNetworkDataset(
    const std::shared_ptr<QGVImpl::TransportationNetworkDatasetImpl> &impl, QObject *parent)
    : QmlGeodatabaseDataset(parent)
    , m_impl(impl)
{ }

QmlTransportationNetworkDataset::~QmlTransportationNetworkDataset() = default;

// Turning the pointer into one to a base class needs the complete implementation type, which the
// header merely declares.
std::shared_ptr<QGVImpl::ObjectImpl> QmlTransportationNetworkDataset::rtObjectImplSP() const
{
    return m_impl;
}

// Goes through the virtual accessor, so a subclass that overrides that one changes this result
// too.
const QGVImpl::GeodatabaseDatasetImpl *QmlTransportationNetworkDataset::rtGeodatabaseDatasetImpl() const
{
    return rtTransportationNetworkDatasetImpl();
}

QGVImpl::GeodatabaseDatasetImpl *QmlTransportationNetworkDataset::rtGeodatabaseDatasetImpl()
{
    return rtTransportationNetworkDatasetImpl();
}

std::shared_ptr<QGVImpl::GeodatabaseDatasetImpl> QmlTransportationNetworkDataset::rtGeodatabaseDatasetImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::GeodatabaseDatasetImpl>
QmlTransportationNetworkDataset::rtGeodatabaseDatasetImplSP() const
{
    return m_impl;
}

QmlGeodatabase *QmlTransportationNetworkDataset::geodatabase() const
{
    const auto *impl = rtTransportationNetworkDatasetImpl();
    return impl ? CreateModeOneToOne::wrapperFor<QmlGeodatabase>(impl->geodatabase()) : nullptr;
}

QString QmlTransportationNetworkDataset::name() const
{
    const auto *impl = rtTransportationNetworkDatasetImpl();
    return impl ? impl->name() : QString();
}

// The cast keeps the number, so both enums must number their values alike.
QmlEnums::GeodatabaseDatasetType QmlTransportationNetworkDataset::geodatabaseDatasetType() const
{
    const auto *impl = rtTransportationNetworkDatasetImpl();
    return impl ? static_cast<QmlEnums::GeodatabaseDatasetType>(impl->geodatabaseDatasetType())
                : QmlEnums::GeodatabaseDatasetType::GeodatabaseDatasetTypeUnknown;
}

const QGVImpl::TransportationNetworkDatasetImpl *
QmlTransportationNetworkDataset::rtTransportationNetworkDatasetImpl() const
{
    return m_impl.get();
}

QGVImpl::TransportationNetworkDatasetImpl *
QmlTransportationNetworkDataset::rtTransportationNetworkDatasetImpl()
{
    return m_impl.get();
}

const QGVImpl::TransportationNetworkDatasetImpl *QmlTransportationNetworkDataset::rtObject() const
{
    return m_impl.get();
}

QGVImpl::TransportationNetworkDatasetImpl *QmlTransportationNetworkDataset::rtObject()
{
    return m_impl.get();
}

QString QmlTransportationNetworkDataset::alias() const
{
    const auto *impl = rtTransportationNetworkDatasetImpl();
    return impl ? impl->alias() : QString();
}

int QmlTransportationNetworkDataset::listCount(QQmlListProperty<QmlTransportationNetworkDataset> *list)
{
    return static_cast<ImplList *>(list->data)->size();
}

// An index outside the list and a null entry both give nullptr. With two entries, 0 and 1 are
// looked up and 2 is refused.
QmlTransportationNetworkDataset *QmlTransportationNetworkDataset::listAt(
    QQmlListProperty<QmlTransportationNetworkDataset> *list, int index)
{
    const auto *datasets = static_cast<ImplList *>(list->data);
    if (index < 0 || index >= datasets->size() || !datasets->at(index))
        return nullptr;
    return javaScriptOwned(new QmlTransportationNetworkDataset(datasets->at(index), nullptr));
}

// A null dataset leaves the list as it was. Since the implementation is stored, the wrapper may be
// destroyed afterwards.
void QmlTransportationNetworkDataset::listAppend(
    QQmlListProperty<QmlTransportationNetworkDataset> *list, QmlTransportationNetworkDataset *dataset)
{
    if (dataset)
        static_cast<ImplList *>(list->data)->append(dataset->rtTransportationNetworkDatasetImplSP());
}

// Wrappers handed out earlier hold their own share and outlive the clearing.
void QmlTransportationNetworkDataset::listClear(QQmlListProperty<QmlTransportationNetworkDataset> *list)
{
    static_cast<ImplList *>(list->data)->clear();
}

/*
 * Declares the QML-facing wrapper that ties the general dataset interface to one network
 * implementation. Its overrides answer the base class's questions from a single shared pointer,
 * and its own accessors give the same object under its exact type. A set of static callbacks lets
 * owners expose their implementation lists as QML lists without keeping wrappers.
 */
#pragma once

#include "QmlGeodatabaseDataset.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
// A forward declaration is enough for the shared pointers and raw pointers used below, which keeps
// the implementation's header out of this one.
class TransportationNetworkDatasetImpl;
} // namespace QGVImpl

// A transportation network of a geodatabase ("TransportationNetworkDataset"), only handed out: a new wrapper
// at every hand-out, its geodatabase the one wrapper of that geodatabase.
class QmlTransportationNetworkDataset : public QmlGeodatabaseDataset
{
    Q_OBJECT

    Q_PROPERTY(QmlGeodatabase *geodatabase READ geodatabase CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QmlEnums::GeodatabaseDatasetType geodatabaseDatasetType READ geodatabaseDatasetType CONSTANT)
    Q_PROPERTY(QString alias READ alias CONSTANT)

public:
    // The pointer may be null; the property getters check for it.
    QmlTransportationNetworkDataset(
        const std::shared_ptr<QGVImpl::TransportationNetworkDatasetImpl> &impl, QObject *parent);
    ~QmlTransportationNetworkDataset() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::GeodatabaseDatasetImpl *rtGeodatabaseDatasetImpl() const override;
    QGVImpl::GeodatabaseDatasetImpl *rtGeodatabaseDatasetImpl() override;
    std::shared_ptr<QGVImpl::GeodatabaseDatasetImpl> rtGeodatabaseDatasetImplSP() override;
    std::shared_ptr<QGVImpl::GeodatabaseDatasetImpl> rtGeodatabaseDatasetImplSP() const override;
    QmlGeodatabase *geodatabase() const override;
    QString name() const override;
    QmlEnums::GeodatabaseDatasetType geodatabaseDatasetType() const override;
    virtual const QGVImpl::TransportationNetworkDatasetImpl *rtTransportationNetworkDatasetImpl() const;
    virtual QGVImpl::TransportationNetworkDatasetImpl *rtTransportationNetworkDatasetImpl();
    virtual const QGVImpl::TransportationNetworkDatasetImpl *rtObject() const;
    virtual QGVImpl::TransportationNetworkDatasetImpl *rtObject();
    // Both overloads return an owning pointer to the mutable implementation, so a const wrapper
    // does not make its implementation const.
    std::shared_ptr<QGVImpl::TransportationNetworkDatasetImpl> rtTransportationNetworkDatasetImplSP()
    {
        return m_impl;
    }
    std::shared_ptr<QGVImpl::TransportationNetworkDatasetImpl> rtTransportationNetworkDatasetImplSP() const
    {
        return m_impl;
    }

    QString alias() const;

    // A QML list over a list of network implementations that the list's owner holds.
    using ImplList = QList<std::shared_ptr<QGVImpl::TransportationNetworkDatasetImpl>>;
    // These four expect the list's data to point to an ImplList that outlives the QML list,
    // because they cast it unchecked.
    static int listCount(QQmlListProperty<QmlTransportationNetworkDataset> *list);
    static QmlTransportationNetworkDataset *listAt(
        QQmlListProperty<QmlTransportationNetworkDataset> *list, int index);
    static void listAppend(
        QQmlListProperty<QmlTransportationNetworkDataset> *list, QmlTransportationNetworkDataset *dataset);
    static void listClear(QQmlListProperty<QmlTransportationNetworkDataset> *list);

private:
    // Set at construction and not reassigned by the members, which fits the CONSTANT properties
    // above.
    std::shared_ptr<QGVImpl::TransportationNetworkDatasetImpl> m_impl;
};

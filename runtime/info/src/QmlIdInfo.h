/*
 * Declares the QML view of a service's id entry, whose property getters go through virtual
 * accessors that a subclass can override.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class IdInfoImpl;
} // namespace QGVImpl

// The id and name of one layer or table of a service ("IdInfo"), read-only.
class QmlIdInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString infoId READ infoId CONSTANT)
    Q_PROPERTY(double infoIdAsInt READ infoIdAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QmlEnums::IdInfoType idInfoType READ idInfoType CONSTANT)

public:
    QmlIdInfo(const std::shared_ptr<QGVImpl::IdInfoImpl> &impl, QObject *parent);
    ~QmlIdInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Override both forms together: infoId() uses this const one, infoIdAsInt() the non-const one.
    virtual const QGVImpl::IdInfoImpl *rtIdInfoImpl() const;
    virtual QGVImpl::IdInfoImpl *rtIdInfoImpl();
    virtual const QObject *rtObject() const;
    virtual QObject *rtObject();
    // Not virtual: it returns the impl held here, whatever a subclass overrides.
    std::shared_ptr<QGVImpl::IdInfoImpl> rtIdInfoImplSP() const { return m_impl; }

    QString infoId() const;
    double infoIdAsInt();
    QString name() const;
    QmlEnums::IdInfoType idInfoType() const;

private:
    std::shared_ptr<QGVImpl::IdInfoImpl> m_impl;
};

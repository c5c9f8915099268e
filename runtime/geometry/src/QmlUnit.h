#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <functional>

namespace QGVImpl {
class UnitImpl;
} // namespace QGVImpl

// Base of the units of measure ("Unit"). The ID is written only while QML creates the unit, without a
// message afterwards; a new ID replaces the implementation object and emits objectChanged. The property
// signals fire only at completion.
class QmlUnit : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(int unitId READ unitId WRITE setUnitId NOTIFY unitIdChanged)
    Q_PROPERTY(QmlEnums::UnitType unitType READ unitType CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)
    Q_PROPERTY(QString pluralDisplayName READ pluralDisplayName NOTIFY pluralDisplayNameChanged)
    Q_PROPERTY(QString abbreviation READ abbreviation NOTIFY abbreviationChanged)

public:
    // A null implementation object reads as a unit of no kind (ID -1, no names).
    QmlUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit, QObject *parent);
    ~QmlUnit() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::UnitImpl *rtUnitImpl() const;
    virtual QGVImpl::UnitImpl *rtUnitImpl();
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    virtual void setUnitId(int unitId);

    std::shared_ptr<QGVImpl::UnitImpl> rtUnitImplSP() const { return m_unit; }

    int unitId() const;
    QmlEnums::UnitType unitType() const;
    QString name() const;
    QString displayName() const;
    QString pluralDisplayName() const;
    QString abbreviation() const;

signals:
    Q_REVISION(4) void unitIdChanged();
    Q_REVISION(4) void nameChanged();
    Q_REVISION(4) void displayNameChanged();
    Q_REVISION(4) void pluralDisplayNameChanged();
    Q_REVISION(4) void abbreviationChanged();

protected:
    // Writes of the ID, shared by the subclasses: only while instantiating and for a new ID.
    void replaceUnit(int unitId, const std::function<std::shared_ptr<QGVImpl::UnitImpl>(int)> &make);

    template<typename Impl>
    std::shared_ptr<Impl> unitAs() const
    {
        return std::dynamic_pointer_cast<Impl>(m_unit);
    }

private:
    std::shared_ptr<QGVImpl::UnitImpl> m_unit;
};

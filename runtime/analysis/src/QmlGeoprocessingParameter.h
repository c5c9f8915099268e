#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>

#include <memory>

namespace QGVImpl {
class GeoprocessingBooleanImpl;
class GeoprocessingDateImpl;
class GeoprocessingDoubleImpl;
class GeoprocessingLinearUnitImpl;
class GeoprocessingLongImpl;
class GeoprocessingParameterImpl;
class GeoprocessingStringImpl;
class GeoprocessingUnknownParameterImpl;
} // namespace QGVImpl

class QmlLinearUnit;

// One typed input or output value of a geoprocessing job ("GeoprocessingParameter"). Every value lives
// in the core object, which parameters, results and other wrappers may share.
class QmlGeoprocessingParameter : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::GeoprocessingParameterType parameterType READ parameterType CONSTANT)

public:
    QmlGeoprocessingParameter(
        const std::shared_ptr<QGVImpl::GeoprocessingParameterImpl> &impl, QObject *parent);
    ~QmlGeoprocessingParameter() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::GeoprocessingParameterImpl *rtGeoprocessingParameterImpl() const;
    virtual QGVImpl::GeoprocessingParameterImpl *rtGeoprocessingParameterImpl();
    std::shared_ptr<QGVImpl::GeoprocessingParameterImpl> rtGeoprocessingParameterImplSP() const
    {
        return m_impl;
    }

    QmlEnums::GeoprocessingParameterType parameterType() const;

protected:
    // A kind that replaces its core object (the linear unit) does it here.
    void setGeoprocessingParameterImpl(const std::shared_ptr<QGVImpl::GeoprocessingParameterImpl> &impl)
    {
        m_impl = impl;
    }

    // The core object as the kind's class; null when the core handed out an object of another class
    // under the kind's type, which then reads as the kind's defaults.
    template<typename Impl>
    Impl *implAs() const
    {
        return dynamic_cast<Impl *>(m_impl.get());
    }
    template<typename Impl>
    std::shared_ptr<Impl> implAsSP() const
    {
        return std::dynamic_pointer_cast<Impl>(m_impl);
    }

private:
    friend class QmlGeoprocessingParameterFactory;

    std::shared_ptr<QGVImpl::GeoprocessingParameterImpl> m_impl;
};

class QmlGeoprocessingBoolean : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingBoolean(QObject *parent = nullptr);
    QmlGeoprocessingBoolean(const std::shared_ptr<QGVImpl::GeoprocessingBooleanImpl> &impl, QObject *parent);
    ~QmlGeoprocessingBoolean() override;

    QGVImpl::GeoprocessingBooleanImpl *rtGeoprocessingBooleanImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingBooleanImpl> rtGeoprocessingBooleanImplSP() const;

    bool value() const;
    void setValue(bool value);

signals:
    void valueChanged();
};

class QmlGeoprocessingDate : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(QDateTime value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingDate(QObject *parent = nullptr);
    QmlGeoprocessingDate(const std::shared_ptr<QGVImpl::GeoprocessingDateImpl> &impl, QObject *parent);
    ~QmlGeoprocessingDate() override;

    QGVImpl::GeoprocessingDateImpl *rtGeoprocessingDateImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingDateImpl> rtGeoprocessingDateImplSP() const;

    QDateTime value() const;
    void setValue(const QDateTime &value);

signals:
    void valueChanged();
};

class QmlGeoprocessingDouble : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingDouble(QObject *parent = nullptr);
    QmlGeoprocessingDouble(const std::shared_ptr<QGVImpl::GeoprocessingDoubleImpl> &impl, QObject *parent);
    ~QmlGeoprocessingDouble() override;

    QGVImpl::GeoprocessingDoubleImpl *rtGeoprocessingDoubleImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingDoubleImpl> rtGeoprocessingDoubleImplSP() const;

    double value() const;
    void setValue(double value);

signals:
    void valueChanged();
};

class QmlGeoprocessingLong : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(qint32 value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingLong(QObject *parent = nullptr);
    QmlGeoprocessingLong(const std::shared_ptr<QGVImpl::GeoprocessingLongImpl> &impl, QObject *parent);
    ~QmlGeoprocessingLong() override;

    QGVImpl::GeoprocessingLongImpl *rtGeoprocessingLongImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingLongImpl> rtGeoprocessingLongImplSP() const;

    qint32 value() const;
    void setValue(qint32 value);

signals:
    void valueChanged();
};

class QmlGeoprocessingString : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingString(QObject *parent = nullptr);
    QmlGeoprocessingString(const std::shared_ptr<QGVImpl::GeoprocessingStringImpl> &impl, QObject *parent);
    ~QmlGeoprocessingString() override;

    QGVImpl::GeoprocessingStringImpl *rtGeoprocessingStringImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingStringImpl> rtGeoprocessingStringImplSP() const;

    QString value() const;
    void setValue(const QString &value);

signals:
    void valueChanged();
};

class QmlGeoprocessingLinearUnit : public QmlGeoprocessingParameter
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "linearUnit")

    Q_PROPERTY(double distance READ distance WRITE setDistance NOTIFY distanceChanged)
    Q_PROPERTY(QmlEnums::GeoprocessingLinearUnits unit READ unit WRITE setUnit NOTIFY unitChanged)
    Q_PROPERTY(QmlLinearUnit *linearUnit READ linearUnit WRITE setLinearUnit NOTIFY linearUnitChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingLinearUnit(QObject *parent = nullptr);
    QmlGeoprocessingLinearUnit(
        const std::shared_ptr<QGVImpl::GeoprocessingLinearUnitImpl> &impl, QObject *parent);
    ~QmlGeoprocessingLinearUnit() override;

    QGVImpl::GeoprocessingLinearUnitImpl *rtGeoprocessingLinearUnitImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingLinearUnitImpl> rtGeoprocessingLinearUnitImplSP() const;

    double distance() const;
    void setDistance(double distance);
    QmlEnums::GeoprocessingLinearUnits unit() const;
    void setUnit(QmlEnums::GeoprocessingLinearUnits unit);
    QmlLinearUnit *linearUnit() const;
    void setLinearUnit(QmlLinearUnit *linearUnit);

signals:
    void distanceChanged();
    void unitChanged();
    void linearUnitChanged();
};

// A value of a type this client does not know, kept as the service sent it; made by the core only.
class QmlGeoprocessingUnknownParameter : public QmlGeoprocessingParameter
{
    Q_OBJECT

public:
    QmlGeoprocessingUnknownParameter(
        const std::shared_ptr<QGVImpl::GeoprocessingUnknownParameterImpl> &impl, QObject *parent);
    ~QmlGeoprocessingUnknownParameter() override;

    QGVImpl::GeoprocessingUnknownParameterImpl *rtGeoprocessingUnknownParameterImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingUnknownParameterImpl> rtGeoprocessingUnknownParameterImplSP() const;
};

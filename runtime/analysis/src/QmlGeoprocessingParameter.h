#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class GeoprocessingParameterImpl;
} // namespace QGVImpl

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

#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <functional>
#include <memory>

namespace QGVImpl {
class AnalysisImpl;
class GeoElementImpl;
class PointImpl;
} // namespace QGVImpl

class QmlPoint;

// Base of the analyses a scene view draws ("Analysis", not creatable). At most one wrapper per analysis.
class QmlAnalysis : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::AnalysisType analysisType READ analysisType CONSTANT)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)

public:
    // Without implementation: the family singletons.
    explicit QmlAnalysis(QObject *parent = nullptr);
    QmlAnalysis(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent);
    ~QmlAnalysis() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::AnalysisImpl *rtAnalysisImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::AnalysisImpl> rtAnalysisImplSP() const { return m_impl; }

    QmlEnums::AnalysisType analysisType() const;
    bool visible() const;
    void setVisible(bool visible);

signals:
    void visibleChanged();

protected:
    using PointSetter = std::function<void(const std::shared_ptr<QGVImpl::PointImpl> &)>;
    // The point-valued rule: a non-null point is followed (its objectChanged passes its current
    // implementation again and signals), the link kept in "Qelvo_<property>" of the implementation; then the
    // point, or nothing, goes to the core and the change is signalled, without comparing.
    void setPointValue(const char *property, QmlPoint *point, const PointSetter &setter,
        const std::function<void()> &changed);
    // The geo element face of an object; empty for null or an object that is no geo element.
    static std::shared_ptr<QGVImpl::GeoElementImpl> geoElementOf(QObject *object);
    // Unequal, or either is NaN.
    static bool differs(double current, double value);

private:
    std::shared_ptr<QGVImpl::AnalysisImpl> m_impl;
};

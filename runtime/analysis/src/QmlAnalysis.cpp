/*
 * Wraps one core analysis for QML and gives derived wrappers shared ways to write values. Reads
 * and writes go straight to the shared implementation, and a change signal follows a write;
 * without an implementation, reads give defaults and writes do nothing. A point value also gets a
 * link that sends later changes of the point to the core again.
 */
#include "QmlAnalysis.h"

#include "AnalysisImpl.h"
#include "QmlGeoElement.h"
#include "QmlPoint.h"
#include "QmlPropertyConnection.h"

#include <QPointer>

#include <cmath>

QmlAnalysis::QmlAnalysis(QObject *parent)
    : QmlObject(parent)
{ }

QmlAnalysis::QmlAnalysis(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    if (m_impl)
        m_impl->setOuter(this);
    connectSignals();
}

QmlAnalysis::~QmlAnalysis() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlAnalysis::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::AnalysisType QmlAnalysis::analysisType() const
{
    return m_impl ? static_cast<QmlEnums::AnalysisType>(m_impl->analysisType())
                  : QmlEnums::AnalysisType::AnalysisTypeUnknown;
}

bool QmlAnalysis::visible() const
{
    return m_impl && m_impl->visible();
}

// Compares before writing, so a QML binding that writes the same value again raises no signal.
void QmlAnalysis::setVisible(bool visible)
{
    if (!m_impl || visible == m_impl->visible())
        return;
    m_impl->setVisible(visible);
    emit visibleChanged();
}

void QmlAnalysis::setPointValue(
    const char *property, QmlPoint *point, const PointSetter &setter, const std::function<void()> &changed)
{
    if (!m_impl)
        return;
    if (point) {
        // Both ends are held weakly: the link can outlive this wrapper, and then a changed point
        // still reaches the core but no signal is raised.
        QPointer<QmlPoint> followed(point);
        QPointer<QmlAnalysis> self(this);
        // The link lives on the implementation, which every wrapper of it shares.
        const auto connection
            = connect(point, &QmlObject::objectChanged, m_impl.get(), [followed, self, setter, changed] {
                  if (!followed)
                      return;
                  setter(followed->rtPointImplSP());
                  if (self)
                      changed();
              });
        QmlPropertyConnection::keep(m_impl.get(), property, connection);
    }
    setter(point ? point->rtPointImplSP() : nullptr);
    changed();
}

std::shared_ptr<QGVImpl::GeoElementImpl> QmlAnalysis::geoElementOf(QObject *object)
{
    QmlGeoElement *element = QmlGeoElement::fromQObject(object);
    return element ? element->rtGeoElementImplSP() : nullptr;
}

// Writing NaN over NaN counts as a change: differs(NaN, NaN) is true, differs(5, 5) is false.
bool QmlAnalysis::differs(double current, double value)
{
    return current != value || std::isnan(current) || std::isnan(value);
}

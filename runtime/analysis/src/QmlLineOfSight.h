#pragma once

#include "QmlAnalysis.h"

#include <QColor>

namespace QGVImpl {
class LineOfSightImpl;
} // namespace QGVImpl

// Base of the lines of sight ("LineOfSight", also the singleton of the settings every line of sight
// shares: width and colours, reachable through any line of sight too).
class QmlLineOfSight : public QmlAnalysis
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::LineOfSightTargetVisibility targetVisibility READ targetVisibility NOTIFY
            targetVisibilityChanged)

public:
    // Without implementation: the singleton.
    explicit QmlLineOfSight(QObject *parent = nullptr);
    QmlLineOfSight(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent);
    ~QmlLineOfSight() override;

    QGVImpl::LineOfSightImpl *rtLineOfSightImpl() const;
    std::shared_ptr<QGVImpl::LineOfSightImpl> rtLineOfSightImplSP() const;

    QmlEnums::LineOfSightTargetVisibility targetVisibility() const;

    Q_INVOKABLE float lineWidth() const;
    Q_INVOKABLE void setLineWidth(float width);
    Q_INVOKABLE QColor visibleColor() const;
    Q_INVOKABLE void setVisibleColor(const QColor &color);
    Q_INVOKABLE QColor obstructedColor() const;
    Q_INVOKABLE void setObstructedColor(const QColor &color);

signals:
    void targetVisibilityChanged();
};

/*
 * Passes the target visibility of one line of sight to QML and gives access to the width and
 * colours, which are static in the core and so belong to no single line. An object without
 * implementation can still serve those settings; its visibility is then unknown.
 */
#include "QmlLineOfSight.h"

#include "LineOfSightImpl.h"

QmlLineOfSight::QmlLineOfSight(QObject *parent)
    : QmlAnalysis(parent)
{ }

QmlLineOfSight::QmlLineOfSight(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent)
    : QmlAnalysis(impl, parent)
{
    // Null when the implementation is of another kind; nothing is connected then.
    if (auto *line = rtLineOfSightImpl())
        connect(line, &QGVImpl::LineOfSightImpl::targetVisibilityChanged, this,
            &QmlLineOfSight::targetVisibilityChanged);
}

QmlLineOfSight::~QmlLineOfSight() = default;

QGVImpl::LineOfSightImpl *QmlLineOfSight::rtLineOfSightImpl() const
{
    // The temporary shared pointer ends with this statement, so the result is valid only while
    // another owner, such as the base, keeps the implementation.
    return rtLineOfSightImplSP().get();
}

std::shared_ptr<QGVImpl::LineOfSightImpl> QmlLineOfSight::rtLineOfSightImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::LineOfSightImpl>(rtAnalysisImplSP());
}

QmlEnums::LineOfSightTargetVisibility QmlLineOfSight::targetVisibility() const
{
    const auto *line = rtLineOfSightImpl();
    return line ? static_cast<QmlEnums::LineOfSightTargetVisibility>(line->targetVisibility())
                : QmlEnums::LineOfSightTargetVisibility::LineOfSightTargetVisibilityUnknown;
}

float QmlLineOfSight::lineWidth() const
{
    return QGVImpl::LineOfSightImpl::lineWidth();
}

void QmlLineOfSight::setLineWidth(float width)
{
    // Acts on all lines of sight at once, and no signal of this class reports it.
    QGVImpl::LineOfSightImpl::setLineWidth(width);
}

QColor QmlLineOfSight::visibleColor() const
{
    return QGVImpl::LineOfSightImpl::visibleColor();
}

void QmlLineOfSight::setVisibleColor(const QColor &color)
{
    QGVImpl::LineOfSightImpl::setVisibleColor(color);
}

QColor QmlLineOfSight::obstructedColor() const
{
    return QGVImpl::LineOfSightImpl::obstructedColor();
}

void QmlLineOfSight::setObstructedColor(const QColor &color)
{
    QGVImpl::LineOfSightImpl::setObstructedColor(color);
}

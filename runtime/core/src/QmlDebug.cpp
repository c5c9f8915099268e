/*
 * Forwards both logging switches to the core's debug utility with one shared category prefix, so
 * they address the same categories.
 */
#include "QmlDebug.h"

#include "QGVImplDebugUtility.h"

namespace {

QString categoryPrefix()
{
    return QStringLiteral("Qelvo.TerrikRuntime");
}

} // namespace

void QmlDebug::setAllEnabled(bool enabled)
{
    QGVImpl::DebugUtility::setAllEnabled(categoryPrefix(), enabled);
}

void QmlDebug::loadFilterRules()
{
    QGVImpl::DebugUtility::loadLoggingFilterRules(categoryPrefix());
}

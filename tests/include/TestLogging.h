#pragma once

#include <QLoggingCategory>
#include <QString>

// Logging checks that tests of several components make.
namespace TestLogging {

// The message types a category lets through, as "diwc" with '-' for each one it holds back.
inline QString enabledTypes(const QLoggingCategory &category)
{
    return QStringLiteral("%1%2%3%4")
        .arg(category.isDebugEnabled() ? 'd' : '-')
        .arg(category.isInfoEnabled() ? 'i' : '-')
        .arg(category.isWarningEnabled() ? 'w' : '-')
        .arg(category.isCriticalEnabled() ? 'c' : '-');
}

} // namespace TestLogging

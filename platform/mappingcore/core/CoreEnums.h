#pragma once

#include <QObject>

// Enumerations of the core library. Each has the name, keys and values of the mapping API's
// enumeration of the same name, so values pass between the two unchanged.
namespace Qelvo {
namespace TerrikRuntime {
Q_NAMESPACE

enum class LoadStatus {
    LoadStatusLoaded = 0,
    LoadStatusLoading = 1,
    LoadStatusFailedToLoad = 2,
    LoadStatusNotLoaded = 3,
    LoadStatusUnknown = -1
};
Q_ENUM_NS(LoadStatus)

enum class ErrorDomainType {
    ErrorDomainTypeUnknown = -1,
    ErrorDomainTypeTerrikRuntime = 0,
    ErrorDomainTypeTerrikServer = 1
};
Q_ENUM_NS(ErrorDomainType)

enum class ExtendedErrorType {
    ExtendedErrorTypeNone = -1,
    ExtendedErrorTypeNetworkError = 0,
    ExtendedErrorTypeFileIOError = 1
};
Q_ENUM_NS(ExtendedErrorType)

} // namespace TerrikRuntime
} // namespace Qelvo

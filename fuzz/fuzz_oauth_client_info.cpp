// The mapping core's OAuth client JSON reader: what it reads it writes back as JSON that reads again as
// equal client information. Unknown members are compared from the second reading on: Qt may fold keys
// that differ only after an embedded NUL character when it writes them.
#include "OAuthClientInfoImpl.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const auto info = QGVImpl::OAuthClientInfoImpl::fromJson(text);
    if (!info)
        return 0;
    const auto again = QGVImpl::OAuthClientInfoImpl::fromJson(info->toJson());
    if (!again || !(*again == *info))
        std::abort();
    const auto third = QGVImpl::OAuthClientInfoImpl::fromJson(again->toJson());
    if (!third || !(*third == *again) || third->unknownJson() != again->unknownJson())
        std::abort();
    return 0;
}

// The mapping core's 64-bit id texts: the ids it reads from lines of text write back as texts that read
// as the same ids, and no line counts twice.
#include "Utility.h"

#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("Qelvo.TerrikRuntime.*=false"));
        return true;
    }();
    (void)quiet;
    const QStringList texts = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size))
                                  .split(QLatin1Char('\n'));
    const QList<qint64> ids = QGVImpl::Utility::fromQStringList(texts);
    if (ids.size() > texts.size())
        std::abort();
    if (QGVImpl::Utility::fromQStringList(QGVImpl::Utility::toQStringList(ids)) != ids)
        std::abort();
    return 0;
}

// The shared sign-in data on outside bytes: the segment may hold anything another program (or a damaged
// one) put there, and the text a tool writes is read back by every other tool. The segment here is
// smaller than the tools' own, as one made by another program under the key would be.
#include "FuzzSupport.h"
#include "SharedData.h"

#include <QCoreApplication>
#include <QSharedMemory>
#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int kSegmentSize = 4096;

struct Segment
{
    Segment()
        : key(QStringLiteral(" PalloraFuzz-%1").arg(QCoreApplication::applicationPid()))
        , outside(key)
    {
        outside.create(kSegmentSize);
        data = std::make_unique<SharedData>(key, 65536, 0);
    }

    QString key;
    QSharedMemory outside;
    std::unique_ptr<SharedData> data;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    static const bool installed = (qInstallMessageHandler(FuzzSupport::dropMessage), true);
    Q_UNUSED(installed)
    static Segment segment;
    if (!segment.outside.isAttached())
        return 0;

    // Raw bytes in the segment: counter, length and text as they come.
    if (segment.outside.lock()) {
        char *memory = static_cast<char *>(segment.outside.data());
        std::memset(memory, 0, kSegmentSize);
        std::memcpy(memory, bytes, qMin<size_t>(size, kSegmentSize));
        segment.outside.unlock();
    }
    segment.data->object();

    // The same bytes as the text of a write, read back.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes), static_cast<int>(size));
    segment.data->setStringData(text);
    segment.data->object();
    return 0;
}

// Bytes as the 3D model file of a model scene symbol: read alone (glTF 2.0 JSON, GLB, OBJ, or refused with a
// reason), then loaded through a symbol from a file, whose load must end and agree with the reader. A
// loaded symbol's bounds fill its size, and it is drawn as a swatch.
#include "FuzzSupport.h"
#include "ModelFile.h"
#include "ModelSceneSymbolImpl.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

#include <cmath>
#include <cstdint>

namespace {

QString filePath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize(true);
    filePath = QDir::temp().filePath(
        QStringLiteral("fuzz_model_file_%1.model").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using Qelvo::TerrikRuntime::LoadStatus;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QGVImpl::ModelFileInfo info;
    QString reason;
    const bool read = QGVImpl::ModelFile::read(bytes, &info, &reason);
    FUZZ_CHECK(
        read == reason.isEmpty(), QStringLiteral("a refusal without a reason, or a reason for success"));
    if (read) {
        FUZZ_CHECK(info.vertexCount >= 0 && info.meshCount >= 0, QStringLiteral("negative counts"));
        if (info.format == QGVImpl::ModelFileInfo::Format::Obj)
            FUZZ_CHECK(
                info.vertexCount > 0 && info.hasBounds, QStringLiteral("an OBJ model without vertices"));
        if (info.hasBounds) {
            for (int i = 0; i < 3; ++i)
                FUZZ_CHECK(std::isfinite(info.minimum[i]) && std::isfinite(info.maximum[i]),
                    QStringLiteral("bounds that are no numbers"));
        }
    }

    if (!FuzzSupport::writeFile(filePath, data, size))
        return 0;
    auto symbol = std::make_shared<QGVImpl::ModelSceneSymbolImpl>();
    symbol->setUrl(QUrl::fromLocalFile(filePath));
    symbol->load();
    FuzzSupport::runUntil([&symbol]() { return symbol->loadStatus() != LoadStatus::LoadStatusLoading; });
    const LoadStatus status = symbol->loadStatus();
    FUZZ_CHECK(status == (read ? LoadStatus::LoadStatusLoaded : LoadStatus::LoadStatusFailedToLoad),
        QStringLiteral("a load that disagrees with the reader: %1").arg(reason));
    if (read) {
        bool drawn = false;
        QObject::connect(symbol.get(), &QGVImpl::SymbolImpl::createSwatchCompleted,
            [&drawn](const QUuid &, const QImage &) { drawn = true; });
        symbol->createSwatch(QColor(Qt::white));
        FuzzSupport::runUntil([&drawn]() { return drawn; });
        FUZZ_CHECK(drawn, QStringLiteral("no swatch"));
    }
    QFile::remove(filePath);
    return 0;
}

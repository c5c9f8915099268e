// A route document from outside (the data of a portal item), read by the mapping core's route task and
// solved on the network it names. "@network@" in the input stands for the square network of the network
// file seeds, so that documents reach the solver; any other network is opened as given (read-only).
#include "FuzzSupport.h"
#include "PortalItemImpl.h"
#include "RouteResultImpl.h"
#include "RouteTaskImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

QString filePath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    filePath = QDir::temp().filePath(
        QStringLiteral("fuzz_route_document_%1.json").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input(reinterpret_cast<const char *>(data), int(size));
    input.replace("@network@", QUrl::fromLocalFile(QStringLiteral(PALLORA_NETWORK_SEED)).toEncoded());
    QGVImpl::RouteTaskImpl::RouteDocument document;
    QString error;
    QGVImpl::RouteTaskImpl::readRouteDocument(input, &document, &error);
    if (!FuzzSupport::writeFile(
            filePath, reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())))
        return 0;

    auto task = std::make_shared<QGVImpl::RouteTaskImpl>();
    auto item = std::make_shared<QGVImpl::PortalItemImpl>();
    item->setDataUrl(QUrl::fromLocalFile(filePath));
    bool done = false;
    QObject::connect(
        task.get(), &QGVImpl::RouteTaskImpl::createRouteResultCompleted, [&done]() { done = true; });
    const auto watcher = task->createRouteResult(item);
    FuzzSupport::runUntil([&]() { return done; });
    if (!done)
        FuzzSupport::fail(
            "the route result of a document did not complete", QString::fromUtf8(input.left(200)));
    task.reset();
    QFile::remove(filePath);
    return 0;
}

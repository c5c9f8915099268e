/*
 * Loads KML and KMZ documents into node trees, then follows their network links and fetches their
 * pictures. A load runs through fetch for the bytes, kmlOf to unpack a KMZ and find the base URL,
 * and readOnWorker for the parsing; a network link takes the same path and ends in linkRead, which
 * attaches the nodes and starts the links below. Callbacks of documents compare the m_generation
 * they started with to the current one and give up when a newer load or a cancel has changed it.
 * Links and pictures are reached through weak pointers, so pending work does not keep replaced
 * nodes alive.
 */
#include "KmlDatasetImpl.h"

#include "ErrorImpl.h"
#include "KmlNetworkLinkImpl.h"
#include "KmlNodeImpl.h"
#include "KmlReader.h"
#include "ServiceRequest.h"
#include "TaskWatcherImpl.h"
#include "ZipPackage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

namespace QGVImpl {

using Qelvo::TerrikRuntime::ExtendedErrorType;
using Qelvo::TerrikRuntime::KmlRefreshStatus;

namespace {

const QString kmzScheme = QStringLiteral("kmz");

std::shared_ptr<ErrorImpl> kmlError(
    const QString &message, ExtendedErrorType type, const QString &details = {})
{
    return std::make_shared<ErrorImpl>(message, type, details);
}

bool kmlIsRemote(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// Icons are list pictures, overlays pictures of a view: anything larger than the side is refused before it
// is decoded.
QImage kmlDecodeImage(const QByteArray &bytes, int side)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is read from the image's header without decoding the pixels. A format that cannot
    // tell its size up front gives an invalid one and is refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > side || size.height() > side)
        return QImage();
    return reader.read();
}

// Appends to out depth first: a root A with children B and C, followed by a root D, gives A, B, C,
// D.
void kmlCollect(const QList<std::shared_ptr<KmlNodeImpl>> &nodes, QList<std::shared_ptr<KmlNodeImpl>> *out)
{
    for (const auto &node : nodes) {
        out->append(node);
        kmlCollect(node->childNodes(), out);
    }
}

} // namespace

KmlDatasetImpl::KmlDatasetImpl() = default;

KmlDatasetImpl::KmlDatasetImpl(const QUrl &url)
{
    setUrl(url);
}

KmlDatasetImpl::~KmlDatasetImpl() = default;

QList<std::shared_ptr<KmlNodeImpl>> KmlDatasetImpl::allNodes() const
{
    QList<std::shared_ptr<KmlNodeImpl>> nodes;
    kmlCollect(m_roots, &nodes);
    return nodes;
}

// Gets the bytes a URL names and hands them, or an error, to done. For HTTP done runs later, and
// not at all if the generation has changed by then; for archive entries, files and refused schemes
// it runs before fetch returns, so callers must have their state set before the call.
void KmlDatasetImpl::fetch(const QUrl &url, qint64 maxBytes, const FetchDone &done)
{
    Fetched fetched;
    if (kmlIsRemote(url)) {
        const int generation = m_generation;
        ServiceRequest::get(
            this, url, this, maxBytes, [this, generation, done](const ServiceRequest::Answer &answer) {
                if (generation != m_generation)
                    return;
                Fetched result;
                result.remote = true;
                if (answer.ok())
                    result.bytes = answer.body;
                else
                    result.error = kmlError(answer.error, ExtendedErrorType::ExtendedErrorTypeNetworkError);
                done(result);
            });
        return;
    }
    if (url.scheme() == kmzScheme) {
        bool ok = false;
        const int index = url.host().toInt(&ok);
        // The path starts with a slash and entry names do not: "/files/a.png" becomes
        // "files/a.png".
        const QString entry = url.path().mid(1);
        ZipPackage package;
        // The tests run left to right, so at() is reached only with an index in range. Below,
        // locateFile has to come before currentFileSize, which speaks of the entry just located,
        // and the size is checked before anything is unpacked.
        if (!ok || index < 0 || index >= m_archives.size() || !package.open(m_archives.at(index))) {
            fetched.error = kmlError(QStringLiteral("The KMZ archive cannot be read"),
                ExtendedErrorType::ExtendedErrorTypeFileIOError);
        } else if (!package.locateFile(entry)) {
            fetched.error = kmlError(QStringLiteral("The KMZ archive has no entry \"%1\"").arg(entry),
                ExtendedErrorType::ExtendedErrorTypeFileIOError);
        } else if (package.currentFileSize() > maxBytes) {
            fetched.error = kmlError(QStringLiteral("The KMZ entry \"%1\" is too large").arg(entry),
                ExtendedErrorType::ExtendedErrorTypeFileIOError);
        } else {
            fetched.bytes = package.readFile(entry);
        }
        done(fetched);
        return;
    }
    // An empty scheme is let through as a plain path.
    if (!url.isLocalFile() && !url.scheme().isEmpty()) {
        fetched.error = kmlError(QStringLiteral("Unsupported URL scheme \"%1\"").arg(url.scheme()),
            ExtendedErrorType::ExtendedErrorTypeNone);
        done(fetched);
        return;
    }
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    QFile file(path);
    // The isFile test turns away directories and other things that are no regular file before an
    // open is tried.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        fetched.error = kmlError(
            QStringLiteral("File not found: %1").arg(path), ExtendedErrorType::ExtendedErrorTypeFileIOError);
    } else if (file.size() > maxBytes) {
        fetched.error
            = kmlError(QStringLiteral("The file is larger than %1 bytes: %2").arg(maxBytes).arg(path),
                ExtendedErrorType::ExtendedErrorTypeFileIOError);
    } else {
        fetched.bytes = file.readAll();
    }
    done(fetched);
}

// Returns null on success and sets kml and base; on an error they are not to be used. For a KMZ it
// also registers the archive in m_archives, so that hrefs in the document can be fetched from it
// later.
std::shared_ptr<ErrorImpl> KmlDatasetImpl::kmlOf(
    const Fetched &fetched, const QUrl &url, QByteArray *kml, QUrl *base)
{
    // The content decides, not the file's suffix. Anything without the zip signature is taken as
    // KML text, and its hrefs resolve against the document's own URL.
    if (!fetched.bytes.startsWith(QByteArrayLiteral("PK\x03\x04"))) {
        *kml = fetched.bytes;
        *base = url;
        return nullptr;
    }
    // A KMZ: the package reader needs a file, so bytes that are no local file are written to one.
    QString path;
    // A document that came from disk is opened again by its path, without a copy.
    if (url.isLocalFile() || url.scheme().isEmpty()) {
        path = url.isLocalFile() ? url.toLocalFile() : url.path();
    } else {
        auto download = std::make_shared<QTemporaryFile>();
        // The flush matters because the package reader opens the file by name and would miss bytes
        // still in this object's buffer.
        if (!download->open() || download->write(fetched.bytes) != fetched.bytes.size() || !download->flush())
            return kmlError(QStringLiteral("The KMZ archive cannot be stored for reading"),
                ExtendedErrorType::ExtendedErrorTypeFileIOError);
        path = download->fileName();
        // A QTemporaryFile deletes its file when destroyed. Keeping it here lets entries of the
        // archive be read after this call.
        m_downloads.append(download);
    }
    ZipPackage package;
    if (!package.open(path))
        return kmlError(QStringLiteral("The KMZ archive cannot be read"),
            ExtendedErrorType::ExtendedErrorTypeFileIOError);
    QString entry;
    if (package.locateFile(QStringLiteral("doc.kml"))) {
        entry = QStringLiteral("doc.kml");
    } else {
        const QStringList entries = package.entryList();
        // Only the archive's root counts, and the suffix matches in either case: "files/a.kml" is
        // passed over, "Map.KML" is taken.
        for (const QString &name : entries) {
            if (!name.contains(QLatin1Char('/'))
                && name.endsWith(QLatin1String(".kml"), Qt::CaseInsensitive)) {
                entry = name;
                break;
            }
        }
    }
    if (entry.isEmpty())
        return kmlError(QStringLiteral("The KMZ archive holds no KML document"),
            ExtendedErrorType::ExtendedErrorTypeNone);
    // The entry is located again to make it the current one, whichever way it was chosen. The
    // limit applies here to the unpacked size, as a small archive can hold a very large document.
    if (!package.locateFile(entry) || package.currentFileSize() > MaximumDocumentBytes)
        return kmlError(
            QStringLiteral("The KMZ document is too large"), ExtendedErrorType::ExtendedErrorTypeFileIOError);
    *kml = package.readFile(entry);
    // Appended before the URL is built, so that size() - 1 is this archive's own index.
    m_archives.append(path);
    QUrl archiveUrl;
    archiveUrl.setScheme(kmzScheme);
    archiveUrl.setHost(QString::number(m_archives.size() - 1));
    archiveUrl.setPath(QLatin1Char('/') + entry);
    *base = archiveUrl;
    return nullptr;
}

// Runs wholly on the calling thread, parsing included, and returns an error text or an empty
// string. When the bytes cannot be read, m_roots keeps its earlier nodes.
QString KmlDatasetImpl::readBytes(const QByteArray &bytes, const QUrl &base)
{
    Fetched fetched;
    fetched.bytes = bytes;
    QByteArray kml;
    QUrl documentBase;
    QUrl source = base;
    std::shared_ptr<QTemporaryFile> file;
    // For a local base kmlOf would open the file the base names instead of these bytes, so a KMZ
    // is first stored in a temporary file and that file is given as the source.
    if (bytes.startsWith(QByteArrayLiteral("PK\x03\x04"))) {
        file = std::make_shared<QTemporaryFile>();
        if (!file->open() || file->write(bytes) != bytes.size() || !file->flush())
            return QStringLiteral("The KMZ archive cannot be stored for reading");
        source = QUrl::fromLocalFile(file->fileName());
    }
    if (const auto error = kmlOf(fetched, source, &kml, &documentBase))
        return error->message();
    const KmlDocumentContent content = KmlReader::read(kml, documentBase);
    if (!content.error.isEmpty())
        return content.error;
    m_roots = content.roots;
    // The document's pictures on disk or in the archive are read before the call returns; HTTP
    // ones are left out.
    loadIcons(m_roots, false, kmlIsRemote(base));
    return QString();
}

void KmlDatasetImpl::loadContent(const LoadDone &done)
{
    const QUrl source = url();
    if (source.isEmpty()) {
        done(
            kmlError(QStringLiteral("The KML dataset has no URL"), ExtendedErrorType::ExtendedErrorTypeNone));
        return;
    }
    // Raised before the fetch, so that callbacks of an earlier load see a different number and
    // drop their answers.
    ++m_generation;
    m_roots.clear();
    const int generation = m_generation;
    fetch(source, MaximumDocumentBytes, [this, source, done, generation](const Fetched &fetched) {
        if (generation != m_generation)
            return;
        if (fetched.error) {
            done(fetched.error);
            return;
        }
        QByteArray kml;
        QUrl base;
        if (const auto error = kmlOf(fetched, source, &kml, &base)) {
            done(error);
            return;
        }
        // The generation is compared again after parsing, because a cancel or a new load can come
        // while the worker is busy.
        readOnWorker(kml, base,
            [this, source, done, generation, remote = fetched.remote](KmlDocumentContent &content) {
                if (generation != m_generation)
                    return;
                if (!content.error.isEmpty()) {
                    done(kmlError(
                        content.error, ExtendedErrorType::ExtendedErrorTypeNone, content.errorDetails));
                    return;
                }
                m_roots = content.roots;
                // Pictures that need no network are set before done reports the load's end.
                loadIcons(m_roots, false, remote);
                done(nullptr);
                // After the load has ended (it ends queued): links and remote icons.
                QTimer::singleShot(0, this, [this, generation, source, remote] {
                    // A new load or a cancel can come between done and this turn of the event
                    // loop.
                    if (generation != m_generation)
                        return;
                    startLinks(m_roots, { source }, remote);
                    loadIcons(m_roots, true, remote);
                });
            });
    });
}

void KmlDatasetImpl::readOnWorker(
    const QByteArray &kml, const QUrl &base, std::function<void(KmlDocumentContent &)> read)
{
    // Taken here because the lambda below runs on the worker, where MadeFor needs the dataset's
    // thread for the nodes being made. The lambda works on its own copies and does not touch the
    // dataset.
    QThread *home = thread();
    TaskWatcherImpl::startWork<KmlDocumentContent>(
        this,
        [kml, base, home](const TaskCancel &) {
            const ObjectImpl::MadeFor madeFor(home);
            return KmlReader::read(kml, base);
        },
        [read = std::move(read)](const QUuid &, KmlDocumentContent &content) { read(content); });
}

void KmlDatasetImpl::cancelContent()
{
    // Enough to cancel: callbacks still to come find another generation and return without calling
    // done.
    ++m_generation;
}

// Does not go below a network link. The links inside its document are started by linkRead, with a
// chain one URL longer.
void KmlDatasetImpl::startLinks(
    const QList<std::shared_ptr<KmlNodeImpl>> &nodes, const QList<QUrl> &chain, bool remote)
{
    for (const auto &node : nodes) {
        if (auto link = std::dynamic_pointer_cast<KmlNetworkLinkImpl>(node))
            refreshLink(link, chain, remote);
        else
            startLinks(node->childNodes(), chain, remote);
    }
}

void KmlDatasetImpl::setLinkStatus(const std::shared_ptr<KmlNetworkLinkImpl> &link, KmlRefreshStatus status,
    const std::shared_ptr<ErrorImpl> &error)
{
    // The link is updated before the signal, so a receiver that asks the link finds the new status
    // and error.
    link->setRefreshStatus(status, error);
    emit kmlNodeRefreshStatusChanged(link, status);
}

void KmlDatasetImpl::failLink(const std::shared_ptr<KmlNetworkLinkImpl> &link, const QString &message)
{
    // A link refused before any fetch still goes through InProgress, so listeners see the same
    // order of steps as for a failed fetch.
    setLinkStatus(link, KmlRefreshStatus::KmlRefreshStatusInProgress, nullptr);
    setLinkStatus(link, KmlRefreshStatus::KmlRefreshStatusFailed,
        kmlError(message, ExtendedErrorType::ExtendedErrorTypeNone));
}

// Starts one refresh. The chain holds the URLs from the dataset's document down to the one
// containing this link. A link refused by the checks below gets no refresh timer, as only linkRead
// starts one.
void KmlDatasetImpl::refreshLink(
    const std::shared_ptr<KmlNetworkLinkImpl> &link, const QList<QUrl> &chain, bool remote)
{
    const QUrl target = link->url();
    if (target.isEmpty()) {
        failLink(link, QStringLiteral("The network link has no URL"));
        return;
    }
    if (remote && !kmlIsRemote(target) && target.scheme() != kmzScheme) {
        failLink(link, QStringLiteral("A document fetched over HTTP never follows a link to a local file"));
        return;
    }
    // The chain of a link in the dataset's own document has one URL, so with a limit of 8 a link
    // at the eighth level still loads and one at the ninth is refused.
    if (chain.size() > MaximumLinkDepth) {
        failLink(link, QStringLiteral("Network links nest deeper than %1 levels").arg(MaximumLinkDepth));
        return;
    }
    // Catches loops: if a.kml links to b.kml and b.kml back to a.kml, the second link finds a.kml
    // in its chain. The same document may still appear on separate branches.
    if (chain.contains(target)) {
        failLink(link, QStringLiteral("The network link would load a document on its own chain"));
        return;
    }
    // Must come before fetch, which can finish a local target at once and set the final status
    // within the call.
    setLinkStatus(link, KmlRefreshStatus::KmlRefreshStatusInProgress, nullptr);
    const int generation = m_generation;
    // The link may be replaced while its document is on the way; a weak pointer lets it go, and
    // the answer is then dropped.
    std::weak_ptr<KmlNetworkLinkImpl> weakLink = link;
    fetch(target, MaximumDocumentBytes, [this, weakLink, chain, target, generation](const Fetched &fetched) {
        const auto link = weakLink.lock();
        if (!link || generation != m_generation)
            return;
        QByteArray kml;
        QUrl base;
        std::shared_ptr<ErrorImpl> error
            = fetched.error ? fetched.error : kmlOf(fetched, target, &kml, &base);
        if (error) {
            linkRead(link, chain, target, fetched.remote, error, KmlDocumentContent());
            return;
        }
        readOnWorker(kml, base,
            [this, weakLink, chain, target, generation, remote = fetched.remote](
                KmlDocumentContent &content) {
                const auto link = weakLink.lock();
                if (!link || generation != m_generation)
                    return;
                const auto error = content.error.isEmpty()
                    ? nullptr
                    : kmlError(content.error, ExtendedErrorType::ExtendedErrorTypeNone, content.errorDetails);
                linkRead(link, chain, target, remote, error, content);
            });
    });
}

void KmlDatasetImpl::linkRead(const std::shared_ptr<KmlNetworkLinkImpl> &link, const QList<QUrl> &chain,
    const QUrl &target, bool remote, const std::shared_ptr<ErrorImpl> &error,
    const KmlDocumentContent &content)
{
    const std::weak_ptr<KmlNetworkLinkImpl> weakLink = link;
    if (error) {
        setLinkStatus(link, KmlRefreshStatus::KmlRefreshStatusFailed, error);
    } else {
        // The parents are set before the list is attached, so the new children already know their
        // link when they become reachable. The list replaces the children of the previous refresh.
        for (const auto &child : qAsConst(content.roots))
            child->setParentNode(link);
        link->setChildNodes(content.roots);
        loadIcons(content.roots, false, remote);
        setLinkStatus(link, KmlRefreshStatus::KmlRefreshStatusCompleted, nullptr);
        if (!content.linkControlMessage.isEmpty())
            emit kmlNetworkLinkMessageReceived(link, content.linkControlMessage);
        // Only the chain passed down grows by the target; this link's own later refreshes use the
        // chain it came with.
        startLinks(content.roots, chain + QList<QUrl> { target }, remote);
        loadIcons(content.roots, true, remote);
    }
    // Reached after a failure too, so a link with an interval is tried again. The wait counts from
    // the end of this read, and refreshes of one link do not pile up on a slow answer.
    if (link->refreshInterval() > 0) {
        // A reference into the hash: a link met for the first time gets a null entry, which is
        // filled with the new timer.
        QTimer *&timer = m_linkTimers[link.get()];
        if (!timer) {
            timer = new QTimer(this);
            timer->setSingleShot(true);
        }
        // The timer is reused, so the earlier connection has to go or one timeout would start
        // several refreshes.
        timer->disconnect();
        connect(timer, &QTimer::timeout, this, [this, weakLink, chain] {
            if (const auto again = weakLink.lock())
                refreshLink(again, chain, kmlIsRemote(chain.last()));
        });
        // An interval of 2.5 seconds gives 2500 ms. The cap of one day gives 86,400,000 ms, which
        // fits an int; an uncapped interval of some 25 days would not.
        timer->start(int(qMin(link->refreshInterval(), 86400.0) * 1000));
    }
}

void KmlDatasetImpl::loadIcons(
    const QList<std::shared_ptr<KmlNodeImpl>> &nodes, bool fetchRemote, bool remote)
{
    // Two passes, as a node can have both an icon and an overlay image, each with its own cache
    // and limits.
    loadImages(nodes, fetchRemote, remote, false);
    loadImages(nodes, fetchRemote, remote, true);
}

void KmlDatasetImpl::loadImages(
    const QList<std::shared_ptr<KmlNodeImpl>> &nodes, bool fetchRemote, bool remote, bool overlays)
{
    QList<std::shared_ptr<KmlNodeImpl>> all;
    kmlCollect(nodes, &all);
    QHash<QUrl, QImage> &images = overlays ? m_overlayImages : m_icons;
    const auto give = [overlays](KmlNodeImpl &node, const QImage &image) {
        if (overlays)
            node.setOverlayImage(image);
        else
            node.setIconImage(image);
    };
    // Nodes are grouped by URL, so ten placemarks with one icon cause one fetch whose image goes
    // to all ten.
    QHash<QUrl, QList<std::weak_ptr<KmlNodeImpl>>> waiting;
    for (const auto &node : qAsConst(all)) {
        const QString href = overlays ? node->overlayImageHref() : node->iconHref();
        if (href.isEmpty())
            continue;
        const QUrl icon(href);
        if (remote && !kmlIsRemote(icon) && icon.scheme() != kmzScheme)
            continue;
        if (images.contains(icon)) {
            if (!images.value(icon).isNull())
                give(*node, images.value(icon));
            continue;
        }
        // Each call handles one kind, local or HTTP; the other is left unmarked for the call with
        // the opposite flag.
        if (kmlIsRemote(icon) != fetchRemote)
            continue;
        waiting[icon].append(node);
    }
    // A local fetch calls back inside this loop. The callback changes the image cache but not
    // waiting, so the iteration stays valid.
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        const QUrl icon = it.key();
        const auto users = it.value();
        // Marked as asked for, so that the same image is fetched once.
        images.insert(icon, QImage());
        fetch(icon, overlays ? MaximumOverlayBytes : MaximumIconBytes,
            [this, icon, users, overlays, give](const Fetched &fetched) {
                // A picture that cannot be fetched or decoded leaves its nodes without one and
                // does not fail the load.
                if (fetched.error)
                    return;
                const QImage image = kmlDecodeImage(fetched.bytes, overlays ? MaximumOverlaySide : 1024);
                if (image.isNull())
                    return;
                (overlays ? m_overlayImages : m_icons).insert(icon, image);
                for (const auto &weak : users) {
                    // Nodes replaced since the request, by a reload or a link's refresh, are
                    // skipped; the image stays cached for later nodes.
                    if (const auto node = weak.lock())
                        give(*node, image);
                }
            });
    }
}

} // namespace QGVImpl

#pragma once

#include "CoreEnums.h"
#include "LoadableImpl.h"
#include "RemoteResourceImpl.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QTemporaryFile;
class QTimer;

namespace QGVImpl {

class ErrorImpl;
class KmlNetworkLinkImpl;
class KmlNodeImpl;
struct KmlDocumentContent;

// A KML or KMZ document named by a URL, read into node trees (KmlReader).
//
// Loading rules:
// - file: URLs and plain paths are read from disk; http(s) through ServiceRequest with the dataset's
//   request configuration and credential. Other schemes fail. A document is at most MaximumDocumentBytes.
// - KMZ (bytes starting with a zip header) is read through the shared package reader: "doc.kml", else the
//   first ".kml" entry at the archive's root. Hrefs inside resolve inside the archive only (kmz://<n>/...).
// - Network links load once the dataset has loaded and again on their refresh interval. Each step sets the
//   link's refresh status (InProgress, then Completed or Failed with its refreshError) and emits
//   kmlNodeRefreshStatusChanged. A fetched NetworkLinkControl message is emitted with its link.
// - Limits: a document fetched over HTTP never follows a link to a local file; links nest at most
//   MaximumLinkDepth deep; a link never loads a document already on its own chain.
// - Icons: IconStyle hrefs on disk or in the archive are read with the document, HTTP ones fetched after
//   the load; each arrival sets the picture of the nodes using it (iconUpdated).
class KmlDatasetImpl : public LoadableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    static constexpr qint64 MaximumDocumentBytes = 64 * 1024 * 1024;
    static constexpr qint64 MaximumIconBytes = 4 * 1024 * 1024;
    static constexpr qint64 MaximumOverlayBytes = 32 * 1024 * 1024;
    // Overlay images wider or taller are not drawn.
    static constexpr int MaximumOverlaySide = 4096;
    static constexpr int MaximumLinkDepth = 8;

    KmlDatasetImpl();
    explicit KmlDatasetImpl(const QUrl &url);
    ~KmlDatasetImpl() override;

    QList<std::shared_ptr<KmlNodeImpl>> rootNodes() const { return m_roots; }
    // Every node of the trees, parents before children, network links' current children included.
    QList<std::shared_ptr<KmlNodeImpl>> allNodes() const;

    // Reads a document from bytes as if loaded from base (no network links, no HTTP icons); for fuzzing
    // and for callers that hold the bytes already. Empty error on success.
    QString readBytes(const QByteArray &bytes, const QUrl &base);

signals:
    void kmlNodeRefreshStatusChanged(
        const std::shared_ptr<QGVImpl::KmlNodeImpl> &node, Qelvo::TerrikRuntime::KmlRefreshStatus status);
    void kmlNetworkLinkMessageReceived(
        const std::shared_ptr<QGVImpl::KmlNetworkLinkImpl> &networkLink, const QString &message);

protected:
    void loadContent(const LoadDone &done) override;
    void cancelContent() override;

private:
    struct Fetched
    {
        QByteArray bytes;
        std::shared_ptr<ErrorImpl> error;
        bool remote = false;
    };
    using FetchDone = std::function<void(const Fetched &fetched)>;

    void fetch(const QUrl &url, qint64 maxBytes, const FetchDone &done);
    // The KML text of fetched bytes (a KMZ's document) and the URL its hrefs resolve against.
    std::shared_ptr<ErrorImpl> kmlOf(const Fetched &fetched, const QUrl &url, QByteArray *kml, QUrl *base);
    // Reads the document on a worker of the core, as queries run (a legal document of a million placemarks
    // takes seconds), and hands its nodes to this thread: read gets them unless the dataset is gone by then.
    void readOnWorker(
        const QByteArray &kml, const QUrl &base, std::function<void(KmlDocumentContent &)> read);
    // A link's document read, or why not: its nodes, its own links, and the timer of its next refresh.
    void linkRead(const std::shared_ptr<KmlNetworkLinkImpl> &link, const QList<QUrl> &chain,
        const QUrl &target, bool remote, const std::shared_ptr<ErrorImpl> &error,
        const KmlDocumentContent &content);
    void refreshLink(const std::shared_ptr<KmlNetworkLinkImpl> &link, const QList<QUrl> &chain, bool remote);
    void failLink(const std::shared_ptr<KmlNetworkLinkImpl> &link, const QString &message);
    void setLinkStatus(const std::shared_ptr<KmlNetworkLinkImpl> &link,
        Qelvo::TerrikRuntime::KmlRefreshStatus status, const std::shared_ptr<ErrorImpl> &error);
    void startLinks(const QList<std::shared_ptr<KmlNodeImpl>> &nodes, const QList<QUrl> &chain, bool remote);
    // The nodes' icons, local or remote ones by fetchRemote. A document fetched over HTTP (remote) never
    // opens a local file as an icon, as it never follows a link to one.
    void loadIcons(const QList<std::shared_ptr<KmlNodeImpl>> &nodes, bool fetchRemote, bool remote);
    // The icons, or the ground and screen overlays' images.
    void loadImages(
        const QList<std::shared_ptr<KmlNodeImpl>> &nodes, bool fetchRemote, bool remote, bool overlays);

    QList<std::shared_ptr<KmlNodeImpl>> m_roots;
    // Archives met while loading, by index: kmz://<index>/ names an entry of one.
    QStringList m_archives;
    QList<std::shared_ptr<QTemporaryFile>> m_downloads;
    QHash<QUrl, QImage> m_icons;
    QHash<QUrl, QImage> m_overlayImages;
    QHash<const KmlNetworkLinkImpl *, QTimer *> m_linkTimers;
    // Answers of an earlier load or of a cancelled one are dropped.
    int m_generation = 0;
};

} // namespace QGVImpl

#pragma once

#include <QMap>
#include <QObject>
#include <QQuickImageProvider>
#include <QRecursiveMutex>
#include <QUrl>
#include <QUuid>

class QmlImageSource;

// The one table of image sources of the process, which answers "image://TerrikRuntimeImageProvider/<source
// id>/<image id>". Engines take ownership of the providers they are given, so no engine is given this object:
// each gets a QmlEngineImageProvider over it, and one engine going away leaves the table to the others.
// Qt may ask for images on its image-loading thread while the GUI thread adds and removes sources; one lock
// covers the table and each request, so a source cannot go away while it draws.
class QmlImageProvider : public QObject, public QQuickImageProvider
{
    Q_OBJECT

public:
    explicit QmlImageProvider(QQmlImageProviderBase::Flags flags = {});
    ~QmlImageProvider() override;

    static QString providerName();

    QUuid registerSource(QmlImageSource *source);
    void unregisterSource(const QUuid &sourceId);
    QUrl requestImageUrl(const QUuid &sourceId, const QString &imageId) const;

    static QString idToString(const QUuid &id);
    static QUuid stringToId(const QString &text);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    mutable QRecursiveMutex m_mutex;
    QMap<QUuid, QmlImageSource *> m_sources;
};

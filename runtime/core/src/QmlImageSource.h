#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QUuid>

class QObject;
class QmlImageProvider;

// Mixin of wrappers that serve images to QML through the process's "TerrikRuntimeImageProvider". A source
// registers under a random id on its first requestImageUrl() and stays registered until it is destroyed.
// A source whose requestImage reads its own members calls unregisterImageSource() in its destructor, so that
// no request reaches it once those are gone.
class QmlImageSource
{
public:
    explicit QmlImageSource(QObject *sourceObject);
    virtual ~QmlImageSource();

    // Answers the image id of one of this source's URLs. May run on Qt's image-loading thread.
    virtual QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) = 0;
    // The answer for image ids the source does not know: logged, and a null image.
    virtual QImage defaultImage(const QString &id, QSize *size, const QSize &requestedSize);

    // The provider of the engine that made object, or null.
    static QmlImageProvider *imageProvider(QObject *object);
    // The provider this source uses: its engine's, else the process's one (so sources made by code work too).
    QmlImageProvider *imageProvider();

    bool registerImageSource();
    void unregisterImageSource();
    QUrl requestImageUrl(const QString &imageId);

    QObject *sourceObject() const { return m_sourceObject; }
    QUuid sourceId() const { return m_sourceId; }

private:
    QObject *const m_sourceObject;
    QUuid m_sourceId;
    QmlImageProvider *m_provider = nullptr;
};

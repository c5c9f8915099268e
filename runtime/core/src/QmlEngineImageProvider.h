#pragma once

#include <QPointer>
#include <QQuickImageProvider>

class QmlImageProvider;

// What one engine owns under the name "TerrikRuntimeImageProvider": a stand-in that passes every request
// to the process's QmlImageProvider, which outlives every engine.
class QmlEngineImageProvider : public QQuickImageProvider
{
public:
    explicit QmlEngineImageProvider(QmlImageProvider *provider);
    ~QmlEngineImageProvider() override;

    QmlImageProvider *provider() const { return m_provider; }

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QPointer<QmlImageProvider> m_provider;
};

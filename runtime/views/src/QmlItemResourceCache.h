/*
 * Declares a loadable cache that QML can create itself or receive over an existing core object. A
 * script sets path, calls load(), then follows loadStatus and reads item or loadError as their
 * signals arrive. Loading is driven through overrides of QmlLoadable, so code that knows only that
 * interface can control it too.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class ItemResourceCacheImpl;
} // namespace QGVImpl

class QmlError;
class QmlLocalItem;

// A loadable local folder of an item's resources ("ItemResourceCache"); its path is fixed once it loads.
class QmlItemResourceCache : public QmlObject, public QmlLoadable
{
    Q_OBJECT

    Q_PROPERTY(QUrl path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QmlLocalItem *item READ item NOTIFY itemChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)

public:
    Q_INVOKABLE explicit QmlItemResourceCache(QObject *parent = nullptr);
    QmlItemResourceCache(const std::shared_ptr<QGVImpl::ItemResourceCacheImpl> &impl, QObject *parent);
    ~QmlItemResourceCache() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::ItemResourceCacheImpl> rtItemResourceCacheImplSP() const { return m_impl; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    QUrl path() const;
    void setPath(const QUrl &path);
    QmlLocalItem *item() const;
    QmlError *loadError() const;

signals:
    void pathChanged();
    void itemChanged();
    void loadErrorChanged();
    void loadStatusChanged();

private:
    // Never null: both constructors end with a core object here and nothing reassigns it. Shared
    // ownership keeps it alive for callers that took it from a getter.
    std::shared_ptr<QGVImpl::ItemResourceCacheImpl> m_impl;
};

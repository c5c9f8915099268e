#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QUrl>
#include <QVariantList>

#include <memory>

namespace QGVImpl {
class EncDatasetImpl;
class EncExchangeSetImpl;
} // namespace QGVImpl

class QmlEncDataset;
class QmlError;

// A chart exchange set named by its catalogue paths ("EncExchangeSet"). The paths are fixed once it loads
// or is loading; once loaded it lists its datasets.
class QmlEncExchangeSet : public QmlObject, public QmlLoadable, public CreateModeOneToOne
{
    Q_OBJECT

    // Read from the core once, on the first read after loading; never refreshed.
    Q_PROPERTY(QQmlListProperty<QmlEncDataset> datasets READ datasets NOTIFY datasetsChanged)
    // The list last accepted, not read back from the core.
    Q_PROPERTY(QVariantList paths READ paths WRITE setPaths NOTIFY pathsChanged)
    Q_PROPERTY(QUrl readme READ readme NOTIFY readmeChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)

public:
    Q_INVOKABLE explicit QmlEncExchangeSet(QObject *parent = nullptr);
    QmlEncExchangeSet(const std::shared_ptr<QGVImpl::EncExchangeSetImpl> &impl, QObject *parent);
    ~QmlEncExchangeSet() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::EncExchangeSetImpl *rtEncExchangeSetImpl() const { return m_impl.get(); }
    QGVImpl::EncExchangeSetImpl *rtEncExchangeSetImpl() { return m_impl.get(); }
    std::shared_ptr<QGVImpl::EncExchangeSetImpl> rtEncExchangeSetImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::EncExchangeSetImpl> rtEncExchangeSetImplSP() { return m_impl; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    QQmlListProperty<QmlEncDataset> datasets();
    QVariantList paths() const { return m_paths; }
    void setPaths(const QVariantList &paths);
    QUrl readme() const;
    QmlError *loadError() const;

signals:
    void datasetsChanged();
    void pathsChanged();
    void readmeChanged();
    void loadErrorChanged();
    void loadStatusChanged();

private:
    static int datasetCount(QQmlListProperty<QmlEncDataset> *list);
    static QmlEncDataset *datasetAt(QQmlListProperty<QmlEncDataset> *list, int index);
    void fillDatasets();

    std::shared_ptr<QGVImpl::EncExchangeSetImpl> m_impl;
    QVariantList m_paths;
    QList<std::shared_ptr<QGVImpl::EncDatasetImpl>> m_datasets;
};

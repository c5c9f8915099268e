#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class EncCellImpl;
} // namespace QGVImpl

class QmlEncDataset;
class QmlError;

// One chart cell, by path or by a dataset of an exchange set ("EncCell"). Path and dataset are fixed once
// it loads or is loading; a dataset declared inside it becomes its dataset.
class QmlEncCell : public QmlObject, public QmlLoadable, public CreateModeOneToOne
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "dataset")

    Q_PROPERTY(QmlEncDataset *dataset READ dataset WRITE setDataset NOTIFY datasetChanged)
    Q_PROPERTY(QUrl path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)

public:
    Q_INVOKABLE explicit QmlEncCell(QObject *parent = nullptr);
    QmlEncCell(const std::shared_ptr<QGVImpl::EncCellImpl> &impl, QObject *parent);
    ~QmlEncCell() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::EncCellImpl *rtEncCellImpl() const { return m_impl.get(); }
    QGVImpl::EncCellImpl *rtEncCellImpl() { return m_impl.get(); }
    std::shared_ptr<QGVImpl::EncCellImpl> rtEncCellImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::EncCellImpl> rtEncCellImplSP() { return m_impl; }

    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    void emitLoadablePropertiesChanged() override { }
    QmlEnums::LoadStatus loadStatus() const override;

    QmlEncDataset *dataset() const;
    // Null is ignored; not compared otherwise.
    void setDataset(QmlEncDataset *dataset);
    QUrl path() const;
    // Not compared: the same path again emits again.
    void setPath(const QUrl &path);
    QmlError *loadError() const;

signals:
    void datasetChanged();
    void pathChanged();
    void loadErrorChanged();
    void loadStatusChanged();

private:
    std::shared_ptr<QGVImpl::EncCellImpl> m_impl;
};

/*
 * Leaves a dataset's name, type, geodatabase and core object to the subclasses; the base stores
 * nothing of its own.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

namespace QGVImpl {
class GeodatabaseDatasetImpl;
} // namespace QGVImpl

class QmlGeodatabase;

// Abstract base of the datasets inside a geodatabase ("GeodatabaseDataset", not creatable).
class QmlGeodatabaseDataset : public QmlObject
{
    Q_OBJECT

public:
    explicit QmlGeodatabaseDataset(QObject *parent = nullptr);
    ~QmlGeodatabaseDataset() override;

    // The raw forms lend the core object, the shared forms keep it alive for the caller. A const
    // wrapper gives a const raw pointer, but its shared pointer still allows changes.
    virtual const QGVImpl::GeodatabaseDatasetImpl *rtGeodatabaseDatasetImpl() const = 0;
    virtual QGVImpl::GeodatabaseDatasetImpl *rtGeodatabaseDatasetImpl() = 0;
    virtual std::shared_ptr<QGVImpl::GeodatabaseDatasetImpl> rtGeodatabaseDatasetImplSP() = 0;
    virtual std::shared_ptr<QGVImpl::GeodatabaseDatasetImpl> rtGeodatabaseDatasetImplSP() const = 0;
    virtual QmlGeodatabase *geodatabase() const = 0;
    virtual QString name() const = 0;
    virtual QmlEnums::GeodatabaseDatasetType geodatabaseDatasetType() const = 0;
};

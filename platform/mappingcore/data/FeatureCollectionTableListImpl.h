/*
 * Joins a list of feature collection tables with an object that can signal. The list's
 * elementAdded and elementRemoved hooks are overridden to emit the matching signal with the index.
 */
#pragma once

#include "FeatureCollectionTableImpl.h"
#include "List.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// The tables of a feature collection.
class FeatureCollectionTableListImpl : public ObjectImpl, public List<FeatureCollectionTableImpl>
{
    Q_OBJECT

public:
    FeatureCollectionTableListImpl();
    ~FeatureCollectionTableListImpl() override;

signals:
    void featureCollectionTableAdded(int index);
    void featureCollectionTableRemoved(int index);

protected:
    void elementAdded(int index) override { emit featureCollectionTableAdded(index); }
    void elementRemoved(int index) override { emit featureCollectionTableRemoved(index); }
};

} // namespace QGVImpl

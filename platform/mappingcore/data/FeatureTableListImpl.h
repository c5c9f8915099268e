#pragma once

#include "FeatureTableImpl.h"
#include "List.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// The feature tables that belong to a map or scene itself, not to one of its layers.
class FeatureTableListImpl : public ObjectImpl, public List<FeatureTableImpl>
{
    Q_OBJECT

public:
    FeatureTableListImpl();
    ~FeatureTableListImpl() override;

signals:
    void featureTableAdded(int index);
    void featureTableRemoved(int index);

protected:
    void elementAdded(int index) override { emit featureTableAdded(index); }
    void elementRemoved(int index) override { emit featureTableRemoved(index); }
};

} // namespace QGVImpl

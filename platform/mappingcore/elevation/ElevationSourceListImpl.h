#pragma once

#include "ElevationSourceImpl.h"
#include "List.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// The elevation sources of a surface, in the order a height query asks them.
class ElevationSourceListImpl : public ObjectImpl, public List<ElevationSourceImpl>
{
    Q_OBJECT

public:
    ElevationSourceListImpl();
    ~ElevationSourceListImpl() override;

signals:
    void elevationSourceAdded(int index);
    void elevationSourceRemoved(int index);

protected:
    void elementAdded(int index) override { emit elevationSourceAdded(index); }
    void elementRemoved(int index) override { emit elevationSourceRemoved(index); }
};

} // namespace QGVImpl

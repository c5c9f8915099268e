#pragma once

#include "AnalysisOverlayImpl.h"
#include "List.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// The analysis overlays of a scene view, in drawing order.
class AnalysisOverlayListImpl : public ObjectImpl, public List<AnalysisOverlayImpl>
{
    Q_OBJECT

public:
    AnalysisOverlayListImpl();
    ~AnalysisOverlayListImpl() override;

signals:
    void analysisOverlayAdded(int index);
    void analysisOverlayRemoved(int index);

protected:
    void elementAdded(int index) override { emit analysisOverlayAdded(index); }
    void elementRemoved(int index) override { emit analysisOverlayRemoved(index); }
};

} // namespace QGVImpl

/*
 * Declares a list of analyses that turns its hooks for added and removed elements into signals
 * carrying the index, which the overlay uses to follow its analyses.
 */
#pragma once

#include "AnalysisImpl.h"
#include "List.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// The analyses of an overlay, in drawing order.
class AnalysisListImpl : public ObjectImpl, public List<AnalysisImpl>
{
    Q_OBJECT

public:
    AnalysisListImpl();
    ~AnalysisListImpl() override;

signals:
    void analysisAdded(int index);
    void analysisRemoved(int index);

protected:
    void elementAdded(int index) override { emit analysisAdded(index); }
    void elementRemoved(int index) override { emit analysisRemoved(index); }
};

} // namespace QGVImpl

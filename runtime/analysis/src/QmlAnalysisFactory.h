#pragma once

#include <memory>

namespace QGVImpl {
class AnalysisImpl;
} // namespace QGVImpl

class QmlAnalysis;

// The road from a core analysis to its one wrapper, by analysis type.
class QmlAnalysisFactory
{
public:
    QmlAnalysisFactory() = delete;
    // The registered wrapper, else a new one of the kind (owned by JavaScript); null for null or an unknown
    // kind.
    static QmlAnalysis *create(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl);
};

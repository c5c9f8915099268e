#pragma once

#include "ObjectImpl.h"

#include <QUrl>

#include <map>
#include <memory>

namespace QGVImpl {

class ErrorImpl;
class LayerImpl;
class ServiceFeatureTableImpl;

// Names the layer or table a set of export or generation parameters belongs to, by the kind of the
// parameters (type: 0 geodatabase, 1 vector tiles, 2 tile cache, -1 none) and the service URL. Feature
// layers and tables of a feature service share the service's key. A layer of another kind leaves the
// key empty with an error.
class OfflineMapParametersKeyImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OfflineMapParametersKeyImpl();
    ~OfflineMapParametersKeyImpl() override;

    static std::shared_ptr<OfflineMapParametersKeyImpl> forLayer(const std::shared_ptr<LayerImpl> &layer);
    static std::shared_ptr<OfflineMapParametersKeyImpl> forTable(
        const std::shared_ptr<ServiceFeatureTableImpl> &table);
    // The key of a service as a saved job names it; null for a type or URL that no layer gives.
    static std::shared_ptr<OfflineMapParametersKeyImpl> forService(int type, const QUrl &url);

    void setInitLayer(const std::shared_ptr<LayerImpl> &layer);
    void setInitTable(const std::shared_ptr<ServiceFeatureTableImpl> &table);
    QUrl serviceUrl() const { return m_serviceUrl; }
    int type() const { return m_type; }
    bool isEmpty() const { return m_type < 0; }
    std::shared_ptr<ErrorImpl> error() const { return m_error; }
    bool lessThan(const OfflineMapParametersKeyImpl &other) const;

private:
    void denote(int type, const QUrl &url, const QString &refusal);

    int m_type = -1;
    QUrl m_serviceUrl;
    std::shared_ptr<ErrorImpl> m_error;
};

// Orders map keys by what they denote.
struct OfflineMapParametersKeyOrder
{
    bool operator()(const std::shared_ptr<OfflineMapParametersKeyImpl> &a,
        const std::shared_ptr<OfflineMapParametersKeyImpl> &b) const
    {
        return a && b ? a->lessThan(*b) : a.get() < b.get();
    }
};

template<typename Parameters>
using OfflineParametersMap = std::map<std::shared_ptr<OfflineMapParametersKeyImpl>,
    std::shared_ptr<Parameters>, OfflineMapParametersKeyOrder>;

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::OfflineMapParametersKeyImpl>)

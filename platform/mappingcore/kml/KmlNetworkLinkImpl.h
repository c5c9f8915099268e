#pragma once

#include "KmlNodeImpl.h"

#include <QUrl>

namespace QGVImpl {

// A NetworkLink: the KML that its Link names, fetched by the dataset, becomes its children (replaced at
// every refresh). refreshInterval is in seconds, 0 when the link does not refresh on an interval.
class KmlNetworkLinkImpl : public KmlNodeImpl
{
    Q_OBJECT

public:
    KmlNetworkLinkImpl();
    ~KmlNetworkLinkImpl() override;

    QList<std::shared_ptr<KmlNodeImpl>> childNodes() const override { return m_children; }
    void setChildNodes(const QList<std::shared_ptr<KmlNodeImpl>> &children);
    std::shared_ptr<EnvelopeImpl> extent() const override;
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }
    bool isPartiallyVisible() const;
    Qelvo::TerrikRuntime::KmlListItemType listItemType() const { return m_listItemType; }
    void setListItemType(Qelvo::TerrikRuntime::KmlListItemType type) { m_listItemType = type; }

    // The Link's href resolved against the document that holds the link.
    QUrl url() const { return m_url; }
    bool canFlyToNode() const { return m_flyToView; }
    bool hasRefreshVisibility() const { return m_refreshVisibility; }
    double refreshInterval() const { return m_refreshInterval; }
    void setLink(const QUrl &url, double refreshInterval, bool flyToView, bool refreshVisibility)
    {
        m_url = url;
        m_refreshInterval = refreshInterval;
        m_flyToView = flyToView;
        m_refreshVisibility = refreshVisibility;
    }

private:
    QList<std::shared_ptr<KmlNodeImpl>> m_children;
    bool m_open = false;
    Qelvo::TerrikRuntime::KmlListItemType m_listItemType
        = Qelvo::TerrikRuntime::KmlListItemType::KmlListItemTypeCheck;
    QUrl m_url;
    double m_refreshInterval = 0.0;
    bool m_flyToView = false;
    bool m_refreshVisibility = false;
};

} // namespace QGVImpl

#pragma once

#include "KmlNodeImpl.h"

#include <QUrl>

namespace QGVImpl {

// A NetworkLink: the KML that its Link names, fetched by the dataset, becomes its children (replaced at
// every refresh), so it holds nodes as a container does. refreshInterval is in seconds, 0 when the link
// does not refresh on an interval.
class KmlNetworkLinkImpl : public KmlContainerImpl
{
    Q_OBJECT

public:
    KmlNetworkLinkImpl();
    ~KmlNetworkLinkImpl() override;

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
    QUrl m_url;
    double m_refreshInterval = 0.0;
    bool m_flyToView = false;
    bool m_refreshVisibility = false;
};

} // namespace QGVImpl

#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class ErrorImpl;
class KmlViewpointImpl;

// One node of a KML document's tree. The reader fills it (set* members below); the dataset changes its
// refresh status and icon. Extents are WGS 84; a container's is the union of its children's.
class KmlNodeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit KmlNodeImpl(Qelvo::TerrikRuntime::KmlNodeType type);
    ~KmlNodeImpl() override;

    Qelvo::TerrikRuntime::KmlNodeType kmlNodeType() const { return m_type; }
    // The nodes under this one (containers and network links); empty for the other kinds.
    virtual QList<std::shared_ptr<KmlNodeImpl>> childNodes() const { return {}; }

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString snippet() const { return m_snippet; }
    int snippetMaxLines() const { return m_snippetMaxLines; }
    // The document's HTML as written (the balloon style's text, else the description): never sanitised.
    QString balloonContent() const;
    QColor balloonBackgroundColor() const { return m_balloonBackgroundColor; }
    virtual std::shared_ptr<EnvelopeImpl> extent() const { return m_extent; }
    std::shared_ptr<KmlViewpointImpl> viewpoint() const { return m_viewpoint; }
    std::shared_ptr<KmlNodeImpl> parentNode() const { return m_parent.lock(); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    // The list icon: the IconStyle's image once it is read, else a small picture of the node's kind.
    QImage uxIcon() const;
    // 0 for a drawn icon, else the 1-based index of the icon's href among the document's distinct icons.
    int uxIconId() const { return m_uxIconId; }
    QColor uxIconColor() const { return m_uxIconColor; }
    QString iconHref() const { return m_iconHref; }
    // The fetched picture of the icon; emits iconUpdated.
    void setIconImage(const QImage &image);

    // How a placemark draws: its LineStyle, PolyStyle and IconStyle's scale and colour (KML's defaults
    // where the document sets none).
    struct DrawStyle
    {
        QColor lineColor = Qt::white;
        double lineWidth = 1.0;
        QColor polyColor = Qt::white;
        bool fill = true;
        bool outline = true;
        double iconScale = 1.0;
    };
    const DrawStyle &drawStyle() const { return m_drawStyle; }
    void setDrawStyle(const DrawStyle &style) { m_drawStyle = style; }

    // A ground or screen overlay's image, resolved against the document; empty for the other kinds.
    QString overlayImageHref() const { return m_overlayImageHref; }
    void setOverlayImageHref(const QString &href) { m_overlayImageHref = href; }
    QImage overlayImage() const { return m_overlayImage; }
    // The fetched image; emits overlayImageUpdated.
    void setOverlayImage(const QImage &image);

    Qelvo::TerrikRuntime::KmlRefreshStatus refreshStatus() const { return m_refreshStatus; }
    std::shared_ptr<ErrorImpl> refreshError() const { return m_refreshError; }
    // Emits refreshStatusChanged when the status or the error changes.
    void setRefreshStatus(
        Qelvo::TerrikRuntime::KmlRefreshStatus status, const std::shared_ptr<ErrorImpl> &error = nullptr);

    // TimeStamp (begin == end) or TimeSpan; invalid times where the document has none.
    QDateTime timeBegin() const { return m_timeBegin; }
    QDateTime timeEnd() const { return m_timeEnd; }

    // Filled by the reader.
    void setName(const QString &name) { m_name = name; }
    void setDescription(const QString &description) { m_description = description; }
    void setSnippet(const QString &snippet, int maxLines)
    {
        m_snippet = snippet;
        m_snippetMaxLines = maxLines;
    }
    void setBalloonStyle(const QString &text, const QColor &background)
    {
        m_balloonText = text;
        m_balloonBackgroundColor = background;
    }
    void setExtent(const std::shared_ptr<EnvelopeImpl> &extent) { m_extent = extent; }
    void setViewpoint(const std::shared_ptr<KmlViewpointImpl> &viewpoint) { m_viewpoint = viewpoint; }
    void setParentNode(const std::shared_ptr<KmlNodeImpl> &parent) { m_parent = parent; }
    void setVisibleInternal(bool visible) { m_visible = visible; }
    void setIcon(const QString &href, int id, const QColor &color);
    void setTime(const QDateTime &begin, const QDateTime &end)
    {
        m_timeBegin = begin;
        m_timeEnd = end;
    }

signals:
    void iconUpdated();
    void overlayImageUpdated();
    void refreshStatusChanged();
    void visibilityChanged();
    void highlightedChanged();

private:
    Qelvo::TerrikRuntime::KmlNodeType m_type;
    QString m_name;
    QString m_description;
    QString m_snippet;
    int m_snippetMaxLines = 2;
    QString m_balloonText;
    QColor m_balloonBackgroundColor = Qt::white;
    std::shared_ptr<EnvelopeImpl> m_extent;
    std::shared_ptr<KmlViewpointImpl> m_viewpoint;
    std::weak_ptr<KmlNodeImpl> m_parent;
    bool m_visible = true;
    bool m_highlighted = false;
    QString m_iconHref;
    QImage m_iconImage;
    int m_uxIconId = 0;
    QColor m_uxIconColor = Qt::white;
    DrawStyle m_drawStyle;
    QString m_overlayImageHref;
    QImage m_overlayImage;
    Qelvo::TerrikRuntime::KmlRefreshStatus m_refreshStatus
        = Qelvo::TerrikRuntime::KmlRefreshStatus::KmlRefreshStatusNone;
    std::shared_ptr<ErrorImpl> m_refreshError;
    QDateTime m_timeBegin;
    QDateTime m_timeEnd;
};

// Documents and folders: nodes that hold nodes.
class KmlContainerImpl : public KmlNodeImpl
{
    Q_OBJECT

public:
    explicit KmlContainerImpl(Qelvo::TerrikRuntime::KmlNodeType type);
    ~KmlContainerImpl() override;

    QList<std::shared_ptr<KmlNodeImpl>> childNodes() const override { return m_children; }
    void setChildNodes(const QList<std::shared_ptr<KmlNodeImpl>> &children) { m_children = children; }
    // The union of the children's, so that a network link's new children count at once.
    std::shared_ptr<EnvelopeImpl> extent() const override { return unionExtent(m_children); }
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }
    // Visible itself with some descendant that is not.
    bool isPartiallyVisible() const;
    Qelvo::TerrikRuntime::KmlListItemType listItemType() const { return m_listItemType; }
    void setListItemType(Qelvo::TerrikRuntime::KmlListItemType type) { m_listItemType = type; }

    // The union of the children's extents (null when none has one).
    static std::shared_ptr<EnvelopeImpl> unionExtent(const QList<std::shared_ptr<KmlNodeImpl>> &nodes);
    static bool hasInvisibleDescendant(const QList<std::shared_ptr<KmlNodeImpl>> &nodes);

private:
    QList<std::shared_ptr<KmlNodeImpl>> m_children;
    bool m_open = false;
    Qelvo::TerrikRuntime::KmlListItemType m_listItemType
        = Qelvo::TerrikRuntime::KmlListItemType::KmlListItemTypeCheck;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::KmlNodeImpl>)

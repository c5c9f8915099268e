/*
 * Wraps one core WMS sublayer for QML as layer content and supplies the functions behind the
 * layer's sublayer list. Each wrapper registers itself with its core object, so that wrap() can
 * find it again instead of making a second one. Reads fall back to false, null or an empty string
 * without a core object, and setters write and emit only on a real change.
 */
#include "QmlWmsSublayer.h"

#include "QmlJavaScriptOwned.h"
#include "QmlWmsLayerInfo.h"
#include "WmsLayerImpl.h"
#include "WmsLayerInfoImpl.h"

QmlWmsSublayer::QmlWmsSublayer(const std::shared_ptr<QGVImpl::WmsSublayerImpl> &impl, QObject *parent)
    : QmlLayerContent(parent)
    , m_impl(impl)
{
    // Registers this wrapper as the outer object that wrap() later looks up through liveOuter.
    if (m_impl)
        m_impl->setOuter(this);
    // Comes after m_impl is set, because the virtual accessors below return it.
    QmlLayerContent::connectSignals();
}

QmlWmsSublayer::~QmlWmsSublayer() = default;

QString QmlWmsSublayer::name() const
{
    return m_impl ? m_impl->name() : QString();
}

bool QmlWmsSublayer::visible() const
{
    // A missing core object counts as not visible.
    return m_impl && m_impl->isVisible();
}

void QmlWmsSublayer::setVisible(bool visible)
{
    // An equal value returns early, so no signal is sent and a two-way binding settles.
    if (!m_impl || m_impl->isVisible() == visible)
        return;
    m_impl->setVisible(visible);
    emit visibleChanged();
}

bool QmlWmsSublayer::canChangeVisibility() const
{
    return m_impl && m_impl->canChangeVisibility();
}

bool QmlWmsSublayer::showInLegend() const
{
    return m_impl && m_impl->showInLegend();
}

void QmlWmsSublayer::setShowInLegend(bool showInLegend)
{
    if (!m_impl || m_impl->showInLegend() == showInLegend)
        return;
    m_impl->setShowInLegend(showInLegend);
    emit showInLegendChanged();
}

bool QmlWmsSublayer::autoFetchLegendInfos() const
{
    return m_impl && m_impl->autoFetchLegendInfos();
}

QmlLegendInfoListModel *QmlWmsSublayer::legendInfos()
{
    return legendInfosModel();
}

void QmlWmsSublayer::setAutoFetchLegendInfos(bool autoFetch)
{
    if (!m_impl || m_impl->autoFetchLegendInfos() == autoFetch)
        return;
    m_impl->setAutoFetchLegendInfos(autoFetch);
    emit autoFetchLegendInfosChanged();
}

QQmlListProperty<QmlLayerContent> QmlWmsSublayer::subLayerContents()
{
    return subLayerContentsList();
}

bool QmlWmsSublayer::isVisibleAtScale(double scale) const
{
    return m_impl && m_impl->isVisibleAtScale(scale);
}

const QGVImpl::LayerContentImpl *QmlWmsSublayer::rtLayerContentImpl() const
{
    return m_impl.get();
}

QGVImpl::LayerContentImpl *QmlWmsSublayer::rtLayerContentImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::LayerContentImpl> QmlWmsSublayer::rtLayerContentImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::LayerContentImpl> QmlWmsSublayer::rtLayerContentImplSP() const
{
    return m_impl;
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlWmsSublayer::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlWmsSublayer::currentStyle() const
{
    return m_impl ? m_impl->currentStyle() : QString();
}

void QmlWmsSublayer::setCurrentStyle(const QString &style)
{
    // The style is compared as a string and passed on as given; no check against a list of styles
    // is made here.
    if (!m_impl || m_impl->currentStyle() == style)
        return;
    m_impl->setCurrentStyle(style);
    emit currentStyleChanged();
}

QmlWmsLayerInfo *QmlWmsSublayer::sublayerInfo() const
{
    const auto info = m_impl ? m_impl->sublayerInfo() : nullptr;
    // Each read makes a new parentless wrapper and gives it to JavaScript, so callers should not
    // compare results by identity.
    return info ? javaScriptOwned(new QmlWmsLayerInfo(info, nullptr)) : nullptr;
}

int QmlWmsSublayer::listCount(QQmlListProperty<QmlWmsSublayer> *list)
{
    // The data pointer is untyped, so a list property using this function must point at exactly
    // this list type.
    return static_cast<QList<std::shared_ptr<QGVImpl::WmsSublayerImpl>> *>(list->data)->size();
}

QmlWmsSublayer *QmlWmsSublayer::listAt(QQmlListProperty<QmlWmsSublayer> *list, int index)
{
    const auto *sublayers = static_cast<QList<std::shared_ptr<QGVImpl::WmsSublayerImpl>> *>(list->data);
    // With three sublayers, indexes 0 to 2 are valid; -1 and 3 give null.
    if (index < 0 || index >= sublayers->size())
        return nullptr;
    return wrap(sublayers->at(index));
}

// Reading the same index twice gives the same wrapper while it is alive, so handlers connected to
// it see changes made through either read. Once it is gone, a new one is made and left to
// JavaScript to delete.
QmlWmsSublayer *QmlWmsSublayer::wrap(const std::shared_ptr<QGVImpl::WmsSublayerImpl> &impl)
{
    if (!impl)
        return nullptr;
    if (auto *existing = qobject_cast<QmlWmsSublayer *>(QmlObject::liveOuter(impl)))
        return existing;
    return javaScriptOwned(new QmlWmsSublayer(impl, nullptr));
}

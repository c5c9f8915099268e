/*
 * Feeds a runtime tiled layer with tiles that a script names. Tile info, extent and callback are
 * set before loading, and refuseWhenLoaded() turns later attempts away. From then on the runtime
 * layer raises tileRequest for a tile, the callback turns its key into a file name, and the file's
 * bytes, a no-data mark or an error go back to the runtime layer. The tile info and extent objects
 * stay watched after they are set, so a later edit to them is applied again.
 */
#include "QmlImageTiledLayer.h"

#include "EnvelopeImpl.h"
#include "ImageTiledLayerImpl.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlTileInfo.h"
#include "TerrikRuntimeLogging.h"
#include "TileInfoImpl.h"
#include "TileKeyImpl.h"

#include <QFile>
#include <QUrl>

QmlImageTiledLayer::QmlImageTiledLayer(QObject *parent)
    : QmlImageTiledLayer(std::make_shared<QGVImpl::ImageTiledLayerImpl>(), parent)
{ }

QmlImageTiledLayer::QmlImageTiledLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlImageAdjustmentLayer(impl, parent)
{ }

QmlImageTiledLayer::~QmlImageTiledLayer() = default;

QGVImpl::ImageTiledLayerImpl *QmlImageTiledLayer::rtImageTiledLayerImpl()
{
    return static_cast<QGVImpl::ImageTiledLayerImpl *>(rtLayerImpl());
}

const QGVImpl::ImageTiledLayerImpl *QmlImageTiledLayer::rtImageTiledLayerImpl() const
{
    return static_cast<const QGVImpl::ImageTiledLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::ImageTiledLayerImpl> QmlImageTiledLayer::rtImageTiledLayerImplSP()
{
    return std::static_pointer_cast<QGVImpl::ImageTiledLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::ImageTiledLayerImpl> QmlImageTiledLayer::rtImageTiledLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::ImageTiledLayerImpl>(rtLayerImplSP());
}

QmlEnvelope *QmlImageTiledLayer::fullExtent() const
{
    // Qualified on purpose: a plain fullExtent() would call this override again without end.
    return QmlLayer::fullExtent();
}

void QmlImageTiledLayer::emitLoadablePropertiesChanged()
{
    QmlLayer::emitLoadablePropertiesChanged();
    emit tileInfoChanged();
}

QmlTileInfo *QmlImageTiledLayer::tileInfo() const
{
    const auto *impl = rtImageTiledLayerImpl();
    if (!impl || !impl->tileInfo())
        return nullptr;
    // Built without a parent, so its lifetime rests on javaScriptOwned(). Editing it does not
    // signal tileInfoChanged here, because setTileInfo() watches the object it was given, not this
    // wrapper.
    return javaScriptOwned(new QmlTileInfo(impl->tileInfo(), nullptr));
}

void QmlImageTiledLayer::setTileInfo(QmlTileInfo *tileInfo)
{
    // Without this, an edit to the previous tile info would put it back in place of the new one.
    // Null ends the watching and leaves the runtime layer's tile info as it is.
    for (const auto &connection : qAsConst(m_tileInfoConnections))
        disconnect(connection);
    m_tileInfoConnections.clear();
    if (tileInfo) {
        // The raw pointer is used only while tileInfo is sending a signal, and Qt drops the
        // connection when either end is destroyed.
        const auto reapply = [this, tileInfo] { setTileInfoInternal(tileInfo); };
        // One connection per signal, so changing width and then height applies the tile info
        // twice.
        for (auto signal :
            { &QmlTileInfo::dpiChanged, &QmlTileInfo::tileHeightChanged, &QmlTileInfo::tileWidthChanged,
                &QmlTileInfo::formatChanged, &QmlTileInfo::levelsOfDetailChanged,
                &QmlTileInfo::spatialReferenceChanged, &QmlTileInfo::originChanged })
            m_tileInfoConnections.append(connect(tileInfo, signal, this, reapply));
    }
    setTileInfoInternal(tileInfo);
}

void QmlImageTiledLayer::setTileInfoInternal(QmlTileInfo *tileInfo)
{
    if (!tileInfo)
        return;
    // Checked here rather than in setTileInfo(), so that an edit to a watched tile info after
    // loading is refused as well.
    if (refuseWhenLoaded("void QmlImageTiledLayer::setTileInfoInternal(QmlTileInfo*)",
            QStringLiteral("Cannot set tile info on an image tiled layer after it's loaded")))
        return;
    if (auto *impl = rtImageTiledLayerImpl())
        impl->setTileInfo(tileInfo->rtTileInfoImplSP());
    emit tileInfoChanged();
}

void QmlImageTiledLayer::setFullExtent(QmlEnvelope *envelope)
{
    if (!envelope)
        return;
    if (refuseWhenLoaded("virtual void QmlImageTiledLayer::setFullExtent(QmlEnvelope*)",
            QStringLiteral("Cannot set fullExtent on image tiled layer after it's loaded")))
        return;
    // An edit to the envelope calls this method again through the lambda. Dropping the old
    // connection first keeps it at one, however many edits follow, and stops a replaced envelope
    // from overwriting the new one.
    disconnect(m_fullExtentConnection);
    m_fullExtentConnection
        = connect(envelope, &QmlObject::objectChanged, this, [this, envelope] { setFullExtent(envelope); });
    if (auto *impl = rtImageTiledLayerImpl())
        impl->setFullExtent(envelope->rtEnvelopeImplSP());
    emit QmlImageTiledLayer::fullExtentChanged();
}

QmlEnums::NoDataTileBehavior QmlImageTiledLayer::noDataTileBehavior() const
{
    const auto *impl = rtImageTiledLayerImpl();
    // Cast by number, here and in the setter, so both enums must keep the same values.
    return impl ? static_cast<QmlEnums::NoDataTileBehavior>(impl->noDataTileBehavior())
                : QmlEnums::NoDataTileBehavior::NoDataTileBehaviorUnknown;
}

void QmlImageTiledLayer::setNoDataTileBehavior(QmlEnums::NoDataTileBehavior behavior)
{
    auto *impl = rtImageTiledLayerImpl();
    if (!impl || noDataTileBehavior() == behavior)
        return;
    impl->setNoDataTileBehavior(static_cast<Qelvo::TerrikRuntime::NoDataTileBehavior>(behavior));
    emit noDataTileBehaviorChanged();
}

void QmlImageTiledLayer::setAttribution(const QString &attribution)
{
    auto *impl = rtImageTiledLayerImpl();
    if (!impl || impl->attribution() == attribution)
        return;
    impl->setAttribution(attribution);
    // An inherited signal; the attribution property of this class names no notify signal of its
    // own.
    emit attributionChanged();
}

void QmlImageTiledLayer::setTileCallback(const QJSValue &callback)
{
    if (refuseWhenLoaded("void QmlImageTiledLayer::setTileCallback(const QJSValue&)",
            QStringLiteral("Cannot set a tile callback on a service image tiled layer after it's loaded")))
        return;
    m_tileCallback = callback;
    // Otherwise a second callback would leave two connections, and one request would be answered
    // twice. A value that is not callable, such as undefined, is stored but connects nothing.
    disconnect(m_tileRequestConnection);
    // A callable value always belongs to an engine: only an engine makes functions.
    if (m_tileCallback.isCallable()) {
        if (auto *impl = rtImageTiledLayerImpl())
            m_tileRequestConnection = connect(
                impl, &QGVImpl::ImageTiledLayerImpl::tileRequest, this, &QmlImageTiledLayer::onTileRequest);
    }
    emit tileCallbackChanged();
}

void QmlImageTiledLayer::onTileRequest(const std::shared_ptr<QGVImpl::TileKeyImpl> &key)
{
    auto *impl = rtImageTiledLayerImpl();
    if (!key || !impl)
        return;
    // The callback of the moment: a copy, so that the callback may replace itself.
    QJSValue callback = m_tileCallback;
    // The order is fixed: level 3, row 2, column 5 calls callback(3, 2, 5). If the callback
    // throws, the thrown value is returned, and an Error object is not a string.
    const QJSValue result = callback.call({ key->level(), key->row(), key->column() });
    if (!result.isString())
        return;
    const QString text = result.toString();
    // Accepts the path /tiles/3/2/5.png as well as its file URL. A web address has no local file,
    // so the name is empty and the tile ends as no-data.
    QFile file(QUrl::fromUserInput(text).toLocalFile());
    if (!file.exists()) {
        impl->setNoDataTile(key);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        impl->setTileError(key, QStringLiteral("Failed to open: %1").arg(text));
        return;
    }
    // Reads the whole file at once in this slot; the destructor of file closes it.
    impl->setTileData(key, file.readAll());
}

QQmlListProperty<QObject> QmlImageTiledLayer::objects()
{
    // Only appending is special to this class; count, access and clearing are QmlObject's.
    return QQmlListProperty<QObject>(this, nullptr, &QmlImageTiledLayer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlImageTiledLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *layer = qobject_cast<QmlImageTiledLayer *>(list->object);
    if (!layer || !object)
        return;
    // The setters are virtual, so a derived layer's override is used. With two tile infos as
    // children, the later one wins.
    if (auto *tileInfo = qobject_cast<QmlTileInfo *>(object))
        layer->setTileInfo(tileInfo);
    else if (auto *envelope = qobject_cast<QmlEnvelope *>(object))
        layer->setFullExtent(envelope);
    // The object joins the list in any case, so tile info and envelope are also found among the
    // children.
    QmlObject::objectAppend(list, object);
}

/*
 * Defines symbols that hold an ordered list of other symbols and draw them one over another,
 * together with the list and the cached pictures of its rows. Drawing, natural size and JSON of
 * the layers are handled once in LayeredSymbolImpl; the concrete kinds add their type name and own
 * members. Each level of readMembers calls its base first and takes what it knows out of the same
 * JSON object. Pictures are made asynchronously: the first request starts a swatch and returns an
 * empty URL, and a callback later makes the list signal the rows concerned.
 */
#include "CompositeSymbolImpl.h"

#include "JsonMembers.h"
#include "TaskWatcherImpl.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include <cmath>
#include <limits>

namespace QGVImpl {

namespace {

const QString CompositeSymbolsKey = QStringLiteral("symbols");
const QString MultilayerLayersKey = QStringLiteral("symbolLayers");
// Stands for a number that was not given. NaN compares unequal even to itself, so test for it with
// std::isnan, not with ==.
constexpr float LayeredNaN = std::numeric_limits<float>::quiet_NaN();

// The constant exists so that its initialiser runs at static initialisation and registers a
// factory per kind. Each name must stay equal to the string its class returns from typeName().
const bool layeredKindsRegistered = [] {
    SymbolImpl::registerKind(
        QStringLiteral("compositeSymbol"), [] { return std::make_shared<CompositeSymbolImpl>(); });
    SymbolImpl::registerKind(QStringLiteral("multilayerPointSymbol"),
        [] { return std::make_shared<MultilayerPointSymbolImpl>(); });
    SymbolImpl::registerKind(QStringLiteral("multilayerPolylineSymbol"),
        [] { return std::make_shared<MultilayerPolylineSymbolImpl>(); });
    SymbolImpl::registerKind(QStringLiteral("multilayerPolygonSymbol"),
        [] { return std::make_shared<MultilayerPolygonSymbolImpl>(); });
    return true;
}();

} // namespace

// Entries are keyed by raw address, and the weak pointer in each tells whether the address still
// belongs to the same symbol. The lambda captures this, so the context must not outlive these
// pictures; symbolUrl() passes the list that owns them.
QUrl SymbolPictures::url(
    const std::shared_ptr<SymbolImpl> &symbol, QObject *context, const std::function<void()> &made)
{
    if (!symbol)
        return QUrl();
    Entry &entry = m_entries[symbol.get()];
    // Another symbol at the address of one that is gone starts afresh.
    if (entry.symbol.lock() != symbol)
        entry = Entry { symbol, QUrl(), false };
    // An entry that was asked for but has no URL is either still being drawn or has failed. Both
    // return empty here, so repeated calls from a view do not start further swatches.
    if (!entry.url.isEmpty() || entry.asked)
        return entry.url;
    entry.asked = true;
    const auto watcher = symbol->createSwatch(QColor());
    if (!watcher || !watcher->isValid())
        return QUrl();
    // The symbol may finish swatches that others asked for, so the handler compares this id and
    // ignores the rest.
    const QUuid taskId = watcher->taskId();
    const std::weak_ptr<SymbolImpl> weak = symbol;
    // The handler has to disconnect itself, but its connection is known only after connect()
    // returns. The shared holder is captured first and filled by the assignment.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(symbol.get(), &SymbolImpl::createSwatchCompleted, context,
        [this, weak, taskId, connection, made](const QUuid &id, const QImage &image) {
            if (id != taskId)
                return;
            QObject::disconnect(*connection);
            const auto symbol = weak.lock();
            // The lookup precedes the null test, which works because url() makes no entry for a
            // null symbol, so an expired one finds nothing. The entry is looked up anew because a
            // reference into the hash need not survive later insertions.
            auto found = m_entries.find(symbol.get());
            if (!symbol || image.isNull() || found == m_entries.end() || found->symbol.lock() != symbol)
                return;
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            found->url = QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
            // Runs after the URL is stored, so a listener that asks again at once gets the
            // picture.
            made();
        });
    return QUrl();
}

SymbolListImpl::SymbolListImpl() = default;
SymbolListImpl::~SymbolListImpl() = default;

QUrl SymbolListImpl::symbolUrl(int index)
{
    const Element symbol = at(index);
    const SymbolImpl *raw = symbol.get();
    // The pointer is only compared, never dereferenced, so the callback does not keep the symbol
    // alive. Rows are searched when the picture is ready, since the list may have changed
    // meanwhile; with rows A, B, A a picture of A signals rows 0 and 2.
    return m_pictures.url(symbol, this, [this, raw] {
        const QList<Element> rows = elements();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.at(row).get() == raw)
                emit symbolUrlChanged(row);
        }
    });
}

// The list is created with the symbol, and readLayers() refills it instead of replacing it, so
// pointers handed out earlier keep showing the current layers.
LayeredSymbolImpl::LayeredSymbolImpl()
    : m_layers(std::make_shared<SymbolListImpl>())
{ }

LayeredSymbolImpl::~LayeredSymbolImpl() = default;

void LayeredSymbolImpl::drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const
{
    for (const auto &layer : m_layers->elements()) {
        if (layer)
            layer->drawParts(painter, parts);
    }
}

// Width and height grow separately: layers of 10 x 30 and 20 x 5 give 20 x 30. With no layers, or
// a result without area, the base class's size is used.
QSizeF LayeredSymbolImpl::naturalSwatchSize() const
{
    QSizeF size;
    for (const auto &layer : m_layers->elements()) {
        if (layer)
            size = size.expandedTo(layer->naturalSwatchSize());
    }
    return size.isEmpty() ? SymbolImpl::naturalSwatchSize() : size;
}

void LayeredSymbolImpl::drawSwatch(
    QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const
{
    for (const auto &layer : m_layers->elements()) {
        if (!layer)
            continue;
        // Whatever pen, brush or transform a layer sets is undone, so the next layer starts from
        // the caller's painter state.
        painter.save();
        layer->drawSwatch(painter, rect, geometry);
        painter.restore();
    }
}

// Replaces the present layers. A value that is not an array reads as an empty one and leaves the
// list empty. Entries that are not objects, or that fromJson() makes no symbol of, are dropped
// while the others keep their order.
void LayeredSymbolImpl::readLayers(const QJsonValue &value)
{
    m_layers->clear();
    for (const QJsonValue &entry : value.toArray()) {
        if (!entry.isObject())
            continue;
        if (auto layer = SymbolImpl::fromJson(
                QString::fromUtf8(QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact))))
            m_layers->append(layer);
    }
}

QJsonArray LayeredSymbolImpl::writeLayers() const
{
    QJsonArray layers;
    for (const auto &layer : m_layers->elements()) {
        if (layer)
            layers.append(layer->toJsonObject());
    }
    return layers;
}

CompositeSymbolImpl::CompositeSymbolImpl() = default;
CompositeSymbolImpl::~CompositeSymbolImpl() = default;

QString CompositeSymbolImpl::typeName() const
{
    return QStringLiteral("compositeSymbol");
}

void CompositeSymbolImpl::readMembers(QJsonObject &json)
{
    // take() also removes the key, so the layers do not remain among the members left over in
    // json.
    readLayers(json.take(CompositeSymbolsKey));
}

void CompositeSymbolImpl::writeMembers(QJsonObject &json) const
{
    json.insert(CompositeSymbolsKey, writeLayers());
}

MultilayerSymbolImpl::MultilayerSymbolImpl() = default;
MultilayerSymbolImpl::~MultilayerSymbolImpl() = default;

void MultilayerSymbolImpl::readMembers(QJsonObject &json)
{
    // The fallback is an invalid colour, not the present one, so reading JSON without a colour
    // clears an earlier value.
    m_color = JsonMembers::takeColor(json, QStringLiteral("color"), QColor());
    readLayers(json.take(MultilayerLayersKey));
}

void MultilayerSymbolImpl::writeMembers(QJsonObject &json) const
{
    JsonMembers::putColor(json, QStringLiteral("color"), m_color);
    json.insert(MultilayerLayersKey, writeLayers());
}

// Size and angle start as NaN, the same state as after reading JSON that lacks them.
MultilayerPointSymbolImpl::MultilayerPointSymbolImpl()
    : m_size(LayeredNaN)
    , m_angle(LayeredNaN)
{ }

MultilayerPointSymbolImpl::~MultilayerPointSymbolImpl() = default;

QString MultilayerPointSymbolImpl::typeName() const
{
    return QStringLiteral("multilayerPointSymbol");
}

void MultilayerPointSymbolImpl::readMembers(QJsonObject &json)
{
    MultilayerSymbolImpl::readMembers(json);
    m_size = JsonMembers::takeNumber(json, QStringLiteral("size"), LayeredNaN);
    m_angle = JsonMembers::takeNumber(json, QStringLiteral("angle"), LayeredNaN);
    // Unlike the two numbers above, the fallback here is the present alignment, not a fixed value.
    m_angleAlignment = JsonMembers::takeEnum(json, QStringLiteral("angleAlignment"), m_angleAlignment, 2);
}

void MultilayerPointSymbolImpl::writeMembers(QJsonObject &json) const
{
    MultilayerSymbolImpl::writeMembers(json);
    JsonMembers::putNumber(json, QStringLiteral("size"), m_size);
    JsonMembers::putNumber(json, QStringLiteral("angle"), m_angle);
    JsonMembers::putEnum(json, QStringLiteral("angleAlignment"), m_angleAlignment);
}

MultilayerPolylineSymbolImpl::MultilayerPolylineSymbolImpl()
    : m_width(LayeredNaN)
{ }

MultilayerPolylineSymbolImpl::~MultilayerPolylineSymbolImpl() = default;

QString MultilayerPolylineSymbolImpl::typeName() const
{
    return QStringLiteral("multilayerPolylineSymbol");
}

void MultilayerPolylineSymbolImpl::readMembers(QJsonObject &json)
{
    MultilayerSymbolImpl::readMembers(json);
    m_width = JsonMembers::takeNumber(json, QStringLiteral("width"), LayeredNaN);
}

void MultilayerPolylineSymbolImpl::writeMembers(QJsonObject &json) const
{
    MultilayerSymbolImpl::writeMembers(json);
    JsonMembers::putNumber(json, QStringLiteral("width"), m_width);
}

MultilayerPolygonSymbolImpl::MultilayerPolygonSymbolImpl() = default;
MultilayerPolygonSymbolImpl::~MultilayerPolygonSymbolImpl() = default;

// This kind adds no members, so the inherited readMembers() and writeMembers() handle its whole
// JSON.
QString MultilayerPolygonSymbolImpl::typeName() const
{
    return QStringLiteral("multilayerPolygonSymbol");
}

} // namespace QGVImpl

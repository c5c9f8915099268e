#include "SymbolImpl.h"

#include "TaskWatcherImpl.h"
#include "TestHooks.h"

#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <cmath>

namespace QGVImpl {

namespace {

const QString TypeKey = QStringLiteral("type");

QMutex &kindsMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, SymbolImpl::Maker> &kinds()
{
    static QHash<QString, SymbolImpl::Maker> makers;
    return makers;
}

} // namespace

SymbolImpl::SymbolImpl() = default;

SymbolImpl::~SymbolImpl() = default;

void SymbolImpl::registerKind(const QString &typeName, const Maker &maker)
{
    QMutexLocker lock(&kindsMutex());
    kinds().insert(typeName, maker);
}

std::shared_ptr<SymbolImpl> SymbolImpl::fromJson(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return nullptr;
    // Kept as it reads once written: Qt holds integers beyond 2^53 exactly but writes them as doubles,
    // and a symbol must equal what its own JSON reads back as.
    QJsonObject object
        = QJsonDocument::fromJson(QJsonDocument(document.object()).toJson(QJsonDocument::Compact)).object();
    Maker maker;
    {
        QMutexLocker lock(&kindsMutex());
        maker = kinds().value(object.value(TypeKey).toString());
    }
    if (!maker)
        return std::make_shared<UnsupportedSymbolImpl>(object);
    std::shared_ptr<SymbolImpl> symbol = maker();
    object.remove(TypeKey);
    symbol->readMembers(object);
    symbol->m_unknownJson = object;
    return symbol;
}

QJsonObject SymbolImpl::toJsonObject() const
{
    QJsonObject json = m_unknownJson;
    writeMembers(json);
    const QString type = typeName();
    if (!type.isEmpty())
        json.insert(TypeKey, type);
    return json;
}

QString SymbolImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

bool SymbolImpl::operator==(const std::shared_ptr<SymbolImpl> &other) const
{
    // As maps: QJsonObject keeps keys holding a NUL character in an order of its own, so two objects
    // of the same members may compare unequal.
    return other && other->symbolType() == symbolType()
        && other->toJsonObject().toVariantMap() == toJsonObject().toVariantMap();
}

std::shared_ptr<SymbolImpl> SymbolImpl::clone() const
{
    return fromJson(toJson());
}

namespace {

QString colorText(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("invalid");
}

} // namespace

QSizeF SymbolImpl::naturalSwatchSize() const
{
    return QSizeF(16, 16);
}

void SymbolImpl::drawSwatch(QPainter &, const QRectF &, const std::shared_ptr<GeometryImpl> &) const { }

std::shared_ptr<TaskWatcherImpl> SymbolImpl::createSwatch(const QColor &background)
{
    return startSwatch(
        QStringLiteral("createSwatch(%1)").arg(colorText(background)), nullptr, QSizeF(), -1.0f, background);
}

std::shared_ptr<TaskWatcherImpl> SymbolImpl::createSwatch(float screenScale, const QColor &background)
{
    return startSwatch(QStringLiteral("createSwatch(%1,%2)").arg(screenScale).arg(colorText(background)),
        nullptr, QSizeF(), screenScale, background);
}

std::shared_ptr<TaskWatcherImpl> SymbolImpl::createSwatch(
    float width, float height, float screenScale, const QColor &background)
{
    return startSwatch(QStringLiteral("createSwatch(%1,%2,%3,%4)")
                           .arg(width)
                           .arg(height)
                           .arg(screenScale)
                           .arg(colorText(background)),
        nullptr, QSizeF(width, height), screenScale, background);
}

std::shared_ptr<TaskWatcherImpl> SymbolImpl::createSwatch(
    const std::shared_ptr<GeometryImpl> &geometry, float width, float height, const QColor &background)
{
    return startSwatch(
        QStringLiteral("createSwatch(geometry,%1,%2,%3)").arg(width).arg(height).arg(colorText(background)),
        geometry, QSizeF(width, height), -1.0f, background);
}

std::shared_ptr<TaskWatcherImpl> SymbolImpl::createSwatch(const std::shared_ptr<GeometryImpl> &geometry,
    float width, float height, float screenScale, const QColor &background)
{
    return startSwatch(QStringLiteral("createSwatch(geometry,%1,%2,%3,%4)")
                           .arg(width)
                           .arg(height)
                           .arg(screenScale)
                           .arg(colorText(background)),
        geometry, QSizeF(width, height), screenScale, background);
}

std::shared_ptr<TaskWatcherImpl> SymbolImpl::startSwatch(const QString &call,
    const std::shared_ptr<GeometryImpl> &geometry, QSizeF size, float screenScale, const QColor &background)
{
    TestHooks::noteSwatchCall(call);
    // Scales that are not a positive number draw at 1.
    const qreal scale = (std::isfinite(screenScale) && screenScale > 0) ? screenScale : 1.0;
    if (!size.isValid() || size.isEmpty())
        size = naturalSwatchSize();
    // Sides beyond any sensible swatch are cut, so a huge symbol cannot exhaust memory.
    const auto side = [scale](qreal length) { return qBound(1, qRound(qMin(length * scale, 4096.0)), 4096); };
    const QSize pixels(side(size.width()), side(size.height()));

    // Drawn now, so the picture shows the symbol as it was asked for.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(background.isValid() ? background : QColor(Qt::transparent));
    image.setDevicePixelRatio(scale);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawSwatch(painter, QRectF(QPointF(0, 0), QSizeF(pixels) / scale), geometry);
    }
    return TaskWatcherImpl::start(
        this, [this, image](const QUuid &taskId) { emit createSwatchCompleted(taskId, image); });
}

UnsupportedSymbolImpl::UnsupportedSymbolImpl() = default;

UnsupportedSymbolImpl::UnsupportedSymbolImpl(const QJsonObject &json)
    : m_json(json)
{ }

UnsupportedSymbolImpl::~UnsupportedSymbolImpl() = default;

QString UnsupportedSymbolImpl::typeName() const
{
    // The kept object carries its own type member, if it had one.
    return QString();
}

void UnsupportedSymbolImpl::readMembers(QJsonObject &json)
{
    m_json = json;
    json = QJsonObject();
}

void UnsupportedSymbolImpl::writeMembers(QJsonObject &json) const
{
    for (auto it = m_json.begin(); it != m_json.end(); ++it)
        json.insert(it.key(), it.value());
}

} // namespace QGVImpl

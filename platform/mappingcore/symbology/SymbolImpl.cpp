/*
 * Builds symbols from JSON through a table of makers and renders them into swatch images. fromJson
 * looks up the maker registered for the type name, so a kind must be registered before its JSON is
 * read, or the object ends up in an UnsupportedSymbolImpl. The createSwatch overloads all lead to
 * startSwatch, which settles scale and pixel size, paints through the virtual drawSwatch and lets
 * a task deliver the finished image. The maker table is shared by the whole process and guarded by
 * one mutex.
 */
#include "SymbolImpl.h"

#include "TaskWatcherImpl.h"
#include "TestHooks.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <cmath>

namespace QGVImpl {

namespace {

QMutex &kindsMutex()
{
    // Created on first use, so kinds can register from static initialisers in other source files
    // whatever order those run in.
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
    // A second registration under the same name replaces the first.
    kinds().insert(typeName, maker);
}

std::shared_ptr<SymbolImpl> SymbolImpl::fromJson(const QString &json)
{
    return read<SymbolImpl>(
        json,
        [](const QString &typeName) -> std::shared_ptr<SymbolImpl> {
            Maker maker;
            {
                // The maker is copied under the lock and called after it is released, so a maker
                // that itself uses the table does not deadlock on this non-recursive mutex. An
                // unregistered name gives an empty maker and so null.
                QMutexLocker lock(&kindsMutex());
                maker = kinds().value(typeName);
            }
            return maker ? maker() : nullptr;
        },
        [](const QJsonObject &object) { return std::make_shared<UnsupportedSymbolImpl>(object); });
}

bool SymbolImpl::operator==(const std::shared_ptr<SymbolImpl> &other) const
{
    return other && other->symbolType() == symbolType() && sameJson(*other);
}

std::shared_ptr<SymbolImpl> SymbolImpl::clone() const
{
    // Copies by writing and re-reading JSON, so the copy holds just what the JSON form carries.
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

void SymbolImpl::drawParts(QPainter &, const SwatchPainting::FittedGeometry &) const { }

std::shared_ptr<TaskWatcherImpl> SymbolImpl::createSwatch(const QColor &background)
{
    // The invalid QSizeF asks startSwatch for the natural size, and -1 as scale falls back to 1.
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
    // Also taken when just one side is zero or negative; the other side is then dropped too.
    if (!size.isValid() || size.isEmpty())
        size = naturalSwatchSize();
    // Sides beyond any sensible swatch are cut, so a huge symbol cannot exhaust memory.
    const auto side = [scale](qreal length) { return qBound(1, qRound(qMin(length * scale, 4096.0)), 4096); };
    // A 100.4 wide swatch at scale 2 gives 200.8, so 201 pixels; qBound keeps a tiny side at 1
    // pixel at least, since a QImage with a zero side is null.
    const QSize pixels(side(size.width()), side(size.height()));

    // Drawn now, so the picture shows the symbol as it was asked for.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(background.isValid() ? background : QColor(Qt::transparent));
    image.setDevicePixelRatio(scale);
    {
        // The block ends the painter before the image is copied into the task.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Takes the rect from the rounded pixels, not the requested size, so it covers the image
        // exactly: 201 pixels at scale 2 make it 100.5 wide.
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
    m_json = keepWhole(json);
}

void UnsupportedSymbolImpl::writeMembers(QJsonObject &json) const
{
    writeKept(json, m_json);
}

} // namespace QGVImpl

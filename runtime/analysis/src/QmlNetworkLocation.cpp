/*
 * Wraps two core objects for QML: a position on a network source object, and a network location
 * that can hold such a position. Both constructors replace a null implementation with a new one,
 * so the methods use it unchecked. The 64-bit object id is the delicate part, as JavaScript
 * numbers are doubles: it is offered as exact text and as a number, and both setters end in
 * setSourceObjectId().
 */
#include "QmlNetworkLocation.h"

#include "NetworkLocationImpl.h"
#include "QmlGeocodingSupport.h"
#include "QmlJavaScriptOwned.h"

#include <cmath>

QmlSourceObjectPosition::QmlSourceObjectPosition(QObject *parent)
    : QmlSourceObjectPosition(std::make_shared<QGVImpl::SourceObjectPositionImpl>(), parent)
{ }

QmlSourceObjectPosition::QmlSourceObjectPosition(
    const std::shared_ptr<QGVImpl::SourceObjectPositionImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::SourceObjectPositionImpl>())
{
    // The two forms of the id always change together.
    connect(this, &QmlSourceObjectPosition::sourceObjectIdChanged, this,
        &QmlSourceObjectPosition::sourceObjectIdAsIntChanged);
}

QmlSourceObjectPosition::~QmlSourceObjectPosition() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSourceObjectPosition::rtObjectImplSP() const
{
    return m_impl;
}

int QmlSourceObjectPosition::sourceIndex() const
{
    return m_impl->sourceIndex();
}

void QmlSourceObjectPosition::setSourceIndex(int value)
{
    if (m_impl->sourceIndex() == value)
        return;
    m_impl->setSourceIndex(value);
    emit sourceIndexChanged();
}

double QmlSourceObjectPosition::position() const
{
    return m_impl->position();
}

void QmlSourceObjectPosition::setPosition(double value)
{
    // Nothing is written or signalled when the helper finds no difference between the two doubles.
    if (!QmlGeocodingSupport::differs(m_impl->position(), value))
        return;
    m_impl->setPosition(value);
    emit positionChanged();
}

QString QmlSourceObjectPosition::sourceObjectId() const
{
    // Text keeps all digits of the id, which a double cannot do beyond 2^53.
    return QString::number(m_impl->sourceObjectId());
}

void QmlSourceObjectPosition::setSourceObjectId(const QString &value)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok, 10);
    // Text that is not a whole base 10 number in the 64-bit range, such as "12a", sets the id to 0
    // instead of keeping the old one. The signal follows even if the id is unchanged.
    m_impl->setSourceObjectId(ok ? id : 0);
    emit sourceObjectIdChanged();
}

// Not const, because reading an id that a double cannot hold sets an error. For 9007199254740993
// the nearest double is 9007199254740992; cast back it differs, so the error names both numbers
// and the rounded one is returned.
double QmlSourceObjectPosition::sourceObjectIdAsInt()
{
    const qint64 id = m_impl->sourceObjectId();
    const double number = static_cast<double>(id);
    // 2^63 itself does not fit: compare without casting a double that is out of range.
    const bool exact = number < 9223372036854775808.0 && static_cast<qint64>(number) == id;
    if (!exact) {
        setError(errorWithMessage(QStringLiteral("Overflow detected on property %1: %2 truncated to %3")
                                      .arg(QStringLiteral("sourceObjectIdAsInt"), QString::number(id),
                                          QString::number(number, 'f', 0))));
    }
    return number;
}

void QmlSourceObjectPosition::setSourceObjectIdAsInt(double value)
{
    // NaN, infinities and numbers beyond 64 bits give text that does not parse, hence the id 0; the double
    // is never cast to an integer it does not fit.
    const QString text = std::isfinite(value) ? QString::number(value, 'f', 0) : QStringLiteral("nan");
    // Formatting with no decimals rounds to a whole number, so 41.7 becomes "42" and the id 42;
    // the text setter then stores it and signals both forms.
    setSourceObjectId(text);
}

QmlNetworkLocation::QmlNetworkLocation(QObject *parent)
    : QmlNetworkLocation(std::make_shared<QGVImpl::NetworkLocationImpl>(), parent)
{ }

QmlNetworkLocation::QmlNetworkLocation(
    const std::shared_ptr<QGVImpl::NetworkLocationImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::NetworkLocationImpl>())
{ }

QmlNetworkLocation::~QmlNetworkLocation() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlNetworkLocation::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlNetworkLocation::onRightSideOfSource() const
{
    return m_impl->onRightSideOfSource();
}

void QmlNetworkLocation::setOnRightSideOfSource(bool value)
{
    if (m_impl->onRightSideOfSource() == value)
        return;
    m_impl->setOnRightSideOfSource(value);
    emit onRightSideOfSourceChanged();
}

QString QmlNetworkLocation::sourceName() const
{
    return m_impl->sourceName();
}

void QmlNetworkLocation::setSourceName(const QString &value)
{
    if (m_impl->sourceName() == value)
        return;
    m_impl->setSourceName(value);
    emit sourceNameChanged();
}

QmlSourceObjectPosition *QmlNetworkLocation::sourceObjectPosition() const
{
    // The wrapper belongs to JavaScript, while the position behind it is the one the core location
    // returned.
    return javaScriptOwned<QmlSourceObjectPosition>(m_impl->sourceObjectPosition());
}

void QmlNetworkLocation::setSourceObjectPosition(QmlSourceObjectPosition *position)
{
    // A null position is handed on as null, and the signal is sent without comparing old and new.
    m_impl->setSourceObjectPosition(position ? position->rtSourceObjectPositionImplSP() : nullptr);
    emit sourceObjectPositionChanged();
}

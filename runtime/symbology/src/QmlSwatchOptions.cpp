/*
 * Holds the settings for a symbol's swatch and announces when a new one is needed. A setter stores
 * the value, emits its own signal and then calls optionsChanged, which either asks at once or
 * marks the request as pending while the symbol is being built.
 */
#include "QmlSwatchOptions.h"

#include "QmlGeometry.h"
#include "QmlSymbol.h"

QmlSwatchOptions::QmlSwatchOptions(QmlSymbol *symbol, QObject *parent)
    : QmlObject(parent)
    , m_symbol(symbol)
{
    if (m_symbol) {
        // Using this as context drops the connection when the options are destroyed, so the lambda
        // cannot run on a dead object.
        connect(m_symbol, &QmlObject::componentCompleted, this, [this]() {
            if (!m_pending)
                return;
            m_pending = false;
            emit swatchOptionsChanged();
        });
    }
}

QmlSwatchOptions::~QmlSwatchOptions() = default;

QmlGeometry *QmlSwatchOptions::geometry() const
{
    return m_geometry.data();
}

void QmlSwatchOptions::setGeometry(QmlGeometry *geometry)
{
    // The symbol test in each setter also protects optionsChanged, which uses the symbol
    // unchecked.
    if (!m_symbol || !geometry)
        return;
    m_geometry = geometry;
    emit geometryChanged();
    optionsChanged();
}

void QmlSwatchOptions::setSize(const QSize &size)
{
    if (!m_symbol || size == m_size)
        return;
    m_size = size;
    emit sizeChanged();
    optionsChanged();
}

void QmlSwatchOptions::setScreenScale(float screenScale)
{
    if (!m_symbol || screenScale == m_screenScale)
        return;
    m_screenScale = screenScale;
    emit screenScaleChanged();
    optionsChanged();
}

void QmlSwatchOptions::setBackgroundColor(const QColor &backgroundColor)
{
    if (!m_symbol || backgroundColor == m_backgroundColor)
        return;
    m_backgroundColor = backgroundColor;
    emit backgroundColorChanged();
    optionsChanged();
}

void QmlSwatchOptions::optionsChanged()
{
    // Options declared with the symbol ask once, when it is complete.
    if (m_symbol->isInstantiating()) {
        // Setting size and colour in one declaration marks this twice but leads to one request on
        // completion.
        m_pending = true;
        return;
    }
    emit swatchOptionsChanged();
}

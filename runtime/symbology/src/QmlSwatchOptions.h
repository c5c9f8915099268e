#pragma once

#include "QmlObject.h"

#include <QColor>
#include <QPointer>
#include <QSize>

class QmlGeometry;
class QmlSymbol;

// The settings of a symbol's next swatch ("SwatchOptions"): size, screen scale, background colour and a
// geometry to draw along. Each change asks for a new swatch; changes written in the symbol's declaration
// ask once, when the symbol is complete.
class QmlSwatchOptions : public QmlObject
{
    Q_OBJECT

    // Cannot be cleared: null is ignored. Not owned; one destroyed elsewhere counts as none.
    Q_PROPERTY(QmlGeometry *geometry READ geometry WRITE setGeometry NOTIFY geometryChanged)
    // Counts only with both sides at least 1.
    Q_PROPERTY(QSize size READ size WRITE setSize NOTIFY sizeChanged)
    // -1 means no scale.
    Q_PROPERTY(float screenScale READ screenScale WRITE setScreenScale NOTIFY screenScaleChanged)
    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)

public:
    QmlSwatchOptions(QmlSymbol *symbol, QObject *parent);
    ~QmlSwatchOptions() override;

    QmlGeometry *geometry() const;
    void setGeometry(QmlGeometry *geometry);
    QSize size() const { return m_size; }
    void setSize(const QSize &size);
    float screenScale() const { return m_screenScale; }
    void setScreenScale(float screenScale);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &backgroundColor);

    QmlSymbol *symbol() const { return m_symbol; }

signals:
    void geometryChanged();
    void sizeChanged();
    void screenScaleChanged();
    void backgroundColorChanged();
    // The next swatch should be made anew.
    void swatchOptionsChanged();

private:
    void optionsChanged();

    QmlSymbol *const m_symbol;
    QPointer<QmlGeometry> m_geometry;
    QSize m_size { -1, -1 };
    float m_screenScale = -1.0f;
    QColor m_backgroundColor;
    bool m_pending = false;
};

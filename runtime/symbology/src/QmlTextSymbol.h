/*
 * Declares the QML type for a text symbol, adding its text properties to those of the marker base
 * class. It has no data members: values live in a runtime object held by the base, and the rt
 * accessors give it back as a TextSymbolImpl or as null. Each property has a getter, a setter and
 * its own change signal. An override of emitAllChanged covers all of these signals together.
 */
#pragma once

#include "QmlMarkerSymbol.h"

#include <QColor>

namespace QGVImpl {
// Only named here, so users of this header do not pull in the runtime class. Code that calls into
// it must include its header.
class TextSymbolImpl;
} // namespace QGVImpl

// A text at a point ("TextSymbol"): font, colours, halo, outline, background and alignments besides the
// marker's angle and offsets. After JSON of another kind its own properties read empty and ignore writes.
class QmlTextSymbol : public QmlMarkerSymbol
{
    Q_OBJECT

    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QmlEnums::FontDecoration fontDecoration READ fontDecoration WRITE setFontDecoration NOTIFY
            fontDecorationChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(QmlEnums::FontStyle fontStyle READ fontStyle WRITE setFontStyle NOTIFY fontStyleChanged)
    Q_PROPERTY(QmlEnums::FontWeight fontWeight READ fontWeight WRITE setFontWeight NOTIFY fontWeightChanged)
    Q_PROPERTY(QmlEnums::HorizontalAlignment horizontalAlignment READ horizontalAlignment WRITE
            setHorizontalAlignment NOTIFY horizontalAlignmentChanged)
    Q_PROPERTY(float size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QmlEnums::VerticalAlignment verticalAlignment READ verticalAlignment WRITE setVerticalAlignment
            NOTIFY verticalAlignmentChanged)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY outlineColorChanged)
    Q_PROPERTY(float outlineWidth READ outlineWidth WRITE setOutlineWidth NOTIFY outlineWidthChanged)
    Q_PROPERTY(QColor haloColor READ haloColor WRITE setHaloColor NOTIFY haloColorChanged)
    Q_PROPERTY(float haloWidth READ haloWidth WRITE setHaloWidth NOTIFY haloWidthChanged)
    Q_PROPERTY(bool kerningEnabled READ kerningEnabled WRITE setKerningEnabled NOTIFY kerningEnabledChanged)

public:
    // Starts with a new text symbol of its own; explicit keeps a bare QObject pointer from turning
    // into a symbol unnoticed.
    explicit QmlTextSymbol(QObject *parent = nullptr);
    // Shares the given object instead of copying it, so a write through this wrapper is seen by
    // every other holder of the same object.
    QmlTextSymbol(const std::shared_ptr<QGVImpl::TextSymbolImpl> &impl, QObject *parent);
    ~QmlTextSymbol() override;

    // This raw pair follows the constness of the wrapper: a const symbol gives only read access.
    // Both can return null.
    const QGVImpl::TextSymbolImpl *rtTextSymbolImpl() const;
    QGVImpl::TextSymbolImpl *rtTextSymbolImpl();
    // Unlike the raw pair, even the const overload hands out a writable object, so constness of
    // the wrapper gives no protection here.
    std::shared_ptr<QGVImpl::TextSymbolImpl> rtTextSymbolImplSP() const;
    std::shared_ptr<QGVImpl::TextSymbolImpl> rtTextSymbolImplSP();

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &value);
    QColor color() const;
    void setColor(const QColor &value);
    // Enum properties use the QmlEnums types, which is what QML sees. The runtime's own enums stay
    // inside the source file.
    QmlEnums::FontDecoration fontDecoration() const;
    void setFontDecoration(QmlEnums::FontDecoration value);
    QString fontFamily() const;
    void setFontFamily(const QString &value);
    QmlEnums::FontStyle fontStyle() const;
    void setFontStyle(QmlEnums::FontStyle value);
    QmlEnums::FontWeight fontWeight() const;
    void setFontWeight(QmlEnums::FontWeight value);
    QmlEnums::HorizontalAlignment horizontalAlignment() const;
    void setHorizontalAlignment(QmlEnums::HorizontalAlignment value);
    // QML numbers are doubles and are narrowed to float on the way in, so a value such as 0.1
    // reads back slightly different.
    float size() const;
    void setSize(float value);
    QString text() const;
    void setText(const QString &value);
    QmlEnums::VerticalAlignment verticalAlignment() const;
    void setVerticalAlignment(QmlEnums::VerticalAlignment value);
    QColor outlineColor() const;
    void setOutlineColor(const QColor &value);
    float outlineWidth() const;
    void setOutlineWidth(float value);
    QColor haloColor() const;
    void setHaloColor(const QColor &value);
    float haloWidth() const;
    void setHaloWidth(float value);
    bool kerningEnabled() const;
    void setKerningEnabled(bool value);

    // Virtual, so code that knows only the base class still announces the text properties.
    void emitAllChanged() override;

signals:
    // One signal for each property above, without arguments: a handler reads the new value through
    // the getter. Signals belong to the wrapper, so another wrapper of the same object does not
    // emit.
    void backgroundColorChanged();
    void colorChanged();
    void fontDecorationChanged();
    void fontFamilyChanged();
    void fontStyleChanged();
    void fontWeightChanged();
    void horizontalAlignmentChanged();
    void sizeChanged();
    void textChanged();
    void verticalAlignmentChanged();
    void outlineColorChanged();
    void outlineWidthChanged();
    void haloColorChanged();
    void haloWidthChanged();
    void kerningEnabledChanged();
};

#pragma once

#include "QmlRenderer.h"

#include <QQmlListProperty>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class DictionaryRendererImpl;
} // namespace QGVImpl

class QmlDictionarySymbolStyle;

// Draws features with the symbols of a dictionary style ("DictionaryRenderer"), with overrides that read
// the style's symbology and text fields from other attributes. A style declared inside it becomes its
// style. After JSON of another renderer kind its own properties read empty and ignore writes.
class QmlDictionaryRenderer : public QmlRenderer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    // The style's one wrapper; a style only the core knows gets one on first read.
    Q_PROPERTY(QmlDictionarySymbolStyle *dictionarySymbolStyle READ dictionarySymbolStyle WRITE
            setDictionarySymbolStyle NOTIFY dictionarySymbolStyleChanged)
    // Values read back as text.
    Q_PROPERTY(QVariantMap symbologyFieldOverrides READ symbologyFieldOverrides WRITE
            setSymbologyFieldOverrides NOTIFY symbologyFieldOverridesChanged)
    Q_PROPERTY(QVariantMap textFieldOverrides READ textFieldOverrides WRITE setTextFieldOverrides NOTIFY
            textFieldOverridesChanged)
    Q_PROPERTY(bool textVisible READ textVisible WRITE setTextVisible NOTIFY textVisibleChanged)
    Q_PROPERTY(double textVisibilityMinScale READ textVisibilityMinScale WRITE setTextVisibilityMinScale
            NOTIFY textVisibilityMinScaleChanged)
    Q_PROPERTY(double textVisibilityMaxScale READ textVisibilityMaxScale WRITE setTextVisibilityMaxScale
            NOTIFY textVisibilityMaxScaleChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlDictionaryRenderer(QObject *parent = nullptr);
    QmlDictionaryRenderer(const std::shared_ptr<QGVImpl::DictionaryRendererImpl> &impl, QObject *parent);
    ~QmlDictionaryRenderer() override;

    void emitAllChanged() override;

    // Null while the core renderer is of another kind.
    const QGVImpl::DictionaryRendererImpl *rtDictionaryRendererImpl() const;
    QGVImpl::DictionaryRendererImpl *rtDictionaryRendererImpl();
    std::shared_ptr<QGVImpl::DictionaryRendererImpl> rtDictionaryRendererImplSP() const;
    std::shared_ptr<QGVImpl::DictionaryRendererImpl> rtDictionaryRendererImplSP();

    QmlDictionarySymbolStyle *dictionarySymbolStyle() const;
    void setDictionarySymbolStyle(QmlDictionarySymbolStyle *style);
    QVariantMap symbologyFieldOverrides() const;
    void setSymbologyFieldOverrides(const QVariantMap &overrides);
    QVariantMap textFieldOverrides() const;
    void setTextFieldOverrides(const QVariantMap &overrides);
    bool textVisible() const;
    void setTextVisible(bool visible);
    double textVisibilityMinScale() const;
    void setTextVisibilityMinScale(double scale);
    double textVisibilityMaxScale() const;
    void setTextVisibilityMaxScale(double scale);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void dictionarySymbolStyleChanged();
    void symbologyFieldOverridesChanged();
    void textFieldOverridesChanged();
    void textVisibleChanged();
    void textVisibilityMinScaleChanged();
    void textVisibilityMaxScaleChanged();
};

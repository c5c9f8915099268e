/*
 * Declares the common base of map image and tiled sublayers, and the factory that hands them out.
 * One object plays three parts for QML, as layer content, as something loadable and as a source of
 * popups, and all three answer from the same m_impl. Visibility, the legend flags and the popup
 * settings can be written; the other values are only read from the core. The static helpers serve
 * list properties and conversions between ids and text or numbers.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlLayerContent.h"
#include "QmlLoadable.h"
#include "QmlPopupDefinition.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
// A declaration is enough, since a shared_ptr may hold an incomplete type. Code that calls the
// core sublayer or converts it to one of its bases needs TerrikSublayerImpl.h.
class TerrikSublayerImpl;
} // namespace QGVImpl

class QmlError;
class QmlRenderer;
class QmlTerrikMapServiceSublayerInfo;
class QmlTerrikSublayerListModel;

// One sublayer of a map service layer ("TerrikSublayer"): the base of map image and tiled sublayers. One
// wrapper per core sublayer.
class QmlTerrikSublayer : public QmlLayerContent,
                          public QmlLoadable,
                          public QmlPopupSource,
                          public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString sublayerId READ sublayerId NOTIFY sublayerIdChanged REVISION 1)
    Q_PROPERTY(double sublayerIdAsInt READ sublayerIdAsInt NOTIFY sublayerIdAsIntChanged REVISION 3)
    Q_PROPERTY(
        QString definitionExpression READ definitionExpression NOTIFY definitionExpressionChanged REVISION 1)
    Q_PROPERTY(QmlTerrikMapServiceSublayerInfo *mapServiceSublayerInfo READ mapServiceSublayerInfo NOTIFY
            mapServiceSublayerInfoChanged REVISION 1)
    Q_PROPERTY(double minScale READ minScale NOTIFY minScaleChanged)
    Q_PROPERTY(double maxScale READ maxScale NOTIFY maxScaleChanged)
    Q_PROPERTY(float opacity READ opacity NOTIFY opacityChanged REVISION 1)
    Q_PROPERTY(QmlRenderer *renderer READ renderer NOTIFY rendererChanged REVISION 1)
    Q_PROPERTY(bool scaleSymbols READ scaleSymbols NOTIFY scaleSymbolsChanged REVISION 1)
    Q_PROPERTY(bool labelsEnabled READ labelsEnabled NOTIFY labelsEnabledChanged REVISION 1)
    Q_PROPERTY(QmlEnums::TerrikSublayerType sublayerType READ sublayerType CONSTANT)
    Q_PROPERTY(QmlTerrikSublayerListModel *sublayers READ sublayers CONSTANT)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged REVISION 1)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged REVISION 1)
    Q_PROPERTY(bool popupEnabled READ popupEnabled WRITE setPopupEnabled NOTIFY popupEnabledChanged)
    Q_PROPERTY(QmlPopupDefinition *popupDefinition READ popupDefinition WRITE setPopupDefinition NOTIFY
            popupDefinitionChanged)

public:
    // A null impl is accepted: the getters then return neutral values and the core is not called.
    // The factory passes no parent, because its wrappers are handed to the script engine.
    QmlTerrikSublayer(const std::shared_ptr<QGVImpl::TerrikSublayerImpl> &impl, QObject *parent);
    ~QmlTerrikSublayer() override;

    // Layer content.
    QString name() const override;
    bool visible() const override;
    void setVisible(bool visible) override;
    bool canChangeVisibility() const override;
    bool showInLegend() const override;
    void setShowInLegend(bool showInLegend) override;
    bool autoFetchLegendInfos() const override;
    QmlLegendInfoListModel *legendInfos() override;
    void setAutoFetchLegendInfos(bool autoFetch) override;
    QQmlListProperty<QmlLayerContent> subLayerContents() override;
    Q_INVOKABLE bool isVisibleAtScale(double scale) const override;
    // These accessors give out the one core sublayer under different base types. They are defined
    // in the source file because the conversion to a base needs the full type.
    const QGVImpl::LayerContentImpl *rtLayerContentImpl() const override;
    QGVImpl::LayerContentImpl *rtLayerContentImpl() override;
    std::shared_ptr<QGVImpl::LayerContentImpl> rtLayerContentImplSP() override;
    std::shared_ptr<QGVImpl::LayerContentImpl> rtLayerContentImplSP() const override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    // Loading.
    Q_REVISION(1) Q_INVOKABLE void cancelLoad() override;
    Q_REVISION(1) Q_INVOKABLE void load() override;
    Q_REVISION(1) Q_INVOKABLE void retryLoad() override;
    QmlEnums::LoadStatus loadStatus() const override;
    // Signals only, with no values: bindings answer by calling the getters again. An override that
    // adds properties should call this version as well, or the ones announced here go stale.
    void emitLoadablePropertiesChanged() override;

    // Popups.
    QGVImpl::PopupSourceImpl *rtPopupSourceImpl() override;
    const QGVImpl::PopupSourceImpl *rtPopupSourceImpl() const override;
    std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() override;
    std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() const override;
    bool popupEnabled() const override;
    void setPopupEnabled(bool enabled) override;
    QmlPopupDefinition *popupDefinition() const override;
    void setPopupDefinition(QmlPopupDefinition *definition) override;

    // These four can stay inline, as they return the pointer in its own type and need no
    // conversion.
    QGVImpl::TerrikSublayerImpl *rtTerrikSublayerImpl() { return m_impl.get(); }
    const QGVImpl::TerrikSublayerImpl *rtTerrikSublayerImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::TerrikSublayerImpl> rtTerrikSublayerImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::TerrikSublayerImpl> rtTerrikSublayerImplSP() const { return m_impl; }

    QString id() const;
    // Same text as id, but declared with a notify signal. The id property is CONSTANT, so a
    // binding to it is not told of a change; a binding to sublayerId is.
    QString sublayerId() const { return id(); }
    // A number for scripts that calculate or compare. Ids beyond 2^53 may not fit exactly; the
    // text form does not have this limit.
    double sublayerIdAsInt() const;
    QString definitionExpression() const;
    QmlTerrikMapServiceSublayerInfo *mapServiceSublayerInfo() const;
    double minScale() const;
    double maxScale() const;
    float opacity() const;
    QmlRenderer *renderer() const;
    bool scaleSymbols() const;
    bool labelsEnabled() const;
    QmlEnums::TerrikSublayerType sublayerType() const;
    // Not const, because the first call creates the model.
    QmlTerrikSublayerListModel *sublayers();
    QmlError *loadError() const;

    // Static because QQmlListProperty takes plain function pointers. Both callbacks read the list
    // behind the data pointer and do not use a sublayer object of their own.
    static int listCount(QQmlListProperty<QmlTerrikSublayer> *list);
    static QmlTerrikSublayer *listAt(QQmlListProperty<QmlTerrikSublayer> *list, int index);

    // Text read as a base-10 signed 64-bit integer; 0 for anything else.
    static qint64 idFromText(const QString &text);
    // A number's whole part as a 64-bit id; false for NaN, infinities and numbers outside the range.
    static bool idFromNumber(double value, qint64 *id);
    // The id as a double, setting the overflow error on object when the double does not hold it exactly.
    static double idAsDouble(QmlObject *object, qint64 id, const char *property);

signals:
    void sublayerIdChanged();
    // Follows sublayerIdChanged through a connection made in the constructor, so emitting it by
    // hand next to that signal would notify twice.
    Q_REVISION(3) void sublayerIdAsIntChanged();
    Q_REVISION(1) void definitionExpressionChanged();
    Q_REVISION(1) void mapServiceSublayerInfoChanged();
    Q_REVISION(1) void minScaleChanged();
    Q_REVISION(1) void maxScaleChanged();
    Q_REVISION(1) void opacityChanged();
    Q_REVISION(1) void rendererChanged();
    Q_REVISION(1) void scaleSymbolsChanged();
    Q_REVISION(1) void labelsEnabledChanged();
    void popupEnabledChanged();
    void popupDefinitionChanged();
    Q_REVISION(1) void loadErrorChanged();
    Q_REVISION(1) void loadStatusChanged();

private:
    // Shared ownership: the core sublayer lives at least as long as this wrapper, and longer if
    // others hold it.
    std::shared_ptr<QGVImpl::TerrikSublayerImpl> m_impl;
    // Null until sublayers() is first called. It needs no delete, because the model has this
    // object as its parent.
    QmlTerrikSublayerListModel *m_sublayers = nullptr;
};

// The only road from a core sublayer to its wrapper: the registered one, else a new one of its kind.
class QmlTerrikSublayerFactory
{
public:
    QmlTerrikSublayerFactory() = delete;
    // Returns null for a null impl and for a type without a wrapper class, so callers must test
    // the result.
    static QmlTerrikSublayer *create(const std::shared_ptr<QGVImpl::TerrikSublayerImpl> &impl);
};

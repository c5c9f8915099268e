/*
 * Presents a runtime feature layer to QML: the properties and invokable methods sit on top of a
 * FeatureLayerImpl, which the rt accessors hand out. Fetching the selected features and selecting
 * by query are tracked apart, with a status, a stored result and a task id for either. Status and
 * result of one operation share a notify signal, so a script starts the operation, waits for that
 * signal and then reads both. The class is also a popup source and time aware, so other code can
 * handle it through those two interfaces.
 */
#pragma once

#include "QmlLayer.h"
#include "QmlPopupDefinition.h"
#include "QmlTimeAware.h"

#include <QColor>
#include <QVariant>

namespace QGVImpl {
// Names alone are enough here, as the header uses these types through pointers and shared
// pointers; casting to them takes the full definitions in the source file.
class FeatureLayerImpl;
class FeatureQueryResultImpl;
class TimeAwareImpl;
} // namespace QGVImpl

class QmlFeature;
class QmlFeatureQueryResult;
class QmlFeatureTable;
class QmlLabelDefinition;
class QmlLabelDefinitionListModel;
class QmlLayerSceneProperties;
class QmlQueryParameters;
class QmlRenderer;

// A layer that draws the features of one feature table ("FeatureLayer").
class QmlFeatureLayer : public QmlLayer, public QmlPopupSource, public QmlTimeAware
{
    Q_OBJECT
    Q_INTERFACES(QmlTimeAware)
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(
        QmlFeatureTable *featureTable READ featureTable WRITE setFeatureTable NOTIFY featureTableChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem REVISION 3)
    Q_PROPERTY(QString serviceLayerId READ serviceLayerId WRITE setServiceLayerId NOTIFY serviceLayerIdChanged
            REVISION 3)
    Q_PROPERTY(double serviceLayerIdAsInt READ serviceLayerIdAsInt WRITE setServiceLayerIdAsInt NOTIFY
            serviceLayerIdAsIntChanged REVISION 3)
    Q_PROPERTY(bool popupEnabled READ popupEnabled WRITE setPopupEnabled NOTIFY popupEnabledChanged)
    Q_PROPERTY(QmlPopupDefinition *popupDefinition READ popupDefinition WRITE setPopupDefinition NOTIFY
            popupDefinitionChanged)
    Q_PROPERTY(quint32 refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY
            refreshIntervalChanged REVISION 1)
    Q_PROPERTY(QString definitionExpression READ definitionExpression WRITE setDefinitionExpression NOTIFY
            definitionExpressionChanged)
    Q_PROPERTY(bool labelsEnabled READ labelsEnabled WRITE setLabelsEnabled NOTIFY labelsEnabledChanged)
    Q_PROPERTY(QmlRenderer *renderer READ renderer WRITE setRenderer NOTIFY rendererChanged)
    Q_PROPERTY(QmlEnums::FeatureRenderingMode renderingMode READ renderingMode WRITE setRenderingMode NOTIFY
            renderingModeChanged REVISION 2)
    // A new wrapper on every read; null without one.
    Q_PROPERTY(QmlLayerSceneProperties *sceneProperties READ sceneProperties WRITE setSceneProperties NOTIFY
            scenePropertiesChanged REVISION 2)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY selectionColorChanged)
    Q_PROPERTY(double selectionWidth READ selectionWidth WRITE setSelectionWidth NOTIFY selectionWidthChanged)
    Q_PROPERTY(QmlEnums::TaskStatus selectedFeaturesStatus READ selectedFeaturesStatus NOTIFY
            selectedFeaturesStatusChanged)
    Q_PROPERTY(QmlFeatureQueryResult *selectedFeaturesResult READ selectedFeaturesResult NOTIFY
            selectedFeaturesStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus selectFeaturesStatus READ selectFeaturesStatus NOTIFY
            selectFeaturesStatusChanged)
    Q_PROPERTY(QmlFeatureQueryResult *selectFeaturesResult READ selectFeaturesResult NOTIFY
            selectFeaturesStatusChanged)
    Q_PROPERTY(QmlLabelDefinitionListModel *labelDefinitions READ labelDefinitions NOTIFY
            labelDefinitionsChanged REVISION 1)
    QML_TIME_AWARE_PROPERTIES(3)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlFeatureLayer(QObject *parent = nullptr);
    // The parameter has the base type LayerImpl, so the compiler does not check that a feature
    // layer comes in; the caller has to see to that.
    QmlFeatureLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlFeatureLayer() override;

    QGVImpl::FeatureLayerImpl *rtFeatureLayerImpl();
    const QGVImpl::FeatureLayerImpl *rtFeatureLayerImpl() const;
    std::shared_ptr<QGVImpl::FeatureLayerImpl> rtFeatureLayerImplSP();
    // Constness stops at the wrapper: a const layer still hands out a pointer through which the
    // runtime layer can be changed.
    std::shared_ptr<QGVImpl::FeatureLayerImpl> rtFeatureLayerImplSP() const;
    QGVImpl::TimeAwareImpl *rtTimeAwareImpl() const;

    void componentComplete() override;
    // The id comes as text while the task fields hold a QUuid, so the two have to be brought to
    // one type before they can be compared.
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    void emitLoadablePropertiesChanged() override;

    QGVImpl::PopupSourceImpl *rtPopupSourceImpl() override;
    const QGVImpl::PopupSourceImpl *rtPopupSourceImpl() const override;
    std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() override;
    std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() const override;
    bool popupEnabled() const override;
    void setPopupEnabled(bool enabled) override;
    QmlPopupDefinition *popupDefinition() const override;
    void setPopupDefinition(QmlPopupDefinition *definition) override;

    QmlFeatureTable *featureTable() const;
    void setFeatureTable(QmlFeatureTable *table);
    // The matching getter is inherited, not declared here. The item property names no notify
    // signal, so a QML binding on it does not follow later changes.
    void setItem(QmlTerrikItem *item);
    QString serviceLayerId() const;
    void setServiceLayerId(const QString &id);
    // A double holds whole numbers exactly up to 2^53, which is 9007199254740992; 9007199254740993
    // already comes out as 9007199254740992. Ids beyond that need the string form.
    double serviceLayerIdAsInt() const;
    void setServiceLayerIdAsInt(double id);
    quint32 refreshInterval() const;
    // Unsigned, so a negative int passed from C++ wraps: -1 arrives as 4294967295.
    void setRefreshInterval(quint32 interval);
    QString definitionExpression() const;
    void setDefinitionExpression(const QString &expression);
    bool labelsEnabled() const;
    void setLabelsEnabled(bool enabled);
    QmlRenderer *renderer() const;
    void setRenderer(QmlRenderer *renderer);
    QmlEnums::FeatureRenderingMode renderingMode() const;
    void setRenderingMode(QmlEnums::FeatureRenderingMode mode);
    QmlLayerSceneProperties *sceneProperties() const;
    void setSceneProperties(QmlLayerSceneProperties *properties);
    QColor selectionColor() const;
    void setSelectionColor(const QColor &color);
    double selectionWidth() const;
    void setSelectionWidth(double width);
    // Announced by the same signal as selectedFeaturesResult(), so a handler may read both at
    // once; the result has to be in place before the signal goes out.
    QmlEnums::TaskStatus selectedFeaturesStatus() const { return m_selectedFeaturesStatus; }
    QmlFeatureQueryResult *selectedFeaturesResult() const;
    QmlEnums::TaskStatus selectFeaturesStatus() const { return m_selectFeaturesStatus; }
    QmlFeatureQueryResult *selectFeaturesResult() const;
    QmlLabelDefinitionListModel *labelDefinitions();
    QML_TIME_AWARE_ACCESSORS

    Q_INVOKABLE void resetRenderer();
    Q_INVOKABLE void clearSelection();
    // The string is not the selection itself: the features arrive through selectedFeaturesResult,
    // announced by selectedFeaturesStatusChanged.
    Q_INVOKABLE QString selectedFeatures();
    Q_INVOKABLE void setFeatureVisible(QmlFeature *feature, bool visible);
    // A QVariant accepts whatever the script passes, so nothing at the call checks that it holds
    // features; that is left to the body.
    Q_INVOKABLE void setFeaturesVisible(const QVariant &features, bool visible);
    Q_INVOKABLE void resetFeaturesVisible();
    Q_INVOKABLE void selectFeature(QmlFeature *feature);
    Q_INVOKABLE void selectFeatures(const QVariant &features);
    // Its progress shows in the selectFeatures properties, not in the selectedFeatures ones, whose
    // names differ by two letters.
    Q_INVOKABLE QString selectFeaturesWithQuery(QmlQueryParameters *parameters, QmlEnums::SelectionMode mode);
    Q_INVOKABLE void unselectFeature(QmlFeature *feature);
    Q_INVOKABLE void unselectFeatures(const QVariant &features);

    // The default property: objects nested in the QML element without a property name are added
    // through this list.
    QQmlListProperty<QObject> objects();
    // Static because QQmlListProperty takes plain function pointers; the layer has to be recovered
    // from the list's object.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void featureTableChanged();
    void definitionExpressionChanged();
    void labelsEnabledChanged();
    void rendererChanged();
    // The revision matches that of the property, so a QML import of an older minor version sees
    // neither.
    Q_REVISION(2) void renderingModeChanged();
    Q_REVISION(2) void scenePropertiesChanged();
    void selectionColorChanged();
    void selectionWidthChanged();
    Q_REVISION(3) void serviceLayerIdChanged();
    Q_REVISION(3) void serviceLayerIdAsIntChanged();
    void selectedFeaturesStatusChanged();
    void selectFeaturesStatusChanged();
    void popupEnabledChanged();
    void popupDefinitionChanged();
    Q_REVISION(1) void refreshIntervalChanged();
    Q_REVISION(1) void labelDefinitionsChanged();
    QML_TIME_AWARE_SIGNALS(3)

private:
    void connectFeatureLayerSignals();
    void setServiceLayerIdValue(qint64 id);

    // A handle to one connection, so that it can be dropped without touching other connections to
    // the same object.
    QMetaObject::Connection m_itemConnection;
    QmlEnums::TaskStatus m_selectedFeaturesStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // Holds the runtime result, not the QML object that the getter returns, so the result stays
    // alive here whatever becomes of that object.
    std::shared_ptr<QGVImpl::FeatureQueryResultImpl> m_selectedFeaturesResult;
    QUuid m_selectedFeaturesTask;
    QmlEnums::TaskStatus m_selectFeaturesStatus = QmlEnums::TaskStatus::TaskStatusReady;
    std::shared_ptr<QGVImpl::FeatureQueryResultImpl> m_selectFeaturesResult;
    QUuid m_selectFeaturesTask;
    // Null at first, so code that uses the field directly has to check it.
    QmlLabelDefinitionListModel *m_labelDefinitions = nullptr;
    // Plain pointers: the list does not keep its entries alive, nor does clearing it delete them.
    QList<QmlLabelDefinition *> m_pendingLabelDefinitions;
};

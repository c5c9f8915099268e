/*
 * Declares the QML type for a sublayer of a map image layer. It adds setters to the base sublayer
 * type, whose getters several properties use, and adds source, table and label definitions. Values
 * live in the core object; the wrapper keeps only the label model and the definitions waiting for
 * creation to finish.
 */
#pragma once

#include "QmlTerrikSublayer.h"

namespace QGVImpl {
class TerrikMapImageSublayerImpl;
} // namespace QGVImpl

class QmlFeatureTable;
class QmlLabelDefinition;
class QmlLabelDefinitionListModel;
class QmlSublayerSource;

// A sublayer of a dynamic map service ("TerrikMapImageSublayer"): its drawing can be changed, and a script
// can declare new ones with their id and source.
class QmlTerrikMapImageSublayer : public QmlTerrikSublayer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(
        QString definitionExpression READ definitionExpression WRITE setDefinitionExpression REVISION 1)
    Q_PROPERTY(QString sublayerId READ sublayerId WRITE setSublayerId REVISION 1)
    Q_PROPERTY(double sublayerIdAsInt READ sublayerIdAsInt WRITE setSublayerIdAsInt REVISION 3)
    Q_PROPERTY(double minScale READ minScale WRITE setMinScale REVISION 1)
    Q_PROPERTY(double maxScale READ maxScale WRITE setMaxScale REVISION 1)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity REVISION 1)
    Q_PROPERTY(QmlRenderer *renderer READ renderer WRITE setRenderer REVISION 1)
    Q_PROPERTY(bool scaleSymbols READ scaleSymbols WRITE setScaleSymbols REVISION 1)
    Q_PROPERTY(bool labelsEnabled READ labelsEnabled WRITE setLabelsEnabled REVISION 1)
    Q_PROPERTY(bool defaultVisibility READ defaultVisibility CONSTANT REVISION 1)
    // A new wrapper on every read; writable only while QML creates the sublayer.
    Q_PROPERTY(QmlSublayerSource *source READ source WRITE setSource NOTIFY sourceChanged REVISION 1)
    Q_PROPERTY(QmlLabelDefinitionListModel *labelDefinitions READ labelDefinitions NOTIFY
            labelDefinitionsChanged REVISION 1)
    // The sublayer's service feature table once the layer's loadTablesAndLayers has made it; a new wrapper on
    // every read.
    Q_PROPERTY(QmlFeatureTable *table READ table NOTIFY tableChanged REVISION 3)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlTerrikMapImageSublayer(QObject *parent = nullptr);
    // Takes the general sublayer type, but the accessors below cast it without a check, so pass a
    // TerrikMapImageSublayerImpl.
    QmlTerrikMapImageSublayer(const std::shared_ptr<QGVImpl::TerrikSublayerImpl> &impl, QObject *parent);
    ~QmlTerrikMapImageSublayer() override;

    QGVImpl::TerrikMapImageSublayerImpl *rtTerrikMapImageSublayerImpl();
    const QGVImpl::TerrikMapImageSublayerImpl *rtTerrikMapImageSublayerImpl() const;
    std::shared_ptr<QGVImpl::TerrikMapImageSublayerImpl> rtTerrikMapImageSublayerImplSP() const;

    // Called by QML when creation is done; moves the parked label definitions into the model.
    void componentComplete() override;
    void emitLoadablePropertiesChanged() override;

    void setDefinitionExpression(const QString &expression);
    // This and setSublayerIdAsInt work only during creation. Both convert their argument and hand
    // the result to the private setId.
    void setSublayerId(const QString &id);
    void setSublayerIdAsInt(double id);
    void setMinScale(double minScale);
    void setMaxScale(double maxScale);
    void setName(const QString &name);
    void setOpacity(float opacity);
    // Null is allowed and reaches the core as a null renderer.
    void setRenderer(QmlRenderer *renderer);
    void setScaleSymbols(bool scaleSymbols);
    void setLabelsEnabled(bool enabled);
    bool defaultVisibility() const;
    QmlSublayerSource *source() const;
    void setSource(QmlSublayerSource *source);
    // Creates the model on the first call, hence not const. The sublayer owns it, so callers must
    // not delete it.
    QmlLabelDefinitionListModel *labelDefinitions();
    QmlFeatureTable *table() const;

    QQmlListProperty<QObject> objects();
    // Handles children declared in QML; static because the list property takes a plain function
    // pointer.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    Q_REVISION(1) void sourceChanged();
    Q_REVISION(1) void labelDefinitionsChanged();
    Q_REVISION(3) void tableChanged();

private:
    // Writes the id and signals only if it differs. It does not check for creation, which is why
    // it is private.
    void setId(qint64 id);

    // Null until labelDefinitions() is first called, then a child object of the sublayer.
    QmlLabelDefinitionListModel *m_labelDefinitions = nullptr;
    // Definitions declared while the sublayer was being created, in order. The raw pointers do not
    // own them. The list is empty again after componentComplete.
    QList<QmlLabelDefinition *> m_parkedLabelDefinitions;
};

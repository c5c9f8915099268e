/*
 * Declares the QML face of a feature service layer: a wrapper around a shared
 * ServiceFeatureTableImpl, which it presents through two bases, one for the table and one for the
 * remote resource. QML sets properties that say which layer to use and how to request it, then
 * calls invokable methods. Applying edits, populating, undoing and refreshing run under a guarded
 * task apiece, and the status getters read straight from those tasks. Applying and populating also
 * keep their results as implementation objects, which the getters hand out as QML types. A result
 * shares its change signal with the status beside it.
 */
#pragma once

#include "QmlRemoteResource.h"
#include "QmlTerrikFeatureTable.h"

#include <QStringList>

namespace QGVImpl {
// Forward declarations are enough here because these types appear as pointers or as arguments of
// shared_ptr and QList. A source file that calls into one of them must include its full header.
class FeatureEditResultImpl;
class ItemImpl;
class ServiceFeatureTableImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlFeatureEditResult;
class QmlRequestConfiguration;
class QmlTerrikItem;

// A feature table over one layer of a feature service ("ServiceFeatureTable"): pointed at its layer by URL,
// by an item and layer id, or by a relationship of another service table, then queried, edited locally and
// its edits applied or undone.
class QmlServiceFeatureTable : public QmlTerrikFeatureTable, public QmlRemoteResource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QmlCredential *credential READ credential WRITE setCredential NOTIFY credentialChanged)
    Q_PROPERTY(double bufferFactor READ bufferFactor WRITE setBufferFactor NOTIFY bufferFactorChanged)
    Q_PROPERTY(QmlEnums::FeatureRequestMode featureRequestMode READ featureRequestMode WRITE
            setFeatureRequestMode NOTIFY featureRequestModeChanged)
    Q_PROPERTY(QString geodatabaseVersion READ geodatabaseVersion WRITE setGeodatabaseVersion NOTIFY
            geodatabaseVersionChanged)
    Q_PROPERTY(QmlTerrikItem *initItem READ initItem WRITE setInitItem NOTIFY initItemChanged REVISION 3)
    Q_PROPERTY(QString initLayerId READ initLayerId WRITE setInitLayerId NOTIFY initLayerIdChanged REVISION 3)
    Q_PROPERTY(double initLayerIdAsInt READ initLayerIdAsInt WRITE setInitLayerIdAsInt NOTIFY
            initLayerIdAsIntChanged REVISION 3)
    Q_PROPERTY(QmlEnums::TaskStatus applyEditsStatus READ applyEditsStatus NOTIFY applyEditsStatusChanged)
    Q_PROPERTY(QQmlListProperty<QmlFeatureEditResult> applyEditsResult READ applyEditsResult NOTIFY
            applyEditsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus populateFromServiceStatus READ populateFromServiceStatus NOTIFY
            populateFromServiceStatusChanged)
    Q_PROPERTY(QmlFeatureQueryResult *populateFromServiceResult READ populateFromServiceResult NOTIFY
            populateFromServiceStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus undoLocalEditsStatus READ undoLocalEditsStatus NOTIFY
            undoLocalEditsStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus loadOrRefreshFeaturesStatus READ loadOrRefreshFeaturesStatus NOTIFY
            loadOrRefreshFeaturesStatusChanged REVISION 3)
    Q_PROPERTY(QmlServiceFeatureTable *initRelatedTable READ initRelatedTable WRITE setInitRelatedTable NOTIFY
            initRelatedTableChanged REVISION 1)
    Q_PROPERTY(QmlRelationshipInfo *relationshipInfo READ relationshipInfo WRITE setRelationshipInfo NOTIFY
            relationshipInfoChanged REVISION 1)
    Q_PROPERTY(QmlRequestConfiguration *requestConfiguration READ requestConfiguration WRITE
            setRequestConfiguration NOTIFY requestConfigurationChanged REVISION 1)
    Q_PROPERTY(QString definitionExpression READ definitionExpression WRITE setDefinitionExpression NOTIFY
            definitionExpressionChanged REVISION 2)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlServiceFeatureTable(QObject *parent = nullptr);
    // Wraps an implementation that already exists, so the wrapper and other holders of the shared
    // pointer see the same table state.
    QmlServiceFeatureTable(const std::shared_ptr<QGVImpl::ServiceFeatureTableImpl> &table, QObject *parent);
    ~QmlServiceFeatureTable() override;

    // The raw pointer carries no ownership. Code that keeps the implementation beyond the current
    // call should take the shared pointer from the next method.
    QGVImpl::ServiceFeatureTableImpl *rtServiceFeatureTableImpl() const;
    std::shared_ptr<QGVImpl::ServiceFeatureTableImpl> rtServiceFeatureTableImplSP() const;
    // These overrides let code that knows the object just as a QmlRemoteResource reach the same
    // implementation.
    const QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() const override;
    QGVImpl::RemoteResourceImpl *rtRemoteResourceImpl() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() override;
    std::shared_ptr<QGVImpl::RemoteResourceImpl> rtRemoteResourceImplSP() const override;

    QUrl url() const override;
    void setUrl(const QUrl &url);
    QmlCredential *credential() const override;
    // Being an override, this can be called through a base pointer, so a change here also affects
    // callers that never name this class.
    void setCredential(QmlCredential *credential) override;
    QmlRequestConfiguration *requestConfiguration() const override;
    void setRequestConfiguration(QmlRequestConfiguration *requestConfiguration) override;
    double bufferFactor() const;
    void setBufferFactor(double factor);
    QmlEnums::FeatureRequestMode featureRequestMode() const;
    void setFeatureRequestMode(QmlEnums::FeatureRequestMode mode);
    QString geodatabaseVersion() const;
    void setGeodatabaseVersion(const QString &version);
    QmlTerrikItem *initItem() const;
    void setInitItem(QmlTerrikItem *item);
    QString initLayerId() const;
    void setInitLayerId(const QString &layerId);
    // JavaScript numbers are doubles, so a numeric layer id crosses from QML in this type. The
    // text form has its own property and its own change signal, so bindings to both forms need
    // both signals.
    double initLayerIdAsInt();
    void setInitLayerIdAsInt(double layerId);
    QmlEnums::TaskStatus applyEditsStatus() const { return m_applyEdits.status; }
    // Not const, as QQmlListProperty needs a non-const QObject as its owner. The property notifies
    // through applyEditsStatusChanged, so the results must be stored before that signal is
    // emitted, or bindings reread the old list.
    QQmlListProperty<QmlFeatureEditResult> applyEditsResult();
    QmlEnums::TaskStatus populateFromServiceStatus() const { return m_populate.status; }
    // Notified through populateFromServiceStatusChanged, so m_populateResult has to be in place
    // before the status change is announced.
    QmlFeatureQueryResult *populateFromServiceResult() const;
    QmlEnums::TaskStatus undoLocalEditsStatus() const { return m_undo.status; }
    QmlEnums::TaskStatus loadOrRefreshFeaturesStatus() const { return m_refresh.status; }
    QmlServiceFeatureTable *initRelatedTable() const;
    // Names the table on the other side of a relationship, while setRelationshipInfo names the
    // relationship itself. QML assigns properties one at a time, so either one may arrive first.
    void setInitRelatedTable(QmlServiceFeatureTable *table);
    QmlRelationshipInfo *relationshipInfo() const;
    void setRelationshipInfo(QmlRelationshipInfo *relationshipInfo);
    QString definitionExpression() const;
    void setDefinitionExpression(const QString &expression);
    // The class info makes this the default property, so objects nested inside the table's QML
    // element arrive here without a property name.
    QQmlListProperty<QObject> objects();

    // A plain clearCache() passes true, so giving up local edits has to be asked for with an
    // explicit false.
    Q_INVOKABLE void clearCache(bool keepLocalEdits = true);
    Q_INVOKABLE QString applyEdits();
    // The revision hides this method from QML code that imports a version registered with a lower
    // one. The features come as a QVariant, so the definition has to unpack whatever QML value was
    // passed.
    Q_REVISION(3) Q_INVOKABLE QString loadOrRefreshFeatures(const QVariant &features);
    // The clearCache parameter has the name of a method above. In a definition that keeps this
    // name, calling the method needs this->clearCache.
    Q_INVOKABLE QString populateFromService(
        QmlQueryParameters *parameters, bool clearCache, const QStringList &outFields);
    // This class adds no status property or task member for this query or the related one below,
    // unlike the four operations that have a guarded task.
    Q_INVOKABLE QString queryFeaturesWithFieldOptions(
        QmlQueryParameters *parameters, QmlEnums::QueryFeatureFields queryFeatureFields);
    Q_REVISION(1)
    Q_INVOKABLE QString queryRelatedFeaturesWithFieldOptions(QmlTerrikFeature *feature,
        QmlRelatedQueryParameters *relatedQueryParameters, QmlEnums::QueryFeatureFields queryFeatureFields);
    Q_REVISION(3) Q_INVOKABLE QString undoLocalEdits();

    // List properties over a QList<std::shared_ptr<QGVImpl::ServiceFeatureTableImpl>>: each table's one
    // wrapper.
    static int listCount(QQmlListProperty<QmlServiceFeatureTable> *list);
    // The list functions are static because QQmlListProperty stores plain function pointers. Their
    // state comes through the list argument, not through a table object.
    static QmlServiceFeatureTable *listAt(QQmlListProperty<QmlServiceFeatureTable> *list, int index);
    static void listAppend(QQmlListProperty<QmlServiceFeatureTable> *list, QmlServiceFeatureTable *table);
    static void listClear(QQmlListProperty<QmlServiceFeatureTable> *list);

signals:
    void urlChanged();
    void credentialChanged();
    void bufferFactorChanged();
    void featureRequestModeChanged();
    void geodatabaseVersionChanged();
    // Serves both the status and the result property, so one emission refreshes bindings to
    // either.
    void applyEditsStatusChanged();
    Q_REVISION(3) void loadOrRefreshFeaturesStatusChanged();
    void populateFromServiceStatusChanged();
    Q_REVISION(1) void requestConfigurationChanged();
    Q_REVISION(1) void initRelatedTableChanged();
    Q_REVISION(1) void relationshipInfoChanged();
    Q_REVISION(2) void definitionExpressionChanged();
    Q_REVISION(3) void initItemChanged();
    Q_REVISION(3) void initLayerIdChanged();
    Q_REVISION(3) void initLayerIdAsIntChanged();
    Q_REVISION(3) void undoLocalEditsStatusChanged();

private:
    // Called once for each nested object. Having no this, it must find its table through the list
    // argument.
    static void serviceObjectAppend(QQmlListProperty<QObject> *list, QObject *object);
    bool refuseAfterLoad(const char *signature, const QString &message);

    // Separate tasks keep the statuses independent: a populate that is still running does not
    // alter what applyEditsStatus reports.
    QmlGuardedTask m_applyEdits;
    // Holds implementation objects rather than QML wrappers, so the results do not depend on how
    // long a wrapper handed to QML lives.
    QList<std::shared_ptr<QGVImpl::FeatureEditResultImpl>> m_applyEditsResults;
    QmlGuardedTask m_populate;
    std::shared_ptr<QGVImpl::FeatureQueryResultImpl> m_populateResult;
    QmlGuardedTask m_undo;
    QmlGuardedTask m_refresh;
    // Connection handles kept for a later disconnect. Clearing the list does not cut the
    // connections, so each must be disconnected first.
    QList<QMetaObject::Connection> m_serviceConnections;
    std::shared_ptr<QGVImpl::ItemImpl> m_item;
    // Belongs to the item in m_item. Overwriting a handle leaves the old connection active, so
    // disconnect before storing the next one, or a replaced item can still trigger the slot.
    QMetaObject::Connection m_itemConnection;
};

/*
 * Presents one in-memory feature table to QML through two bases: the table side, and the plain
 * feature set interface that lets it stand wherever a set of features is read. State declared by
 * QML is kept in the pending members until the component is complete, apart from the members that
 * serve reads. Pending QML objects are watched but not owned, while core objects are held by
 * shared pointer. List properties work through static callbacks, which QML calls with the list
 * property as their context.
 */
#pragma once

#include "QmlFeatureSet.h"
#include "QmlFeatureTable.h"

#include <QList>
#include <QPointer>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
// Forward declarations are enough here, since a shared_ptr can hold an incomplete type; code that
// dereferences one needs the full header.
class FeatureCollectionTableImpl;
class FieldImpl;
class GeoElementImpl;
} // namespace QGVImpl

class QmlFeature;
class QmlFeatureIterator;
class QmlRenderer;
class QmlSymbol;

// An in-memory feature table ("FeatureCollectionTable"). What QML declares (fields, geometry type, spatial
// reference, hasZ, hasM, geo elements or a feature set, a renderer) waits until the object is complete,
// reaches the core in a fixed order, and the table then loads. Once loading starts the schema is fixed.
class QmlTerrikFeatureLayerInfo;

// The QObject base has to stay first, because moc requires it. QmlFeatureSet is no QObject, so
// casting between the two sides may shift the address and must go through a real C++ cast.
class QmlFeatureCollectionTable : public QmlFeatureTable, public QmlFeatureSet
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QQmlListProperty<QmlField> fields READ fields NOTIFY fieldsChanged)
    Q_PROPERTY(QmlEnums::GeometryType geometryType READ geometryType WRITE setGeometryType NOTIFY
            geometryTypeChanged)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference NOTIFY
            spatialReferenceChanged)
    Q_PROPERTY(bool hasZ READ hasZ WRITE setHasZ NOTIFY hasZChanged)
    Q_PROPERTY(bool hasM READ hasM WRITE setHasM NOTIFY hasMChanged)
    Q_PROPERTY(QmlObject *featureSet READ featureSet WRITE setFeatureSet NOTIFY featureSetChanged)
    Q_PROPERTY(QQmlListProperty<QmlObject> geoElements READ geoElements NOTIFY geoElementsChanged)
    // A new iterator on every read once loaded; null before.
    Q_PROPERTY(QmlFeatureIterator *iterator READ iterator CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QmlRenderer *renderer READ renderer WRITE setRenderer NOTIFY rendererChanged)
    Q_PROPERTY(QmlTerrikFeatureLayerInfo *layerInfo READ layerInfo NOTIFY layerInfoChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // QML can create an element only through a constructor that is callable without arguments,
    // hence the default parent.
    explicit QmlFeatureCollectionTable(QObject *parent = nullptr);
    // Wraps a table that already exists in the core, as opposed to one declared in QML.
    QmlFeatureCollectionTable(
        const std::shared_ptr<QGVImpl::FeatureCollectionTableImpl> &table, QObject *parent);
    ~QmlFeatureCollectionTable() override;

    // The QML engine calls this after it has assigned the element's declared properties and
    // children, so this is the first moment when the whole declaration is known, in whatever order
    // it was written.
    void componentComplete() override;
    void emitLoadablePropertiesChanged() override;
    QObject *qobject() override { return this; }

    const QGVImpl::FeatureSetImpl *rtFeatureSetImpl() const override;
    QGVImpl::FeatureSetImpl *rtFeatureSetImpl() override;
    // QmlFeatureSetFactory::toFeatureSetImpl() holds a non-const table pointer and so reaches this
    // overload, not the const one below.
    std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() override;
    std::shared_ptr<QGVImpl::FeatureSetImpl> rtFeatureSetImplSP() const override;
    QQmlListProperty<QmlField> fields() const override;
    QmlEnums::GeometryType geometryType() const override;
    QmlSpatialReference *spatialReference() const override;
    QmlFeatureIterator *iterator() const override;

    QGVImpl::FeatureCollectionTableImpl *rtFeatureCollectionTableImpl() const;
    std::shared_ptr<QGVImpl::FeatureCollectionTableImpl> rtFeatureCollectionTableImplSP() const;
    QmlFeatureCollectionTable *self() { return this; }

    void setGeometryType(QmlEnums::GeometryType geometryType);
    void setSpatialReference(QmlSpatialReference *spatialReference);
    bool hasZ() const;
    void setHasZ(bool hasZ);
    bool hasM() const;
    void setHasM(bool hasM);
    QmlObject *featureSet() const;
    void setFeatureSet(QmlObject *featureSet);
    QQmlListProperty<QmlObject> geoElements();
    QString title() const;
    void setTitle(const QString &title);
    QmlRenderer *renderer() const;
    void setRenderer(QmlRenderer *renderer);
    QmlTerrikFeatureLayerInfo *layerInfo() const;
    // As the default property, this receives the children nested in the QML element without a
    // property name. They arrive as plain QObjects, so children of different kinds can be mixed.
    QQmlListProperty<QObject> objects();

    Q_INVOKABLE QmlSymbol *symbolOverride(QmlFeature *feature) const;
    Q_INVOKABLE void setSymbolOverride(QmlFeature *feature, QmlSymbol *symbol);

    // A QML list over a list of collection table implementations its owner holds.
    using ImplList = QList<std::shared_ptr<QGVImpl::FeatureCollectionTableImpl>>;
    static int listCount(QQmlListProperty<QmlFeatureCollectionTable> *list);
    static QmlFeatureCollectionTable *listAt(QQmlListProperty<QmlFeatureCollectionTable> *list, int index);
    static void listAppend(
        QQmlListProperty<QmlFeatureCollectionTable> *list, QmlFeatureCollectionTable *table);
    static void listClear(QQmlListProperty<QmlFeatureCollectionTable> *list);

signals:
    // The hasZ and hasM properties name hasZChanged and hasMChanged, which are not among these
    // signals and so have to be inherited from the table base.
    void fieldsChanged();
    void geometryTypeChanged();
    void spatialReferenceChanged();
    void featureSetChanged();
    void geoElementsChanged();
    void titleChanged();
    void rendererChanged();
    void layerInfoChanged();

private:
    // QQmlListProperty stores plain function pointers, so the callbacks are static and have to
    // find their table through the list argument.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    static void fieldAppend(QQmlListProperty<QmlField> *list, QmlField *field);
    static void fieldsClear(QQmlListProperty<QmlField> *list);
    static void geoElementAppend(QQmlListProperty<QmlObject> *list, QmlObject *object);
    static void geoElementsClear(QQmlListProperty<QmlObject> *list);

    // True, after setting the refusal, when the table is loaded or loading.
    bool refuseWhenLoaded(const char *function, const QString &message);
    void addField(QmlField *field);
    void appendGeoElement(QObject *object);
    void startLoad();

    // A QPointer neither owns nor keeps alive its object and turns null when that object is
    // destroyed, so test it at the time of use, not only when it is set.
    QPointer<QmlObject> m_pendingFeatureSet;
    QPointer<QmlSpatialReference> m_pendingSpatialReference;
    QmlEnums::GeometryType m_pendingGeometryType = QmlEnums::GeometryType::GeometryTypeUnknown;
    QPointer<QmlRenderer> m_pendingRenderer;
    // A destroyed field leaves a null entry behind instead of shrinking the list: after three
    // appends and one destruction the size is still 3, with one null among them.
    QList<QPointer<QmlField>> m_pendingFields;
    // Holds the core elements, not their QML wrappers, so a pending element survives the
    // destruction of its wrapper.
    QList<std::shared_ptr<QGVImpl::GeoElementImpl>> m_pendingGeoElements;
    QList<std::shared_ptr<QGVImpl::GeoElementImpl>> m_geoElements;
    // Mutable so that const readers such as fields() may fill it.
    mutable QList<std::shared_ptr<QGVImpl::FieldImpl>> m_fieldsCache;
    bool m_hasZ = false;
    bool m_hasM = false;
};

#pragma once

#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"

#include <QHash>
#include <QJsonObject>

#include <memory>

namespace QGVImpl {

class GeoElementImpl;
class LocalStore;
class RendererImpl;
class SymbolImpl;
class TerrikFeatureLayerInfoImpl;

// A feature table whose features live in memory: a LocalStore made when the table loads. The schema is what
// was set (fields, geometry type, spatial reference, hasZ, hasM); what is missing is derived at load, from
// the feature set when one is set, else from the first geo element: its attributes give the fields (an int
// Int32, a wider integer or a real Float64, a date Date, bytes Blob, anything else Text) and its geometry
// the geometry type, spatial reference, hasZ and hasM. setGeoElements and setFeatureSet copy the features
// at load; a feature set's own schema then wins over what was set. A table with neither schema nor content
// loads empty, without geometry. Until it has loaded, fields(), geometryType() and spatialReference()
// answer what was set. The table is editable once loaded; edits go to its store.
class FeatureCollectionTableImpl : public FeatureTableImpl, public FeatureSetImpl
{
    Q_OBJECT

public:
    FeatureCollectionTableImpl();
    ~FeatureCollectionTableImpl() override;

    Qelvo::TerrikRuntime::FeatureTableType featureTableType() const override;

    QList<std::shared_ptr<FieldImpl>> fields() const override;
    Qelvo::TerrikRuntime::GeometryType geometryType() const override;
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const override;
    // A new iterator over every stored feature, read now; empty before loading.
    std::shared_ptr<FeatureIteratorImpl> iterator() const override;

    void setFields(const QList<std::shared_ptr<FieldImpl>> &fields) { m_setFields = fields; }
    void setGeometryType(Qelvo::TerrikRuntime::GeometryType type) { m_setGeometryType = type; }
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    {
        m_setSpatialReference = spatialReference;
    }
    void setHasZ(bool hasZ) { m_setHasZ = hasZ; }
    void setHasM(bool hasM) { m_setHasM = hasM; }
    void setGeoElements(const QList<std::shared_ptr<GeoElementImpl>> &elements) { m_geoElements = elements; }
    std::shared_ptr<FeatureSetImpl> featureSet() const { return m_featureSet; }
    void setFeatureSet(const std::shared_ptr<FeatureSetImpl> &featureSet) { m_featureSet = featureSet; }

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    std::shared_ptr<RendererImpl> renderer() const { return m_renderer; }
    void setRenderer(const std::shared_ptr<RendererImpl> &renderer) { m_renderer = renderer; }
    // The layer description its JSON carried as "layerDefinition" (a feature service layer description,
    // kept and written back); null without one.
    std::shared_ptr<TerrikFeatureLayerInfoImpl> layerInfo() const { return m_layerInfo; }
    // By the feature's object id; null for none, an unstored feature or a feature of another table.
    std::shared_ptr<SymbolImpl> symbolOverride(const std::shared_ptr<FeatureImpl> &feature) const;
    void setSymbolOverride(
        const std::shared_ptr<FeatureImpl> &feature, const std::shared_ptr<SymbolImpl> &symbol);

    // The table's JSON form (FeatureCollectionImpl); the features are read from the store when loaded, else
    // taken from the geo elements set.
    QJsonObject toJsonObject() const;
    // A table from its JSON form, not loaded; null when the object is not a table.
    static std::shared_ptr<FeatureCollectionTableImpl> fromJsonObject(const QJsonObject &object);

protected:
    void loadContent(const LoadDone &done) override;

private:
    bool fillStore(LocalStore *store, QString *error);

    QList<std::shared_ptr<FieldImpl>> m_setFields;
    Qelvo::TerrikRuntime::GeometryType m_setGeometryType
        = Qelvo::TerrikRuntime::GeometryType::GeometryTypeUnknown;
    std::shared_ptr<SpatialReferenceImpl> m_setSpatialReference;
    bool m_setHasZ = false;
    bool m_setHasM = false;
    QList<std::shared_ptr<GeoElementImpl>> m_geoElements;
    std::shared_ptr<FeatureSetImpl> m_featureSet;
    QString m_title;
    std::shared_ptr<RendererImpl> m_renderer;
    QJsonObject m_layerDefinition;
    std::shared_ptr<TerrikFeatureLayerInfoImpl> m_layerInfo;
    QHash<qint64, std::shared_ptr<SymbolImpl>> m_symbolOverrides;
    std::unique_ptr<LocalStore> m_store;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::FeatureCollectionTableImpl>)

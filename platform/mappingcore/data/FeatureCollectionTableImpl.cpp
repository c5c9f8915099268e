/*
 * Keeps a feature table in memory by filling a LocalStore when the table loads. The setters only
 * record schema and elements; loadContent has fillStore settle the schema and copy the rows, then
 * hands the store to the base table. Load status decides which side answers: before loading the
 * recorded values, afterwards the base table and the store. iterator makes new feature objects
 * from the stored rows on each call, and symbol overrides are matched to them by object id.
 * fromJsonObject yields an unloaded table holding parsed elements, and toJsonObject writes either
 * state back.
 */
#include "FeatureCollectionTableImpl.h"

#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "FieldImpl.h"
#include "GeometryImpl.h"
#include "LocalStore.h"
#include "QGVImplJsonUtility.h"
#include "RendererImpl.h"
#include "SpatialReferenceImpl.h"
#include "TerrikFeatureLayerInfoImpl.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;
using Qelvo::TerrikRuntime::GeometryType;
using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// Picks a column type from a single sample value, for elements that bring no schema. An int 7
// gives Int32 and a qint64 7 gives Float64, which holds whole numbers exactly up to 2^53. An
// invalid value falls to the default, so an attribute without a value in the sample becomes Text.
FieldType fctFieldTypeOf(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
        return FieldType::FieldTypeInt32;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::FieldTypeFloat64;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldType::FieldTypeDate;
    case QMetaType::QByteArray:
        return FieldType::FieldTypeBlob;
    default:
        return FieldType::FieldTypeText;
    }
}

// Guards the cast of a number read from JSON: a number that is none of the listed enumerators
// reaches the default and is refused.
bool fctKnownFieldType(int type)
{
    switch (FieldType(type)) {
    case FieldType::FieldTypeInt16:
    case FieldType::FieldTypeInt32:
    case FieldType::FieldTypeGUID:
    case FieldType::FieldTypeFloat32:
    case FieldType::FieldTypeFloat64:
    case FieldType::FieldTypeDate:
    case FieldType::FieldTypeText:
    case FieldType::FieldTypeOID:
    case FieldType::FieldTypeGlobalID:
    case FieldType::FieldTypeBlob:
    case FieldType::FieldTypeGeometry:
        return true;
    default:
        return false;
    }
}

QJsonValue fctJsonValue(const QVariant &value)
{
    // Nulls must be caught before the switch, since a null date or byte array would otherwise be
    // written as an empty text and not as JSON null.
    if (!value.isValid() || value.isNull() || value.userType() == QMetaType::Nullptr)
        return QJsonValue::Null;
    switch (value.userType()) {
    case QMetaType::QDateTime:
        // Converted to UTC first, so that the text does not depend on the local zone: 14:30 at
        // +02:00 is written with the time 12:30:00.000Z.
        return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    default:
        return QJsonValue::fromVariant(value);
    }
}

// The reverse of fctJsonValue, led by the declared field type because JSON has no dates or bytes
// of its own. A value of the wrong JSON kind becomes null and does not fail the read.
QVariant fctValueOf(const QJsonValue &value, FieldType type)
{
    if (value.isNull() || value.isUndefined())
        return QVariant();
    switch (type) {
    case FieldType::FieldTypeInt16:
    case FieldType::FieldTypeInt32:
        // Text is not converted: the string "5" in an integer field gives null.
        return value.isDouble() ? QVariant(value.toInt()) : QVariant();
    case FieldType::FieldTypeFloat32:
    case FieldType::FieldTypeFloat64:
        return value.isDouble() ? QVariant(value.toDouble()) : QVariant();
    case FieldType::FieldTypeDate: {
        const QDateTime when = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        return when.isValid() ? QVariant(when) : QVariant();
    }
    case FieldType::FieldTypeBlob:
        return QByteArray::fromBase64(value.toString().toLatin1());
    default:
        // Anything that is not text is turned into it, so the number 12 in a Text field reads as
        // "12".
        return value.isString() ? QVariant(value.toString()) : QVariant(value.toVariant().toString());
    }
}

} // namespace

FeatureCollectionTableImpl::FeatureCollectionTableImpl()
    : FeatureTableImpl(QString(), QString())
{ }

// Defined here, where LocalStore is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
FeatureCollectionTableImpl::~FeatureCollectionTableImpl() = default;

Qelvo::TerrikRuntime::FeatureTableType FeatureCollectionTableImpl::featureTableType() const
{
    return Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeFeatureCollectionTable;
}

QList<std::shared_ptr<FieldImpl>> FeatureCollectionTableImpl::fields() const
{
    // Fields derived during loading are never written back to m_setFields, so they show only
    // through the base table once loaded.
    return loadStatus() == LoadStatus::LoadStatusLoaded ? FeatureTableImpl::fields() : m_setFields;
}

GeometryType FeatureCollectionTableImpl::geometryType() const
{
    return loadStatus() == LoadStatus::LoadStatusLoaded ? FeatureTableImpl::geometryType()
                                                        : m_setGeometryType;
}

std::shared_ptr<SpatialReferenceImpl> FeatureCollectionTableImpl::spatialReference() const
{
    return loadStatus() == LoadStatus::LoadStatusLoaded ? FeatureTableImpl::spatialReference()
                                                        : m_setSpatialReference;
}

std::shared_ptr<FeatureIteratorImpl> FeatureCollectionTableImpl::iterator() const
{
    QList<std::shared_ptr<FeatureImpl>> features;
    QList<LocalStore::StoredRow> rows;
    QString error;
    // The answer is never null: an unloaded table, or a read that fails, gives an iterator over no
    // features.
    if (loadStatus() == LoadStatus::LoadStatusLoaded && m_store
        && LocalStore::readAll(m_store->path(), tableName(), &rows, &error)) {
        // Features take a non-const table, hence the cast. They hold it weakly, so an iterator
        // does not keep the table alive.
        auto self = std::const_pointer_cast<FeatureTableImpl>(shared_from_this());
        const auto reference = FeatureTableImpl::spatialReference();
        for (const auto &row : qAsConst(rows)) {
            auto attributes = std::make_shared<AttributeListImpl>();
            attributes->coreSet(row.attributes);
            auto geometry = row.geometry.type() == GeometryType::GeometryTypeUnknown
                ? nullptr
                : GeometryImpl::create(row.geometry, reference);
            auto feature = std::make_shared<FeatureImpl>(self, attributes, geometry);
            // Marks the feature as a stored row; without this refresh would answer false and
            // symbol overrides would ignore it.
            feature->setStored(row.objectId);
            features.append(feature);
        }
    }
    return std::make_shared<FeatureIteratorImpl>(features);
}

std::shared_ptr<SymbolImpl> FeatureCollectionTableImpl::symbolOverride(
    const std::shared_ptr<FeatureImpl> &feature) const
{
    // Object ids identify rows only within one table, so a feature of another table with the same
    // id must not match.
    if (!feature || !feature->isStored() || feature->featureTable().get() != this)
        return nullptr;
    return m_symbolOverrides.value(feature->objectId());
}

void FeatureCollectionTableImpl::setSymbolOverride(
    const std::shared_ptr<FeatureImpl> &feature, const std::shared_ptr<SymbolImpl> &symbol)
{
    if (!feature || !feature->isStored() || feature->featureTable().get() != this)
        return;
    // Keyed by id and not by feature object, so an override set on one iterator's feature is found
    // through another iterator's feature for the same row. A null symbol clears the override.
    if (symbol)
        m_symbolOverrides.insert(feature->objectId(), symbol);
    else
        m_symbolOverrides.remove(feature->objectId());
}

void FeatureCollectionTableImpl::loadContent(const LoadDone &done)
{
    // The store is filled while still local and becomes m_store only on success, so a failed load
    // leaves no half-filled store behind.
    auto store = std::make_unique<LocalStore>();
    QString error;
    if (!fillStore(store.get(), &error)) {
        done(std::make_shared<ErrorImpl>(
            error, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, m_title));
        return;
    }
    m_store = std::move(store);
    // The name must equal the one fillStore passes to begin, as it is how the rows are found
    // again.
    setStore(m_store->path(), QStringLiteral("features"), true);
    Vertex lower, upper;
    const bool any = m_store->extent(&lower, &upper);
    setStoreExtent(any, lower, upper);
    // Comes last, when the store and extent are in place, and passes done on to the base; the
    // failure path above has already called done and must not get here.
    FeatureTableImpl::loadContent(done);
}

// Settles the schema, opens the store's table with it, then inserts one row for each non-null
// element. Returns false at the first store failure, with the text in error.
bool FeatureCollectionTableImpl::fillStore(LocalStore *store, QString *error)
{
    // Works on copies, so what was set on the table stays as it was and what is derived lasts only
    // for this call.
    QList<std::shared_ptr<FieldImpl>> fields = m_setFields;
    GeometryType geometryType = m_setGeometryType;
    auto reference = m_setSpatialReference;
    bool hasZ = m_setHasZ;
    bool hasM = m_setHasM;
    QList<std::shared_ptr<GeoElementImpl>> elements = m_geoElements;

    // A feature set replaces the fields, geometry type, reference and elements outright, even
    // where its own are empty; gaps are then filled from its first feature. hasZ and hasM are not
    // asked of it.
    if (m_featureSet) {
        fields = m_featureSet->fields();
        geometryType = m_featureSet->geometryType();
        reference = m_featureSet->spatialReference();
        elements.clear();
        if (auto iterator = m_featureSet->iterator()) {
            for (const auto &feature : iterator->features())
                elements.append(feature);
        }
    }

    // What is missing comes from the first element.
    const std::shared_ptr<GeoElementImpl> first = elements.isEmpty() ? nullptr : elements.constFirst();
    // A feature's own table gives its schema; other elements give theirs through their attributes.
    if (const auto feature = std::dynamic_pointer_cast<FeatureImpl>(first); feature && fields.isEmpty()) {
        // A feature whose table is gone, or was never there as with those from fromJsonObject,
        // leaves fields empty and falls through to the attributes below.
        if (const auto table = feature->featureTable())
            fields = table->fields();
    }
    if (first && fields.isEmpty() && first->attributes()) {
        for (const auto &entry : first->attributes()->entries())
            fields.append(std::make_shared<FieldImpl>(entry.first, fctFieldTypeOf(entry.second), true, true));
    }
    if (first && first->geometry()) {
        const auto geometry = first->geometry();
        if (geometryType == GeometryType::GeometryTypeUnknown)
            geometryType = geometry->model().type() == GeometryType::GeometryTypeEnvelope
                ? GeometryType::GeometryTypePolygon
                : geometry->model().type();
        if (!reference)
            reference = geometry->spatialReference();
        // The flags can only be switched on here: with hasZ set to false and a first geometry that
        // has Z, the table gets Z.
        hasZ = hasZ || geometry->model().hasZ();
        hasM = hasM || geometry->model().hasM();
    }

    const QString tableName = QStringLiteral("features");
    if (!store->begin(tableName, fields, geometryType, hasZ, hasM, reference, error))
        return false;
    // Values are built against the store's own field list, read after begin, and not against the
    // list that was passed in.
    const auto stored = store->fields();
    QVector<QVariant> values;
    for (const auto &element : qAsConst(elements)) {
        if (!element)
            continue;
        values.clear();
        const auto attributes = element->attributes();
        for (const auto &field : stored) {
            // Incoming object ids are not carried over, so an element's id before loading says
            // nothing about its row's id. The geometry travels as a separate argument.
            if (field->fieldType() == FieldType::FieldTypeOID
                || field->fieldType() == FieldType::FieldTypeGeometry)
                continue;
            QVariant value;
            if (attributes) {
                // Names match without regard to case, and the loop runs to the end, so of "Name"
                // and a later "NAME" the later value is taken.
                for (const auto &entry : attributes->entries()) {
                    if (entry.first.compare(field->name(), Qt::CaseInsensitive) == 0)
                        value = entry.second;
                }
            }
            // Appended even when no attribute matched: the null holds the field's position, and
            // skipping it would shift the values after it.
            values.append(value);
        }
        // An element without a usable geometry still becomes a row: a line in a point table keeps
        // its attributes and loses only its shape.
        GeometryModel model;
        if (const auto geometry = element->geometry()) {
            model = geometry->model();
            if (model.type() == GeometryType::GeometryTypeEnvelope)
                model = GeometryModel();
            // A geometry of another kind than the table's is no geometry of this table.
            if (model.type() != geometryType)
                model = GeometryModel();
        }
        if (!store->insert(-1, values, &model, error))
            return false;
    }
    return store->finish(error);
}

QJsonObject FeatureCollectionTableImpl::toJsonObject() const
{
    QJsonObject object;
    object.insert(QStringLiteral("title"), m_title);
    object.insert(QStringLiteral("geometryType"), int(geometryType()));
    // The flags have no override that answers before loading, unlike geometryType,
    // spatialReference and fields, so the choice is made here.
    const bool loaded = loadStatus() == LoadStatus::LoadStatusLoaded;
    object.insert(QStringLiteral("hasZ"), loaded ? hasZ() : m_setHasZ);
    object.insert(QStringLiteral("hasM"), loaded ? hasM() : m_setHasM);
    if (const auto reference = spatialReference())
        object.insert(QStringLiteral("spatialReference"), reference->toJsonObject());
    QJsonArray fieldArray;
    for (const auto &field : fields()) {
        QJsonObject f;
        f.insert(QStringLiteral("name"), field->name());
        f.insert(QStringLiteral("type"), int(field->fieldType()));
        if (!field->alias().isEmpty())
            f.insert(QStringLiteral("alias"), field->alias());
        if (field->length() > 0)
            f.insert(QStringLiteral("length"), field->length());
        fieldArray.append(f);
    }
    object.insert(QStringLiteral("fields"), fieldArray);
    if (m_renderer)
        object.insert(QStringLiteral("renderer"), m_renderer->toJsonObject());
    // Written from the kept JSON and not from m_layerInfo, so members the parsed form does not
    // hold are not lost.
    if (!m_layerDefinition.isEmpty())
        object.insert(QStringLiteral("layerDefinition"), m_layerDefinition);

    QJsonArray featureArray;
    const auto add = [&featureArray](const std::shared_ptr<AttributeListImpl> &attributes,
                         const std::shared_ptr<GeometryImpl> &geometry) {
        QJsonObject feature;
        QJsonObject values;
        if (attributes) {
            for (const auto &entry : attributes->entries())
                values.insert(entry.first, fctJsonValue(entry.second));
        }
        feature.insert(QStringLiteral("attributes"), values);
        if (geometry)
            feature.insert(
                QStringLiteral("geometry"), QJsonDocument::fromJson(geometry->toJson().toUtf8()).object());
        featureArray.append(feature);
    };
    // Once loaded the store is the source, so edits made since then are written; before that the
    // elements are written as they were given.
    if (loaded) {
        for (const auto &feature : iterator()->features())
            add(feature->attributes(), feature->geometry());
    } else {
        for (const auto &element : m_geoElements) {
            if (element)
                add(element->attributes(), element->geometry());
        }
    }
    object.insert(QStringLiteral("features"), featureArray);
    return object;
}

std::shared_ptr<FeatureCollectionTableImpl> FeatureCollectionTableImpl::fromJsonObject(
    const QJsonObject &object)
{
    // Either array is enough to count as a table; features without fields get their schema at
    // load.
    if (!object.value(QStringLiteral("fields")).isArray()
        && !object.value(QStringLiteral("features")).isArray())
        return nullptr;
    auto table = std::make_shared<FeatureCollectionTableImpl>();
    table->m_title = object.value(QStringLiteral("title")).toString();
    // A missing, non-numeric or out-of-range type leaves the geometry type unknown, and loading
    // then takes it from the first feature.
    const int type = object.value(QStringLiteral("geometryType")).toInt(-1);
    if (type >= int(GeometryType::GeometryTypePoint) && type <= int(GeometryType::GeometryTypeMultipoint))
        table->m_setGeometryType = GeometryType(type);
    table->m_setHasZ = object.value(QStringLiteral("hasZ")).toBool();
    table->m_setHasM = object.value(QStringLiteral("hasM")).toBool();
    table->m_layerDefinition = object.value(QStringLiteral("layerDefinition")).toObject();
    if (!table->m_layerDefinition.isEmpty())
        table->m_layerInfo = TerrikFeatureLayerInfoImpl::fromJsonObject(table->m_layerDefinition);
    const QJsonValue reference = object.value(QStringLiteral("spatialReference"));
    if (reference.isObject())
        table->m_setSpatialReference = SpatialReferenceImpl::fromJson(JsonUtility::toString(reference));
    // Lower-cased field names with their types. It both rejects repeated fields, where the first
    // wins, and tells how each attribute value below is to be read.
    QHash<QString, FieldType> types;
    for (const QJsonValue &value : object.value(QStringLiteral("fields")).toArray()) {
        const QJsonObject f = value.toObject();
        const QString name = f.value(QStringLiteral("name")).toString();
        // A field without a type counts as Text, while one with an unknown type number is dropped;
        // its attribute values are still kept as plain JSON values.
        const int fieldType = f.value(QStringLiteral("type")).toInt(int(FieldType::FieldTypeText));
        if (name.isEmpty() || types.contains(name.toLower()) || !fctKnownFieldType(fieldType))
            continue;
        auto field = std::make_shared<FieldImpl>(
            name, FieldType(fieldType), true, true, std::max(0, f.value(QStringLiteral("length")).toInt()));
        field->setAlias(f.value(QStringLiteral("alias")).toString());
        types.insert(name.toLower(), field->fieldType());
        table->m_setFields.append(field);
    }
    const QJsonValue renderer = object.value(QStringLiteral("renderer"));
    if (renderer.isObject())
        table->m_renderer = RendererImpl::fromJson(JsonUtility::toString(renderer));
    for (const QJsonValue &value : object.value(QStringLiteral("features")).toArray()) {
        const QJsonObject f = value.toObject();
        QList<QPair<QString, QVariant>> entries;
        const QJsonObject attributes = f.value(QStringLiteral("attributes")).toObject();
        for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
            // An attribute with no declared field keeps its JSON kind. When no fields are declared
            // at all, loading makes a number Float64 and a boolean Int32.
            const FieldType fieldType = types.value(it.key().toLower(), FieldType::FieldTypeUnknown);
            entries.append({ it.key(),
                fieldType == FieldType::FieldTypeUnknown ? it.value().toVariant()
                                                         : fctValueOf(it.value(), fieldType) });
        }
        auto list = std::make_shared<AttributeListImpl>();
        list->coreSet(entries);
        const QJsonValue geometry = f.value(QStringLiteral("geometry"));
        std::shared_ptr<GeometryImpl> shape;
        if (geometry.isObject()) {
            QJsonObject g = geometry.toObject();
            // A geometry's own reference wins; the table's is copied in only when the geometry
            // names none.
            if (!g.contains(QStringLiteral("spatialReference")) && reference.isObject())
                g.insert(QStringLiteral("spatialReference"), reference);
            shape = GeometryImpl::fromJson(JsonUtility::toString(g));
        }
        // Made without a table and not stored: these are only input for loading, after which
        // iterator gives out different objects.
        table->m_geoElements.append(std::make_shared<FeatureImpl>(nullptr, list, shape));
    }
    return table;
}

} // namespace QGVImpl

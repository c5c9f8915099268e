/*
 * Makes a feature collection table usable from QML both as a declared object and from script.
 * Until the component is complete, most setters and declared children fill pending members;
 * componentComplete then picks one source of content, passes it to the core table and starts the
 * load where there is something to load. After that the setters write to the core directly. Those
 * that define the schema or the content refuse once the table is loaded, while title, renderer and
 * symbol overrides stay open. Reading goes to the core table, with wrappers made on demand.
 */
#include "QmlFeatureCollectionTable.h"

#include "FeatureCollectionTableImpl.h"
#include "FeatureImpl.h"
#include "FieldImpl.h"
#include "QmlFeature.h"
#include "QmlFeatureQueryResult.h"
#include "QmlField.h"
#include "QmlGeoElement.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRenderer.h"
#include "QmlRendererFactory.h"
#include "QmlSpatialReference.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "QmlTerrikFeatureLayerInfo.h"
#include "RendererImpl.h"
#include "SpatialReferenceImpl.h"
#include "SymbolImpl.h"
#include "TerrikFeatureLayerInfoImpl.h"
#include "TerrikRuntimeLogging.h"

using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// For "fields" the text reads: Cannot set fields property on FeatureCollectionTable after it's
// loaded.
QString collectionTableLoadedText(const char *property)
{
    return QStringLiteral("Cannot set %1 property on FeatureCollectionTable after it's loaded")
        .arg(QLatin1String(property));
}

} // namespace

QmlFeatureCollectionTable::QmlFeatureCollectionTable(QObject *parent)
    : QmlFeatureCollectionTable(std::make_shared<QGVImpl::FeatureCollectionTableImpl>(), parent)
{ }

QmlFeatureCollectionTable::QmlFeatureCollectionTable(
    const std::shared_ptr<QGVImpl::FeatureCollectionTableImpl> &table, QObject *parent)
    : QmlFeatureTable(table, parent)
{ }

QmlFeatureCollectionTable::~QmlFeatureCollectionTable() = default;

QGVImpl::FeatureCollectionTableImpl *QmlFeatureCollectionTable::rtFeatureCollectionTableImpl() const
{
    // The base class stores a plain feature table pointer. The unchecked cast holds because both
    // constructors accept nothing but a FeatureCollectionTableImpl.
    return static_cast<QGVImpl::FeatureCollectionTableImpl *>(rtFeatureTableImplSP().get());
}

std::shared_ptr<QGVImpl::FeatureCollectionTableImpl>
QmlFeatureCollectionTable::rtFeatureCollectionTableImplSP() const
{
    return std::static_pointer_cast<QGVImpl::FeatureCollectionTableImpl>(rtFeatureTableImplSP());
}

const QGVImpl::FeatureSetImpl *QmlFeatureCollectionTable::rtFeatureSetImpl() const
{
    // A collection table is itself a feature set, so these accessors return the same object under
    // its base type.
    return rtFeatureCollectionTableImpl();
}

QGVImpl::FeatureSetImpl *QmlFeatureCollectionTable::rtFeatureSetImpl()
{
    return rtFeatureCollectionTableImpl();
}

std::shared_ptr<QGVImpl::FeatureSetImpl> QmlFeatureCollectionTable::rtFeatureSetImplSP()
{
    return rtFeatureCollectionTableImplSP();
}

std::shared_ptr<QGVImpl::FeatureSetImpl> QmlFeatureCollectionTable::rtFeatureSetImplSP() const
{
    return rtFeatureCollectionTableImplSP();
}

bool QmlFeatureCollectionTable::refuseWhenLoaded(const char *function, const QString &message)
{
    // Returns true when the call was refused; callers must then leave before changing or
    // announcing anything.
    return QmlLoadableHelper::refuseWhenLoaded(this, QML_GEODATABASE(), function, message);
}

QQmlListProperty<QmlField> QmlFeatureCollectionTable::fields() const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    // Refreshed from the core at each read. The list must be a member, because the returned
    // property keeps its address and reads it after this method has ended.
    m_fieldsCache = impl ? impl->fields() : QList<std::shared_ptr<QGVImpl::FieldImpl>>();
    auto *self = const_cast<QmlFeatureCollectionTable *>(this);
    // Counting and reading use the plain QmlField callbacks over the cache, but append and clear
    // are the table's own, since they need the load check and must reach the core.
    return QQmlListProperty<QmlField>(self, &m_fieldsCache, &QmlFeatureCollectionTable::fieldAppend,
        &QmlField::listCount, &QmlField::listAt, &QmlFeatureCollectionTable::fieldsClear);
}

void QmlFeatureCollectionTable::addField(QmlField *field)
{
    auto *impl = rtFeatureCollectionTableImpl();
    if (!field || !impl)
        return;
    // Keeps a list property that was handed out earlier in step with the core, as it reads this
    // cache.
    m_fieldsCache.append(field->rtFieldImplSP());
    // The core takes whole lists, so its current one is copied, extended and set again: two fields
    // plus this one are set as three.
    auto reported = impl->fields();
    reported.append(field->rtFieldImplSP());
    impl->setFields(reported);
}

void QmlFeatureCollectionTable::fieldAppend(QQmlListProperty<QmlField> *list, QmlField *field)
{
    auto *table = qobject_cast<QmlFeatureCollectionTable *>(list->object);
    if (!table || !field)
        return;
    // The check sits here and not in addField, which componentComplete also calls.
    if (table->refuseWhenLoaded(Q_FUNC_INFO, collectionTableLoadedText("fields")))
        return;
    table->addField(field);
    emit table->fieldsChanged();
}

void QmlFeatureCollectionTable::fieldsClear(QQmlListProperty<QmlField> *list)
{
    auto *table = qobject_cast<QmlFeatureCollectionTable *>(list->object);
    if (!table || table->refuseWhenLoaded(Q_FUNC_INFO, collectionTableLoadedText("fields")))
        return;
    // Both the cache and the core are emptied; clearing one alone would let an open list property
    // and the table disagree.
    table->m_fieldsCache.clear();
    if (auto *impl = table->rtFeatureCollectionTableImpl())
        impl->setFields({});
    emit table->fieldsChanged();
}

QmlEnums::GeometryType QmlFeatureCollectionTable::geometryType() const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    return impl ? static_cast<QmlEnums::GeometryType>(impl->geometryType())
                : QmlEnums::GeometryType::GeometryTypeUnknown;
}

void QmlFeatureCollectionTable::setGeometryType(QmlEnums::GeometryType geometryType)
{
    if (refuseWhenLoaded(Q_FUNC_INFO, collectionTableLoadedText("geometryType")))
        return;
    // During creation the value waits for componentComplete, where it is used if neither a feature
    // set nor geo elements were given.
    if (isInstantiating())
        m_pendingGeometryType = geometryType;
    else if (auto *impl = rtFeatureCollectionTableImpl())
        impl->setGeometryType(static_cast<Qelvo::TerrikRuntime::GeometryType>(geometryType));
    emit geometryTypeChanged();
}

QmlSpatialReference *QmlFeatureCollectionTable::spatialReference() const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    const auto reference = impl ? impl->spatialReference() : nullptr;
    return reference ? javaScriptOwned(new QmlSpatialReference(reference, nullptr)) : nullptr;
}

void QmlFeatureCollectionTable::setSpatialReference(QmlSpatialReference *spatialReference)
{
    // Null is ignored without a refusal or a signal, so a reference cannot be reset with it.
    if (!spatialReference)
        return;
    if (refuseWhenLoaded(Q_FUNC_INFO, collectionTableLoadedText("spatialReference")))
        return;
    if (isInstantiating())
        m_pendingSpatialReference = spatialReference;
    else if (auto *impl = rtFeatureCollectionTableImpl())
        impl->setSpatialReference(spatialReference->rtSpatialReferenceImplSP());
    emit spatialReferenceChanged();
}

bool QmlFeatureCollectionTable::hasZ() const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    // A loaded table answers from the core. The qualified name calls the FeatureTableImpl version
    // directly, without virtual dispatch; before loading, the member's value is returned.
    return impl && impl->loadStatus() == LoadStatus::LoadStatusLoaded ? impl->FeatureTableImpl::hasZ()
                                                                      : m_hasZ;
}

void QmlFeatureCollectionTable::setHasZ(bool hasZ)
{
    if (refuseWhenLoaded(Q_FUNC_INFO, collectionTableLoadedText("hasZ")))
        return;
    if (isInstantiating())
        m_hasZ = hasZ;
    else if (auto *impl = rtFeatureCollectionTableImpl())
        impl->setHasZ(hasZ);
    emit hasZChanged();
}

bool QmlFeatureCollectionTable::hasM() const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    return impl && impl->loadStatus() == LoadStatus::LoadStatusLoaded ? impl->FeatureTableImpl::hasM()
                                                                      : m_hasM;
}

void QmlFeatureCollectionTable::setHasM(bool hasM)
{
    if (refuseWhenLoaded(Q_FUNC_INFO, collectionTableLoadedText("hasM")))
        return;
    if (isInstantiating())
        m_hasM = hasM;
    else if (auto *impl = rtFeatureCollectionTableImpl())
        impl->setHasM(hasM);
    emit hasMChanged();
}

QmlObject *QmlFeatureCollectionTable::featureSet() const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    const auto set = impl ? impl->featureSet() : nullptr;
    // A table serving as feature set gets its own table wrapper; another kind goes to the feature
    // set factory. The cast also gives null for a null set, which then takes the factory path.
    if (auto table = std::dynamic_pointer_cast<QGVImpl::FeatureCollectionTableImpl>(set))
        return CreateModeOneToOne::wrapperFor<QmlFeatureCollectionTable>(table);
    return QmlFeatureSetFactory::create(set);
}

void QmlFeatureCollectionTable::setFeatureSet(QmlObject *featureSet)
{
    if (!featureSet)
        return;
    if (refuseWhenLoaded(Q_FUNC_INFO, collectionTableLoadedText("featureSet")))
        return;
    // QmlFeatureSet is a second base beside QmlObject, so a cross cast through RTTI finds it. The
    // result is null for a QML object that is no feature set.
    auto *set = dynamic_cast<QmlFeatureSet *>(featureSet);
    if (!set) {
        setRefusal(
            QML_GEODATABASE(), Q_FUNC_INFO, QStringLiteral("'featureSet' does not inherit from FeatureSet."));
        return;
    }
    // Holds the QML object and not its implementation, because componentComplete may still have to
    // wait for its load.
    if (isInstantiating())
        m_pendingFeatureSet = featureSet;
    else if (auto *impl = rtFeatureCollectionTableImpl())
        impl->setFeatureSet(set->rtFeatureSetImplSP());
    emit featureSetChanged();
}

QQmlListProperty<QmlObject> QmlFeatureCollectionTable::geoElements()
{
    return QQmlListProperty<QmlObject>(this, &m_geoElements, &QmlFeatureCollectionTable::geoElementAppend,
        &QmlGeoElement::listCount, &QmlGeoElement::listAt, &QmlFeatureCollectionTable::geoElementsClear);
}

// The common path for the list property and for declared children, so both obey the same checks.
void QmlFeatureCollectionTable::appendGeoElement(QObject *object)
{
    QmlGeoElement *element = QmlGeoElement::fromQObject(object);
    if (!element)
        return;
    if (refuseWhenLoaded(Q_FUNC_INFO, collectionTableLoadedText("geoElements")))
        return;
    if (isInstantiating()) {
        // Keeps the core element by shared pointer, so its QML wrapper need not survive until
        // completion.
        m_pendingGeoElements.append(element->rtGeoElementImplSP());
        return;
    }
    m_geoElements.append(element->rtGeoElementImplSP());
    // The full list is set again at each append: with two elements present, the third call passes
    // three.
    if (auto *impl = rtFeatureCollectionTableImpl())
        impl->setGeoElements(m_geoElements);
    emit geoElementsChanged();
}

void QmlFeatureCollectionTable::geoElementAppend(QQmlListProperty<QmlObject> *list, QmlObject *object)
{
    if (auto *table = qobject_cast<QmlFeatureCollectionTable *>(list->object))
        table->appendGeoElement(object);
}

void QmlFeatureCollectionTable::geoElementsClear(QQmlListProperty<QmlObject> *list)
{
    auto *table = qobject_cast<QmlFeatureCollectionTable *>(list->object);
    if (!table || table->refuseWhenLoaded(Q_FUNC_INFO, collectionTableLoadedText("geoElements")))
        return;
    // Before completion nothing has reached the core, so dropping the waiting elements is enough
    // and no signal is due.
    if (table->isInstantiating()) {
        table->m_pendingGeoElements.clear();
        return;
    }
    table->m_geoElements.clear();
    if (auto *impl = table->rtFeatureCollectionTableImpl())
        impl->setGeoElements({});
    emit table->geoElementsChanged();
}

QmlFeatureIterator *QmlFeatureCollectionTable::iterator() const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    // Null before the load has finished and after a failed one, so scripts must check the result.
    if (!impl || impl->loadStatus() != LoadStatus::LoadStatusLoaded)
        return nullptr;
    // Each call gives a new iterator object that JavaScript owns.
    return javaScriptOwned(new QmlFeatureIterator(impl->iterator(), nullptr));
}

QString QmlFeatureCollectionTable::title() const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    return impl ? impl->title() : QString();
}

void QmlFeatureCollectionTable::setTitle(const QString &title)
{
    auto *impl = rtFeatureCollectionTableImpl();
    // Setting the same title again is silent, which also stops a two-way binding from looping.
    // There is no load check.
    if (!impl || impl->title() == title)
        return;
    impl->setTitle(title);
    emit titleChanged();
}

QmlRenderer *QmlFeatureCollectionTable::renderer() const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    return impl ? QmlRendererFactory::create(impl->renderer()) : nullptr;
}

void QmlFeatureCollectionTable::setRenderer(QmlRenderer *renderer)
{
    // Null is passed on and takes the renderer away from the core table.
    if (auto *impl = rtFeatureCollectionTableImpl())
        impl->setRenderer(renderer ? renderer->rtRendererImplSP() : nullptr);
    emit rendererChanged();
}

QmlSymbol *QmlFeatureCollectionTable::symbolOverride(QmlFeature *feature) const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    return impl
        ? QmlSymbolFactory::create(impl->symbolOverride(feature ? feature->rtFeatureImplSP() : nullptr))
        : nullptr;
}

void QmlFeatureCollectionTable::setSymbolOverride(QmlFeature *feature, QmlSymbol *symbol)
{
    auto *impl = rtFeatureCollectionTableImpl();
    // All three are required, so a null symbol does not remove an earlier override.
    if (impl && feature && symbol)
        impl->setSymbolOverride(feature->rtFeatureImplSP(), symbol->rtSymbolImplSP());
}

QQmlListProperty<QObject> QmlFeatureCollectionTable::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlFeatureCollectionTable::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlFeatureCollectionTable::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *table = qobject_cast<QmlFeatureCollectionTable *>(list->object);
    if (!object || !table)
        return;
    // The tests sort a child by class; at most one branch takes it.
    if (auto *reference = qobject_cast<QmlSpatialReference *>(object)) {
        if (table->isInstantiating())
            table->m_pendingSpatialReference = reference;
        else
            table->setSpatialReference(reference);
    } else if (object->qt_metacast("QmlRenderer")) {
        // Gives the pointer already adjusted to QmlRenderer, so the static cast from void is
        // valid.
        auto *renderer = static_cast<QmlRenderer *>(object->qt_metacast("QmlRenderer"));
        if (table->isInstantiating())
            table->m_pendingRenderer = renderer;
        else
            table->setRenderer(renderer);
    } else if (auto *field = qobject_cast<QmlField *>(object)) {
        // After completion a field goes through the fields list, with its refusal.
        if (table->isInstantiating()) {
            table->m_pendingFields.append(field);
        } else {
            // A fresh list property is built merely to call the append callback, which finds the
            // table in its object member and then checks, adds and signals.
            auto fields = table->fields();
            fieldAppend(&fields, field);
        }
    } else if (QmlGeoElement::fromQObject(object)) {
        // Likewise a geo element through the geoElements list.
        table->appendGeoElement(object);
    }
    // Called for each child, recognised or not, so the base keeps the complete list of objects.
    QmlFeatureTable::objectAppend(list, object);
}

void QmlFeatureCollectionTable::startLoad()
{
    if (auto *impl = rtFeatureCollectionTableImpl())
        impl->load();
}

void QmlFeatureCollectionTable::componentComplete()
{
    QmlObject::componentComplete();
    auto *impl = rtFeatureCollectionTableImpl();
    if (!impl)
        return;
    // Turns true once content was given that the load below should use. A bare table stays
    // unloaded until someone calls load.
    bool handed = false;
    // Sources are tried in fixed order: a feature set wins over geo elements, and these win over a
    // schema built from reference, fields and geometry type.
    if (m_pendingFeatureSet) {
        auto *source = qobject_cast<QmlFeatureCollectionTable *>(m_pendingFeatureSet.data());
        // Another table can serve as source after its load. Until then the work is left to the
        // connection, and handed stays false so that no load starts here.
        if (source && source->loadStatus() != QmlEnums::LoadStatus::LoadStatusLoaded) {
            QPointer<QmlFeatureCollectionTable> weakSource(source);
            connect(source, &QmlFeatureTable::loadStatusChanged, this, [this, weakSource]() {
                // The status signal also fires for loading and failure, so the handler waits for
                // the loaded state; the weak pointer covers a source deleted in between.
                if (!weakSource || weakSource->loadStatus() != QmlEnums::LoadStatus::LoadStatusLoaded)
                    return;
                if (auto *own = rtFeatureCollectionTableImpl()) {
                    own->setFeatureSet(weakSource->rtFeatureSetImplSP());
                    own->load();
                }
            });
        } else if (auto *set = dynamic_cast<QmlFeatureSet *>(m_pendingFeatureSet.data())) {
            impl->setFeatureSet(set->rtFeatureSetImplSP());
            startLoad();
        }
    } else if (!m_pendingGeoElements.isEmpty()) {
        m_geoElements += m_pendingGeoElements;
        m_pendingGeoElements.clear();
        // The fields go in before the elements are set, and all of it precedes the load.
        for (const auto &field : qAsConst(m_pendingFields))
            addField(field);
        impl->setGeoElements(m_geoElements);
        emit geoElementsChanged();
        handed = true;
    } else {
        if (m_pendingSpatialReference) {
            impl->setSpatialReference(m_pendingSpatialReference->rtSpatialReferenceImplSP());
            handed = true;
        }
        for (const auto &field : qAsConst(m_pendingFields)) {
            if (field) {
                addField(field);
                handed = true;
            }
        }
        // Unknown doubles as the mark for "not given" and so starts no load by itself.
        if (m_pendingGeometryType != QmlEnums::GeometryType::GeometryTypeUnknown) {
            impl->setGeometryType(static_cast<Qelvo::TerrikRuntime::GeometryType>(m_pendingGeometryType));
            handed = true;
        }
    }
    m_pendingFields.clear();
    m_pendingFeatureSet.clear();
    // Passed on in all three branches, and ahead of the load that handed triggers.
    impl->setHasM(m_hasM);
    impl->setHasZ(m_hasZ);
    if (handed)
        startLoad();
    if (m_pendingRenderer) {
        // Uses the public setter, so the change is announced; a renderer may be set although a
        // load has already begun.
        setRenderer(m_pendingRenderer);
        m_pendingRenderer.clear();
    }
}

void QmlFeatureCollectionTable::emitLoadablePropertiesChanged()
{
    // Tells bindings to read layerInfo again when the loadable state has changed.
    emit layerInfoChanged();
}

int QmlFeatureCollectionTable::listCount(QQmlListProperty<QmlFeatureCollectionTable> *list)
{
    // Unlike the field and element lists, this one works straight on an ImplList that its creator
    // must supply; data may not be null.
    return static_cast<ImplList *>(list->data)->size();
}

QmlFeatureCollectionTable *QmlFeatureCollectionTable::listAt(
    QQmlListProperty<QmlFeatureCollectionTable> *list, int index)
{
    const auto *tables = static_cast<ImplList *>(list->data);
    if (index < 0 || index >= tables->size())
        return nullptr;
    // Asks for the wrapper belonging to this table, so that repeated reads do not treat it as a
    // new one.
    return CreateModeOneToOne::wrapperFor<QmlFeatureCollectionTable>(tables->at(index));
}

void QmlFeatureCollectionTable::listAppend(
    QQmlListProperty<QmlFeatureCollectionTable> *list, QmlFeatureCollectionTable *table)
{
    // The list takes a share in the core table, which therefore outlives its QML wrapper if need
    // be.
    if (table)
        static_cast<ImplList *>(list->data)->append(table->rtFeatureCollectionTableImplSP());
}

void QmlFeatureCollectionTable::listClear(QQmlListProperty<QmlFeatureCollectionTable> *list)
{
    static_cast<ImplList *>(list->data)->clear();
}

QmlTerrikFeatureLayerInfo *QmlFeatureCollectionTable::layerInfo() const
{
    const auto *impl = rtFeatureCollectionTableImpl();
    const auto info = impl ? impl->layerInfo() : nullptr;
    // Null while the core has no layer info; otherwise each read makes a new object for JavaScript
    // to collect.
    return info ? javaScriptOwned(new QmlTerrikFeatureLayerInfo(info, nullptr)) : nullptr;
}

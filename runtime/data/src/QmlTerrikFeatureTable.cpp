/*
 * Bridges a core feature table to QML. Schema getters read from the core object and fall back to
 * an empty, zero or null value when there is none. Asynchronous work goes through startTerrik(),
 * which gives a QmlGuardedTask the call to begin; the core later signals completion with a task
 * id, and the handlers connected in the constructor match that id, store the result and emit the
 * status signal. Failures arrive on a separate signal that only marks the task, so a failed run
 * leaves the earlier result in place. The factory at the end chooses the wrapper class for a core
 * table from its type.
 */
#include "QmlTerrikFeatureTable.h"

#include "FeatureQueryResultImpl.h"
#include "FeatureSubtypeImpl.h"
#include "FeatureTemplateImpl.h"
#include "FeatureTypeImpl.h"
#include "FieldImpl.h"
#include "GeodatabaseFeatureTableImpl.h"
#include "GeometryImpl.h"
#include "QmlDescriptionList.h"
#include "QmlFeatureQueryResult.h"
#include "QmlFeatureSubtype.h"
#include "QmlFeatureTemplate.h"
#include "QmlFeatureType.h"
#include "QmlField.h"
#include "QmlGeodatabaseFeatureTable.h"
#include "QmlGeometry.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRelatedFeatureQueryResult.h"
#include "QmlRelatedQueryParameters.h"
#include "QmlRelationshipInfo.h"
#include "QmlServiceFeatureTable.h"
#include "QmlTerrikFeature.h"
#include "QmlTerrikFeatureLayerInfo.h"
#include "RelatedFeatureQueryResultImpl.h"
#include "RelatedQueryParametersImpl.h"
#include "RelationshipInfoImpl.h"
#include "ServiceFeatureTableImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikFeatureLayerInfoImpl.h"
#include "TerrikFeatureTableImpl.h"
#include "TerrikRuntimeLogging.h"

namespace {

// The operation text has to bring its own article, because it is dropped in right after "There
// is": "an addedFeatures operation" gives "There is an addedFeatures operation currently in
// progress". It is read as Latin-1, so keep it to plain characters.
QString terrikGuardText(const char *operation)
{
    return QStringLiteral(
        "There is %1 currently in progress.Please try again after the current operation completes.")
        .arg(QLatin1String(operation));
}

// A null wrapper becomes a null shared pointer, so callers can pass on whatever QML gave them
// without testing it first.
std::shared_ptr<QGVImpl::TerrikFeatureImpl> terrikImplOf(QmlTerrikFeature *feature)
{
    return feature ? feature->rtTerrikFeatureImplSP() : nullptr;
}

std::shared_ptr<QGVImpl::RelatedQueryParametersImpl> terrikImplOf(QmlRelatedQueryParameters *parameters)
{
    return parameters ? parameters->rtRelatedQueryParametersImplSP() : nullptr;
}

} // namespace

// Wires the core's completion signals to the entries of m_ops. The two local helpers exist because
// the added, deleted and updated operations differ only in signal, operation and storage slot; the
// remaining three store other types and are connected one by one.
QmlTerrikFeatureTable::QmlTerrikFeatureTable(
    const std::shared_ptr<QGVImpl::TerrikFeatureTableImpl> &table, QObject *parent)
    : QmlFeatureTable(table, parent)
{
    // Without a core table there is nothing to connect, so the object stays in its initial state:
    // null results, zero counts and no violation.
    auto *impl = table.get();
    if (!impl)
        return;
    using Impl = QGVImpl::TerrikFeatureTableImpl;
    using Result = std::shared_ptr<QGVImpl::FeatureQueryResultImpl>;
    // The outer lambda runs during construction only. The inner one lives as long as the
    // connection, which is why it copies op and slot instead of referring to them.
    const auto features
        = [this, impl](void (Impl::*signal)(const QUuid &, const Result &), TerrikOperation op, int slot) {
              // Passing this as the context object makes Qt drop the connection when the wrapper
              // dies and deliver the signal in the wrapper's thread.
              m_terrikConnections.append(
                  connect(impl, signal, this, [this, op, slot](const QUuid &taskId, const Result &result) {
                      bool failed = false;
                      // The core signal is not tied to one caller, so a completion that complete()
                      // does not accept for this operation must leave both the result and the
                      // status signal alone.
                      if (!m_ops[op].complete(taskId, &failed))
                          return;
                      // The result has to be stored before the signal goes out, since QML rereads
                      // the result property on that same signal. After a failure the signal is
                      // still emitted, because the status has changed even though the old result
                      // stays.
                      if (!failed)
                          m_results[slot] = result;
                      emitTerrikStatus(op);
                  }));
          };
    // Same flow as the features helper, but it writes a number into m_counts, a separate array, so
    // a list query and a count query may share a slot number.
    const auto counts
        = [this, impl](void (Impl::*signal)(const QUuid &, qint64), TerrikOperation op, int slot) {
              m_terrikConnections.append(
                  connect(impl, signal, this, [this, op, slot](const QUuid &taskId, qint64 count) {
                      bool failed = false;
                      if (!m_ops[op].complete(taskId, &failed))
                          return;
                      if (!failed)
                          m_counts[slot] = count;
                      emitTerrikStatus(op);
                  }));
          };
    // Slots are 0 for added, 1 for deleted and 2 for updated, in m_results and m_counts alike. The
    // getters and resultOf() rely on the same numbers, so a change here has to be made there too.
    features(&Impl::addedFeaturesCompleted, Added, 0);
    counts(&Impl::addedFeaturesCountCompleted, AddedCount, 0);
    features(&Impl::deletedFeaturesCompleted, Deleted, 1);
    counts(&Impl::deletedFeaturesCountCompleted, DeletedCount, 1);
    features(&Impl::updatedFeaturesCompleted, Updated, 2);
    counts(&Impl::updatedFeaturesCountCompleted, UpdatedCount, 2);
    // The whole list is assigned into the existing member, so its address stays the same and list
    // properties already handed to QML go on pointing at valid data.
    m_terrikConnections.append(connect(impl, &Impl::queryRelatedFeaturesCompleted, this,
        [this](const QUuid &taskId,
            const QList<std::shared_ptr<QGVImpl::RelatedFeatureQueryResultImpl>> &results) {
            bool failed = false;
            if (!m_ops[Related].complete(taskId, &failed))
                return;
            if (!failed)
                m_relatedResults = results;
            emit queryRelatedFeaturesStatusChanged();
        }));
    m_terrikConnections.append(connect(impl, &Impl::validateRelationshipConstraintsCompleted, this,
        [this](const QUuid &taskId, Qelvo::TerrikRuntime::RelationshipConstraintViolationType violation) {
            bool failed = false;
            if (!m_ops[Validate].complete(taskId, &failed))
                return;
            // The cast carries over the bare number, so both enums must give each violation type
            // the same value.
            if (!failed)
                m_violation = static_cast<QmlEnums::RelationshipConstraintViolationType>(violation);
            emit validateRelationshipConstraintsStatusChanged();
        }));
    // This count arrives unsigned, unlike the three edit counts, and so has its own quint64 member
    // instead of a slot in m_counts.
    m_terrikConnections.append(connect(
        impl, &Impl::queryRelatedFeatureCountCompleted, this, [this](const QUuid &taskId, quint64 count) {
            bool failed = false;
            if (!m_ops[RelatedCount].complete(taskId, &failed))
                return;
            if (!failed)
                m_relatedCount = count;
            emit queryRelatedFeatureCountStatusChanged();
        }));
    // The signal names the task but not the operation, so the id is offered to each tracker in
    // turn. No status signal is emitted here: the completion handler does that, and it learns of
    // the failure through the flag complete() fills in. The mark therefore has to be set before
    // the completion is handled.
    m_terrikConnections.append(connect(impl, &Impl::operationFailed, this, [this](const QUuid &taskId) {
        for (auto &op : m_ops)
            op.markFailed(taskId);
    }));
}

// No connection needs to be cut by hand, because each one made in the constructor has this object
// as its context and ends with it.
QmlTerrikFeatureTable::~QmlTerrikFeatureTable() = default;

QGVImpl::TerrikFeatureTableImpl *QmlTerrikFeatureTable::rtTerrikFeatureTableImpl() const
{
    // The base class holds the pointer under its own, more general type. The static cast does no
    // check at run time; it relies on the constructor accepting only a TerrikFeatureTableImpl. The
    // result may be null and the callers here test for that.
    return static_cast<QGVImpl::TerrikFeatureTableImpl *>(rtFeatureTableImplSP().get());
}

// Use this form where the caller must share ownership of the core table; the raw pointer above
// does not keep it alive.
std::shared_ptr<QGVImpl::TerrikFeatureTableImpl> QmlTerrikFeatureTable::rtTerrikFeatureTableImplSP() const
{
    return std::static_pointer_cast<QGVImpl::TerrikFeatureTableImpl>(rtFeatureTableImplSP());
}

// Announces the values that loading can fill in, the base class's first.
// useAdvancedSymbologyChanged is not in the list, as that property is emitted by its own setter. A
// new property read from the core on load needs its signal added here, or QML bindings would keep
// the value they had before loading.
void QmlTerrikFeatureTable::emitLoadablePropertiesChanged()
{
    QmlFeatureTable::emitLoadablePropertiesChanged();
    emit featureTemplatesChanged();
    emit featureTypesChanged();
    emit featureSubtypesChanged();
    emit globalIdFieldChanged();
    emit hasAttachmentsChanged();
    emit objectIdFieldChanged();
    emit typeIdFieldChanged();
    emit editableAttributeFieldsChanged();
    emit serviceLayerIdChanged();
    emit serviceLayerIdAsIntChanged();
    emit layerInfoChanged();
    emit defaultSubtypeCodeChanged();
    emit subtypeFieldChanged();
    emit relatedTablesChanged();
}

QQmlListProperty<QmlFeatureTemplate> QmlTerrikFeatureTable::featureTemplates()
{
    // The list helper gets the address of the member list and a function that fetches from the
    // core. The fetch falls back to an explicitly typed empty list, because both arms of the
    // conditional need one common type. Types and subtypes below follow the same pattern.
    return QmlDescriptionList<QmlFeatureTemplate, QGVImpl::FeatureTemplateImpl>::property(
        this, &m_templates, [this] {
            return rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->featureTemplates()
                                              : QList<std::shared_ptr<QGVImpl::FeatureTemplateImpl>>();
        });
}

QQmlListProperty<QmlFeatureType> QmlTerrikFeatureTable::featureTypes()
{
    return QmlDescriptionList<QmlFeatureType, QGVImpl::FeatureTypeImpl>::property(this, &m_types, [this] {
        return rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->featureTypes()
                                          : QList<std::shared_ptr<QGVImpl::FeatureTypeImpl>>();
    });
}

QQmlListProperty<QmlFeatureSubtype> QmlTerrikFeatureTable::featureSubtypes()
{
    return QmlDescriptionList<QmlFeatureSubtype, QGVImpl::FeatureSubtypeImpl>::property(
        this, &m_subtypes, [this] {
            return rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->featureSubtypes()
                                              : QList<std::shared_ptr<QGVImpl::FeatureSubtypeImpl>>();
        });
}

QString QmlTerrikFeatureTable::globalIdField() const
{
    return rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->globalIdField() : QString();
}

bool QmlTerrikFeatureTable::hasAttachments() const
{
    // The test on the left also guards the call on the right, so a wrapper without a core table
    // reports false.
    return rtTerrikFeatureTableImpl() && rtTerrikFeatureTableImpl()->hasAttachments();
}

QString QmlTerrikFeatureTable::objectIdField() const
{
    return rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->objectIdField() : QString();
}

QString QmlTerrikFeatureTable::typeIdField() const
{
    return rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->typeIdField() : QString();
}

bool QmlTerrikFeatureTable::useAdvancedSymbology() const
{
    return rtTerrikFeatureTableImpl() && rtTerrikFeatureTableImpl()->useAdvancedSymbology();
}

// The checks run in a fixed order: core object present, table not yet loaded, value really
// different. Only then is the value written and the change announced.
void QmlTerrikFeatureTable::setUseAdvancedSymbology(bool use)
{
    auto *impl = rtTerrikFeatureTableImpl();
    if (!impl)
        return;
    // This comes before the comparison below, so on a loaded table even setting the current value
    // again goes through the refusal.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_GEODATABASE(),
            "void QmlTerrikFeatureTable::setUseAdvancedSymbology(bool)",
            QStringLiteral("Cannot set Terrik feature table to use advanced symbology after it's loaded")))
        return;
    // Stopping on an equal value keeps a QML binding from being triggered again by a change that
    // did not happen.
    if (impl->useAdvancedSymbology() == use)
        return;
    impl->setUseAdvancedSymbology(use);
    emit useAdvancedSymbologyChanged();
}

QQmlListProperty<QmlField> QmlTerrikFeatureTable::editableAttributeFields()
{
    // The fields are fetched on first read and then served from the member. An empty list counts
    // as not fetched, so a table that had no fields at the first read is asked again at the next
    // one.
    if (m_editableFields.isEmpty() && rtTerrikFeatureTableImpl())
        m_editableFields = rtTerrikFeatureTableImpl()->editableAttributeFields();
    return QQmlListProperty<QmlField>(this, &m_editableFields, &QmlField::listCount, &QmlField::listAt);
}

QString QmlTerrikFeatureTable::serviceLayerId() const
{
    // With no core table this yields the text "0", not an empty string.
    return QString::number(rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->serviceLayerId() : 0);
}

double QmlTerrikFeatureTable::serviceLayerIdAsInt()
{
    // The fallback is written as qint64(0) to keep the argument a 64-bit integer. A double holds
    // whole numbers exactly only up to 2^53, so the string property is the exact one for larger
    // values.
    return qmlDoubleView(this, "serviceLayerIdAsInt",
        rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->serviceLayerId() : qint64(0));
}

QmlTerrikFeatureLayerInfo *QmlTerrikFeatureTable::layerInfo() const
{
    return javaScriptOwned<QmlTerrikFeatureLayerInfo>(
        rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->layerInfo() : nullptr);
}

QVariant QmlTerrikFeatureTable::defaultSubtypeCode() const
{
    return rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->defaultSubtypeCode() : QVariant();
}

QString QmlTerrikFeatureTable::subtypeField() const
{
    return rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->subtypeField() : QString();
}

double QmlTerrikFeatureTable::addedFeaturesCountResultAsInt()
{
    // Index 0 is the added slot filled by the constructor's handler; deleted and updated use 1 and
    // 2 in the two getters below.
    return qmlDoubleView(this, "addedFeaturesCountResultAsInt", m_counts[0]);
}

double QmlTerrikFeatureTable::deletedFeaturesCountResultAsInt()
{
    return qmlDoubleView(this, "deletedFeaturesCountResultAsInt", m_counts[1]);
}

double QmlTerrikFeatureTable::updatedFeaturesCountResultAsInt()
{
    return qmlDoubleView(this, "updatedFeaturesCountResultAsInt", m_counts[2]);
}

double QmlTerrikFeatureTable::queryRelatedFeatureCountResultAsInt()
{
    return qmlDoubleView(this, "queryRelatedFeatureCountResultAsInt", m_relatedCount);
}

// Meant for Added, Deleted and Updated only. Any other operation would fall through to slot 2 and
// return the updated features.
QmlFeatureQueryResult *QmlTerrikFeatureTable::resultOf(TerrikOperation operation) const
{
    const int slot = operation == Added ? 0 : operation == Deleted ? 1 : 2;
    return javaScriptOwned<QmlFeatureQueryResult>(m_results[slot]);
}

QmlFeatureTemplate *QmlTerrikFeatureTable::featureTemplate(const QString &name) const
{
    return javaScriptOwned<QmlFeatureTemplate>(
        rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->featureTemplate(name) : nullptr);
}

QmlFeatureType *QmlTerrikFeatureTable::featureType(const QString &name) const
{
    return javaScriptOwned<QmlFeatureType>(
        rtTerrikFeatureTableImpl() ? rtTerrikFeatureTableImpl()->featureType(name) : nullptr);
}

QmlTerrikFeature *QmlTerrikFeatureTable::wrapCreated(
    const std::shared_ptr<QGVImpl::FeatureImpl> &feature) const
{
    // The factory returns a general feature wrapper. The cast gives null both when there is no
    // wrapper and when the wrapper is of another class, so callers have just one failure value to
    // expect.
    return qobject_cast<QmlTerrikFeature *>(QmlFeatureFactory::create(feature));
}

// The create methods run synchronously and report their result by return value; they do not touch
// m_ops. A missing argument or core table gives null.
QmlTerrikFeature *QmlTerrikFeatureTable::createFeatureWithTemplate(QmlFeatureTemplate *featureTemplate)
{
    if (!featureTemplate || !rtTerrikFeatureTableImpl())
        return nullptr;
    return wrapCreated(
        rtTerrikFeatureTableImpl()->createFeatureWithTemplate(featureTemplate->rtFeatureTemplateImplSP()));
}

QmlTerrikFeature *QmlTerrikFeatureTable::createFeatureWithTemplateAndGeometry(
    QmlFeatureTemplate *featureTemplate, QmlGeometry *geometry)
{
    // A null geometry is refused and not treated as a request for a feature without one; for that,
    // QML has to call the method that takes the template alone. The type and subtype variants do
    // the same.
    if (!featureTemplate || !geometry || !rtTerrikFeatureTableImpl())
        return nullptr;
    return wrapCreated(rtTerrikFeatureTableImpl()->createFeatureWithTemplate(
        featureTemplate->rtFeatureTemplateImplSP(), geometry->rtGeometryImplSP()));
}

QmlTerrikFeature *QmlTerrikFeatureTable::createFeatureWithType(QmlFeatureType *featureType)
{
    if (!featureType || !rtTerrikFeatureTableImpl())
        return nullptr;
    return wrapCreated(rtTerrikFeatureTableImpl()->createFeatureWithType(featureType->rtFeatureTypeImplSP()));
}

QmlTerrikFeature *QmlTerrikFeatureTable::createFeatureWithTypeAndGeometry(
    QmlFeatureType *featureType, QmlGeometry *geometry)
{
    if (!featureType || !geometry || !rtTerrikFeatureTableImpl())
        return nullptr;
    return wrapCreated(rtTerrikFeatureTableImpl()->createFeatureWithType(
        featureType->rtFeatureTypeImplSP(), geometry->rtGeometryImplSP()));
}

QmlTerrikFeature *QmlTerrikFeatureTable::createFeatureWithSubtype(QmlFeatureSubtype *featureSubtype)
{
    if (!featureSubtype || !rtTerrikFeatureTableImpl())
        return nullptr;
    return wrapCreated(
        rtTerrikFeatureTableImpl()->createFeatureWithSubtype(featureSubtype->rtFeatureSubtypeImplSP()));
}

QmlTerrikFeature *QmlTerrikFeatureTable::createFeatureWithSubtypeAndGeometry(
    QmlFeatureSubtype *featureSubtype, QmlGeometry *geometry)
{
    if (!featureSubtype || !geometry || !rtTerrikFeatureTableImpl())
        return nullptr;
    return wrapCreated(rtTerrikFeatureTableImpl()->createFeatureWithSubtype(
        featureSubtype->rtFeatureSubtypeImplSP(), geometry->rtGeometryImplSP()));
}

// Turns an operation into its own signal. It is used when a task starts and when the added,
// deleted and updated operations complete.
void QmlTerrikFeatureTable::emitTerrikStatus(TerrikOperation operation)
{
    switch (operation) {
    case Added:
        emit addedFeaturesStatusChanged();
        break;
    case AddedCount:
        emit addedFeaturesCountStatusChanged();
        break;
    case Deleted:
        emit deletedFeaturesStatusChanged();
        break;
    case DeletedCount:
        emit deletedFeaturesCountStatusChanged();
        break;
    case Updated:
        emit updatedFeaturesStatusChanged();
        break;
    case UpdatedCount:
        emit updatedFeaturesCountStatusChanged();
        break;
    case Related:
        emit queryRelatedFeaturesStatusChanged();
        break;
    case RelatedCount:
        emit queryRelatedFeatureCountStatusChanged();
        break;
    case Validate:
        emit validateRelationshipConstraintsStatusChanged();
        break;
    // The size marker is listed so that the switch needs no default, which lets compilers warn
    // when a new operation has no case.
    case TerrikOperationCount:
        break;
    }
}

// Common path for starting an operation. The signature and message are passed on for the case
// where the operation cannot start, and the last function announces the status change through
// emitTerrikStatus().
QString QmlTerrikFeatureTable::startTerrik(TerrikOperation operation, const char *signature,
    const QString &message, const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &begin)
{
    auto *impl = rtTerrikFeatureTableImpl();
    // The begin function is called only when a core table exists. That is why the lambdas passed
    // in by the public methods may use rtTerrikFeatureTableImpl() without a null test; calling
    // begin directly elsewhere would lose that protection.
    return m_ops[operation].start(
        this, this, signature, message, [impl, begin]() { return impl ? begin() : nullptr; },
        [this, operation]() { emitTerrikStatus(operation); });
}

// Only begins the query. The features arrive later through the handler for Added and are then read
// from addedFeaturesResult.
QString QmlTerrikFeatureTable::addedFeatures()
{
    // The signature is typed by hand, so it has to be edited together with the method when the
    // name or parameters change.
    return startTerrik(Added, "QString QmlTerrikFeatureTable::addedFeatures()",
        terrikGuardText("an addedFeatures operation"),
        [this]() { return rtTerrikFeatureTableImpl()->addedFeatures(); });
}

// Counting has its own entry in m_ops, so it is tracked apart from addedFeatures() and neither one
// blocks the other.
QString QmlTerrikFeatureTable::addedFeaturesCount()
{
    return startTerrik(AddedCount, "QString QmlTerrikFeatureTable::addedFeaturesCount()",
        terrikGuardText("an addedFeaturesCount operation"),
        [this]() { return rtTerrikFeatureTableImpl()->addedFeaturesCount(); });
}

QString QmlTerrikFeatureTable::deletedFeatures()
{
    return startTerrik(Deleted, "QString QmlTerrikFeatureTable::deletedFeatures()",
        terrikGuardText("a deletedFeatures operation"),
        [this]() { return rtTerrikFeatureTableImpl()->deletedFeatures(); });
}

QString QmlTerrikFeatureTable::deletedFeaturesCount()
{
    return startTerrik(DeletedCount, "QString QmlTerrikFeatureTable::deletedFeaturesCount()",
        terrikGuardText("a deletedFeaturesCount operation"),
        [this]() { return rtTerrikFeatureTableImpl()->deletedFeaturesCount(); });
}

QString QmlTerrikFeatureTable::updatedFeatures()
{
    return startTerrik(Updated, "QString QmlTerrikFeatureTable::updatedFeatures()",
        terrikGuardText("an updatedFeatures operation"),
        [this]() { return rtTerrikFeatureTableImpl()->updatedFeatures(); });
}

QString QmlTerrikFeatureTable::updatedFeaturesCount()
{
    return startTerrik(UpdatedCount, "QString QmlTerrikFeatureTable::updatedFeaturesCount()",
        terrikGuardText("an updatedFeaturesCount operation"),
        [this]() { return rtTerrikFeatureTableImpl()->updatedFeaturesCount(); });
}

int QmlTerrikFeatureTable::relatedTablesCount(QQmlListProperty<QmlTerrikFeatureTable> *list)
{
    // The data pointer is the member list that relatedTables() put there. The type in this cast
    // must match that member exactly, since the pointer is untyped and nothing checks it.
    return static_cast<QList<std::shared_ptr<QGVImpl::TerrikFeatureTableImpl>> *>(list->data)->size();
}

QmlTerrikFeatureTable *QmlTerrikFeatureTable::relatedTableAt(
    QQmlListProperty<QmlTerrikFeatureTable> *list, int index)
{
    const auto *tables = static_cast<QList<std::shared_ptr<QGVImpl::TerrikFeatureTableImpl>> *>(list->data);
    // The index comes from QML and is not trusted: with two tables, 0 and 1 are valid, while -1
    // and 2 give null.
    if (index < 0 || index >= tables->size())
        return nullptr;
    return QmlTerrikFeatureTableFactory::create(tables->at(index));
}

QQmlListProperty<QmlTerrikFeatureTable> QmlTerrikFeatureTable::relatedTables()
{
    // Fetched once and then kept, with an empty list meaning that the core is asked again on the
    // next read. Wrappers are not made here but in relatedTableAt(), when QML asks for an element.
    if (m_relatedTables.isEmpty() && rtTerrikFeatureTableImpl())
        m_relatedTables = rtTerrikFeatureTableImpl()->relatedTables();
    return QQmlListProperty<QmlTerrikFeatureTable>(
        this, &m_relatedTables, &relatedTablesCount, &relatedTableAt);
}

// Unlike relatedTables(), this asks the core on each call and wraps the tables at once, because a
// QVariantList has no callbacks that could do it later.
QVariantList QmlTerrikFeatureTable::relatedTablesWithRelationshipInfo(QmlRelationshipInfo *relationshipInfo)
{
    // Clearing first means that the early return below hands back an empty list and not the tables
    // of an earlier call.
    m_relatedTablesWithInfo.clear();
    if (!rtTerrikFeatureTableImpl())
        return m_relatedTablesWithInfo;
    // A null relationship info is passed on as a null pointer; it does not end the call here.
    const auto tables = rtTerrikFeatureTableImpl()->relatedTables(
        relationshipInfo ? relationshipInfo->rtRelationshipInfoImplSP() : nullptr);
    for (const auto &table : tables) {
        if (table)
            m_relatedTablesWithInfo.append(QVariant::fromValue(QmlTerrikFeatureTableFactory::create(table)));
    }
    return m_relatedTablesWithInfo;
}

int QmlTerrikFeatureTable::relatedResultsCount(QQmlListProperty<QmlRelatedFeatureQueryResult> *list)
{
    return static_cast<QList<std::shared_ptr<QGVImpl::RelatedFeatureQueryResultImpl>> *>(list->data)->size();
}

QmlRelatedFeatureQueryResult *QmlTerrikFeatureTable::relatedResultAt(
    QQmlListProperty<QmlRelatedFeatureQueryResult> *list, int index)
{
    const auto *results
        = static_cast<QList<std::shared_ptr<QGVImpl::RelatedFeatureQueryResultImpl>> *>(list->data);
    // Guards at(), which requires an index inside the list. The list can also become shorter
    // between two reads, when a new query replaces the results.
    if (index < 0 || index >= results->size())
        return nullptr;
    return javaScriptOwned<QmlRelatedFeatureQueryResult>(results->at(index));
}

QQmlListProperty<QmlRelatedFeatureQueryResult> QmlTerrikFeatureTable::queryRelatedFeaturesResults()
{
    // The property refers to the member and does not copy it, so count and elements reflect the
    // results stored at the moment of reading.
    return QQmlListProperty<QmlRelatedFeatureQueryResult>(
        this, &m_relatedResults, &relatedResultsCount, &relatedResultAt);
}

// Ties the Related operation and its message together, so that each variant of the query shares
// one tracker and one result list.
QString QmlTerrikFeatureTable::startRelatedQuery(
    const char *signature, const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &begin)
{
    return startTerrik(Related, signature, terrikGuardText("a query for related features"), begin);
}

QString QmlTerrikFeatureTable::queryRelatedFeatures(QmlTerrikFeature *feature)
{
    // Taking the shared pointer now and capturing it by value means the lambda does not depend on
    // the QML wrapper, which could be destroyed independently. A null feature is forwarded to the
    // core as null.
    const auto impl = terrikImplOf(feature);
    return startRelatedQuery("QString QmlTerrikFeatureTable::queryRelatedFeatures(QmlTerrikFeature*)",
        [this, impl]() { return rtTerrikFeatureTableImpl()->queryRelatedFeatures(impl); });
}

QString QmlTerrikFeatureTable::queryRelatedFeaturesWithParameters(
    QmlTerrikFeature *feature, QmlRelatedQueryParameters *relatedQueryParameters)
{
    const auto impl = terrikImplOf(feature);
    const auto parameters = terrikImplOf(relatedQueryParameters);
    // Runs under the same operation as queryRelatedFeatures(), so the two cannot overlap and
    // whichever finishes last supplies queryRelatedFeaturesResults.
    return startRelatedQuery(
        "QString QmlTerrikFeatureTable::queryRelatedFeaturesWithParameters(QmlTerrikFeature*, "
        "QmlRelatedQueryParameters*)",
        [this, impl, parameters]() {
            return rtTerrikFeatureTableImpl()->queryRelatedFeatures(impl, parameters);
        });
}

QString QmlTerrikFeatureTable::queryRelatedFeatureCount(QmlTerrikFeature *feature)
{
    const auto impl = terrikImplOf(feature);
    // RelatedCount is tracked apart from Related, so counting related features does not have to
    // wait for a query that lists them.
    return startTerrik(RelatedCount,
        "QString QmlTerrikFeatureTable::queryRelatedFeatureCount(QmlTerrikFeature*)",
        terrikGuardText("a queryRelatedFeatureCount operation"),
        [this, impl]() { return rtTerrikFeatureTableImpl()->queryRelatedFeatureCount(impl); });
}

QString QmlTerrikFeatureTable::queryRelatedFeatureCountWithParameters(
    QmlTerrikFeature *feature, QmlRelatedQueryParameters *relatedQueryParameters)
{
    const auto impl = terrikImplOf(feature);
    const auto parameters = terrikImplOf(relatedQueryParameters);
    // Shares operation, message and stored count with the variant without parameters, so only one
    // of the two can be running.
    return startTerrik(RelatedCount,
        "QString QmlTerrikFeatureTable::queryRelatedFeatureCountWithParameters(QmlTerrikFeature*, "
        "QmlRelatedQueryParameters*)",
        terrikGuardText("a queryRelatedFeatureCount operation"), [this, impl, parameters]() {
            return rtTerrikFeatureTableImpl()->queryRelatedFeatureCount(impl, parameters);
        });
}

QString QmlTerrikFeatureTable::validateRelationshipConstraints(QmlTerrikFeature *feature)
{
    const auto impl = terrikImplOf(feature);
    // The outcome is stored in m_violation by the constructor's handler and is read through
    // validateRelationshipConstraintsResult.
    return startTerrik(Validate,
        "QString QmlTerrikFeatureTable::validateRelationshipConstraints(QmlTerrikFeature*)",
        terrikGuardText("a validateRelationshipConstraints operation"),
        [this, impl]() { return rtTerrikFeatureTableImpl()->validateRelationshipConstraints(impl); });
}

QmlTerrikFeatureTable *QmlTerrikFeatureTableFactory::create(
    const std::shared_ptr<QGVImpl::TerrikFeatureTableImpl> &table)
{
    if (!table)
        return nullptr;
    // The type reported by the core decides which static cast is valid, so each case must pair a
    // table type with its own implementation class. A new kind of table needs a case here,
    // otherwise it gets no wrapper.
    switch (table->featureTableType()) {
    case Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeServiceFeatureTable:
        return CreateModeOneToOne::wrapperFor<QmlServiceFeatureTable>(
            std::static_pointer_cast<QGVImpl::ServiceFeatureTableImpl>(table));
    case Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeGeodatabaseFeatureTable:
        return CreateModeOneToOne::wrapperFor<QmlGeodatabaseFeatureTable>(
            std::static_pointer_cast<QGVImpl::GeodatabaseFeatureTableImpl>(table));
    default:
        return nullptr;
    }
}

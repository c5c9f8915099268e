/*
 * Describes a query layer's data to the core: the SQL text, its workspace, the id fields, the
 * geometry type and the spatial reference. Workspace, query and id fields can be written only
 * while QML creates the source; geometry type and spatial reference can be written later too. The
 * spatial reference is also followed: when its wrapper gets a new core object, that object is
 * passed to the core source. This link is tied to the core source and not to the wrapper, because
 * wrappers are made anew at each hand-out.
 */
#include "QmlTableQuerySublayerSource.h"

#include "QmlJavaScriptOwned.h"
#include "QmlPropertyConnection.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"
#include "SublayerSourceImpl.h"

#include <QPointer>

QmlTableQuerySublayerSource::QmlTableQuerySublayerSource(QObject *parent)
    : QmlTableQuerySublayerSource(std::make_shared<QGVImpl::TableQuerySublayerSourceImpl>(), parent)
{ }

// impl must be non-null and of the query kind, since the getters and setters cast and dereference
// it directly.
QmlTableQuerySublayerSource::QmlTableQuerySublayerSource(
    const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent)
    : QmlSublayerSource(impl, parent)
{ }

QmlTableQuerySublayerSource::~QmlTableQuerySublayerSource() = default;

QmlSpatialReference *QmlTableQuerySublayerSource::spatialReference() const
{
    const auto sr = kindImpl<QGVImpl::TableQuerySublayerSourceImpl>()->spatialReference();
    // Every read makes a new wrapper for the script engine to own, so changes must be detected by
    // the signal and not by comparing pointers.
    return sr ? javaScriptOwned(new QmlSpatialReference(sr, nullptr)) : nullptr;
}

void QmlTableQuerySublayerSource::setSpatialReference(QmlSpatialReference *spatialReference)
{
    auto *impl = kindImpl<QGVImpl::TableQuerySublayerSourceImpl>();
    std::shared_ptr<QGVImpl::SpatialReferenceImpl> value;
    if (spatialReference) {
        // The connection lives on the core object, which outlives this wrapper.
        const QVariant previous = impl->property("Qelvo_spatialReference");
        // Nothing is stored before the first call, and the check then fails. Later the old link is
        // cut, or the earlier spatial reference could still overwrite the new one. It is found
        // even if another wrapper of the same core object made it.
        if (previous.canConvert<QMetaObject::Connection>())
            QObject::disconnect(previous.value<QMetaObject::Connection>());
        // Becomes null when this wrapper is destroyed, which the lambda may well outlive.
        QPointer<QmlTableQuerySublayerSource> self(this);
        // impl is the context object, so the link ends when either the spatial reference or the
        // core source is destroyed. That is what keeps the two raw pointers in the lambda valid
        // whenever it runs.
        const auto connection
            = connect(spatialReference, &QmlObject::objectChanged, impl, [impl, spatialReference, self] {
                  impl->setSpatialReference(spatialReference->rtSpatialReferenceImplSP());
                  // The core is updated in either case; only the signal needs a living wrapper.
                  if (self)
                      emit self->spatialReferenceChanged();
              });
        // Kept as a dynamic property so that whichever wrapper sets the next spatial reference can
        // find it.
        impl->setProperty("Qelvo_spatialReference", QVariant::fromValue(connection));
        value = spatialReference->rtSpatialReferenceImplSP();
    }
    impl->setSpatialReference(value);
    emit spatialReferenceChanged();
}

QString QmlTableQuerySublayerSource::workspaceId() const
{
    return kindImpl<QGVImpl::TableQuerySublayerSourceImpl>()->workspaceId();
}

void QmlTableQuerySublayerSource::setWorkspaceId(const QString &value)
{
    if (!isInstantiating())
        return;
    if (workspaceId() == value)
        return;
    kindImpl<QGVImpl::TableQuerySublayerSourceImpl>()->setWorkspaceId(value);
    emit workspaceIdChanged();
}

QString QmlTableQuerySublayerSource::sqlQuery() const
{
    return kindImpl<QGVImpl::TableQuerySublayerSourceImpl>()->sqlQuery();
}

void QmlTableQuerySublayerSource::setSqlQuery(const QString &value)
{
    if (!isInstantiating())
        return;
    // An exact comparison: a query that differs only in spacing or letter case counts as new.
    if (sqlQuery() == value)
        return;
    kindImpl<QGVImpl::TableQuerySublayerSourceImpl>()->setSqlQuery(value);
    emit sqlQueryChanged();
}

QStringList QmlTableQuerySublayerSource::objectIdFieldNames() const
{
    return kindImpl<QGVImpl::TableQuerySublayerSourceImpl>()->objectIdFieldNames();
}

void QmlTableQuerySublayerSource::setObjectIdFieldNames(const QStringList &value)
{
    if (!isInstantiating())
        return;
    // The order matters: replacing A, B with B, A is a change and is signalled.
    if (objectIdFieldNames() == value)
        return;
    kindImpl<QGVImpl::TableQuerySublayerSourceImpl>()->setObjectIdFieldNames(value);
    emit objectIdFieldNamesChanged();
}

QmlEnums::GeometryType QmlTableQuerySublayerSource::geometryType() const
{
    // Converted by number in both directions, so the two GeometryType enums must keep equal
    // values.
    return static_cast<QmlEnums::GeometryType>(
        kindImpl<QGVImpl::TableQuerySublayerSourceImpl>()->geometryType());
}

void QmlTableQuerySublayerSource::setGeometryType(QmlEnums::GeometryType value)
{
    // No creation check here, so this can be set at any time; an equal value is still dropped
    // without a signal.
    if (geometryType() == value)
        return;
    kindImpl<QGVImpl::TableQuerySublayerSourceImpl>()->setGeometryType(
        static_cast<Qelvo::TerrikRuntime::GeometryType>(value));
    emit geometryTypeChanged();
}

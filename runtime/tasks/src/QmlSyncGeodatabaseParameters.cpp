/*
 * Lets QML read and change the settings of a geodatabase sync, which live in a shared core object.
 * The setters compare with the core, write to it and then emit. The list functions are static and
 * find their object again through list->object. Child objects declared in QML and options appended
 * to layerOptions end in the same append, which writes the whole list back to the core.
 */
#include "QmlSyncGeodatabaseParameters.h"

#include "GeodatabaseSyncParametersImpl.h"
#include "QmlSyncLayerOption.h"

QmlSyncGeodatabaseParameters::QmlSyncGeodatabaseParameters(QObject *parent)
    : QmlSyncGeodatabaseParameters(std::make_shared<QGVImpl::SyncGeodatabaseParametersImpl>(), parent)
{ }

// A null impl is replaced by a default one, so the methods use m_impl without a check.
QmlSyncGeodatabaseParameters::QmlSyncGeodatabaseParameters(
    const std::shared_ptr<QGVImpl::SyncGeodatabaseParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::SyncGeodatabaseParametersImpl>())
{
    connectSignals();
}

QmlSyncGeodatabaseParameters::~QmlSyncGeodatabaseParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSyncGeodatabaseParameters::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::SyncDirection QmlSyncGeodatabaseParameters::geodatabaseSyncDirection() const
{
    // Cast by number, so the core's int and the QML enum must share their values.
    return static_cast<QmlEnums::SyncDirection>(m_impl->geodatabaseSyncDirection());
}

void QmlSyncGeodatabaseParameters::setGeodatabaseSyncDirection(QmlEnums::SyncDirection direction)
{
    if (static_cast<int>(direction) == m_impl->geodatabaseSyncDirection())
        return;
    m_impl->setGeodatabaseSyncDirection(static_cast<int>(direction));
    emit geodatabaseSyncDirectionChanged();
}

QQmlListProperty<QmlSyncLayerOption> QmlSyncGeodatabaseParameters::layerOptions()
{
    // The core's options are fetched only while the member is empty.
    if (m_layerOptions.isEmpty())
        m_layerOptions = m_impl->layerOptions();
    return QQmlListProperty<QmlSyncLayerOption>(this, &m_layerOptions,
        &QmlSyncGeodatabaseParameters::appendLayerOption, &QmlSyncLayerOption::listCount,
        &QmlSyncLayerOption::listAt, &QmlSyncGeodatabaseParameters::clearLayerOptions);
}

void QmlSyncGeodatabaseParameters::appendLayerOption(
    QQmlListProperty<QmlSyncLayerOption> *list, QmlSyncLayerOption *option)
{
    auto *parameters = qobject_cast<QmlSyncGeodatabaseParameters *>(list->object);
    if (!parameters || !option || !option->rtSyncLayerOptionImplSP())
        return;
    // The core takes the list as a whole, so the member has to hold the earlier options too.
    parameters->m_layerOptions.append(option->rtSyncLayerOptionImplSP());
    parameters->m_impl->setLayerOptions(parameters->m_layerOptions);
    emit parameters->layerOptionsChanged();
}

void QmlSyncGeodatabaseParameters::clearLayerOptions(QQmlListProperty<QmlSyncLayerOption> *list)
{
    auto *parameters = qobject_cast<QmlSyncGeodatabaseParameters *>(list->object);
    if (!parameters)
        return;
    parameters->m_layerOptions.clear();
    parameters->m_impl->setLayerOptions({});
    emit parameters->layerOptionsChanged();
}

bool QmlSyncGeodatabaseParameters::rollbackOnFailure() const
{
    return m_impl->rollbackOnFailure();
}

void QmlSyncGeodatabaseParameters::setRollbackOnFailure(bool rollbackOnFailure)
{
    if (rollbackOnFailure == m_impl->rollbackOnFailure())
        return;
    m_impl->setRollbackOnFailure(rollbackOnFailure);
    emit rollbackOnFailureChanged();
}

QQmlListProperty<QObject> QmlSyncGeodatabaseParameters::parametersObjects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlSyncGeodatabaseParameters::appendObject,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlSyncGeodatabaseParameters::appendObject(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *parameters = qobject_cast<QmlSyncGeodatabaseParameters *>(list->object);
    if (!parameters || !child)
        return;
    if (auto *option = qobject_cast<QmlSyncLayerOption *>(child)) {
        // Calling layerOptions() first loads the core's options: with two in the core, this one
        // becomes the third. Appending to an unfilled member would leave it as the only one.
        auto options = parameters->layerOptions();
        appendLayerOption(&options, option);
    }
    // Done for options as well, so they are listed in both objects and layerOptions.
    QmlObject::objectAppend(list, child);
}

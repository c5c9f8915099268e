/*
 * Gives the offline map code its shared helpers: flattening layer and table lists, naming tables
 * in messages, reading layer ids from service URLs, and waiting for a task to load.
 * omtGeodatabaseDefaults() builds on the id helpers to turn generation settings into geodatabase
 * parameters with one option for each service layer. The helpers keep no state between calls.
 */
#include "OfflineMapSupport.h"

#include "FeatureLayerImpl.h"
#include "FeatureTableListImpl.h"
#include "GeodatabaseSyncParametersImpl.h"
#include "GeometryImpl.h"
#include "LayerListImpl.h"
#include "OfflineMapParametersImpl.h"
#include "ServiceFeatureTableImpl.h"
#include "ServiceRequest.h"

#include <QSet>

namespace QGVImpl {

std::shared_ptr<ErrorImpl> omtError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

QList<std::shared_ptr<LayerImpl>> omtLayers(const std::shared_ptr<LayerListImpl> &list)
{
    QList<std::shared_ptr<LayerImpl>> layers;
    // Null entries are kept here, so positions match the list, whereas omtTables() drops them. A
    // null list gives an empty result.
    for (int i = 0; list && i < list->size(); ++i)
        layers.append(list->at(i));
    return layers;
}

QList<std::shared_ptr<FeatureTableImpl>> omtTables(const std::shared_ptr<FeatureTableListImpl> &list)
{
    QList<std::shared_ptr<FeatureTableImpl>> tables;
    for (int i = 0; list && i < list->size(); ++i) {
        if (list->at(i))
            tables.append(list->at(i));
    }
    return tables;
}

// The table must not be null. A service table without a display name is named by its URL in
// display form, other tables by their table name.
QString omtTableName(const std::shared_ptr<FeatureTableImpl> &table)
{
    if (!table->displayName().isEmpty())
        return table->displayName();
    if (const auto service = std::dynamic_pointer_cast<ServiceFeatureTableImpl>(table))
        return ServiceRequest::displayUrl(service->url());
    return table->tableName();
}

QString omtLocalTableRefusal(const std::shared_ptr<FeatureTableImpl> &table)
{
    return QStringLiteral("The table %1 is not from a feature service and cannot be taken offline")
        .arg(omtTableName(table));
}

qint64 omtServiceLayerId(const std::shared_ptr<ServiceFeatureTableImpl> &table)
{
    if (!table)
        return -1;
    bool ok = false;
    // Without the slash stripped, fileName() would be empty for a URL ending in /3/.
    // FeatureServer/3/ gives 3, while FeatureServer alone is no number and gives -1.
    const qint64 id = table->url()
                          .adjusted(QUrl::StripTrailingSlash | QUrl::RemoveQuery | QUrl::RemoveFragment)
                          .fileName()
                          .toLongLong(&ok);
    return ok && id >= 0 ? id : -1;
}

qint64 omtServiceLayerId(const std::shared_ptr<LayerImpl> &layer)
{
    const auto feature = std::dynamic_pointer_cast<FeatureLayerImpl>(layer);
    // A layer that is null, not a feature layer or not backed by a service table becomes a null
    // table here, which the other overload answers with -1.
    return omtServiceLayerId(
        feature ? std::dynamic_pointer_cast<ServiceFeatureTableImpl>(feature->featureTable()) : nullptr);
}

// Layers and tables must come from one service: only the numeric ids are compared, so equal ids
// from two services would share one option.
std::shared_ptr<GenerateGeodatabaseParametersImpl> omtGeodatabaseDefaults(
    const GenerateOfflineMapParametersImpl &generation, const QList<std::shared_ptr<LayerImpl>> &layers,
    const QList<std::shared_ptr<ServiceFeatureTableImpl>> &tables)
{
    const auto area = generation.areaOfInterest();
    auto parameters = std::make_shared<GenerateGeodatabaseParametersImpl>();
    // None 0, all layers 1, read-only layers 2, editable layers 3.
    const int attachments = generation.returnLayerAttachmentOption();
    parameters->setReturnAttachments(attachments >= 1 && attachments <= 3);
    // The two scales are offset by one: 2 becomes 1, 3 becomes 2, and 1 becomes 0. For no
    // attachments the value is also 0, but the flag above is then false.
    parameters->setAttachmentLayers(attachments == 2 ? 1 : attachments == 3 ? 2 : 0);
    parameters->setAttachmentSyncDirection(generation.attachmentSyncDirection());
    parameters->setExtent(area);
    if (area)
        parameters->setOutSpatialReference(area->spatialReference());
    QList<qint64> ids;
    for (const auto &layer : layers)
        ids.append(omtServiceLayerId(layer));
    for (const auto &table : tables)
        ids.append(omtServiceLayerId(table));
    QList<std::shared_ptr<GenerateLayerOptionImpl>> options;
    QSet<qint64> taken;
    // Ids 0, 3, -1, 3 give options for 0 and 3, in order of first appearance with layers ahead of
    // tables.
    for (const qint64 id : std::as_const(ids)) {
        // A layer and a table of the same service layer share its option.
        if (id < 0 || taken.contains(id))
            continue;
        taken.insert(id);
        auto option = std::make_shared<GenerateLayerOptionImpl>();
        option->setLayerId(id);
        options.append(option);
    }
    parameters->setLayerOptions(options);
    return parameters;
}

void omtWhenLoaded(QObject *context, const std::shared_ptr<LoadableImpl> &task,
    const std::function<void(const QString &error)> &then)
{
    // The callback holds its own reference to the task, so the task outlives the load even if the
    // caller lets go. An empty string tells then that loading succeeded.
    LoadableImpl::loadAll(context, { task }, [task, then]() {
        const auto error = task->loadError();
        then(task->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded
                ? QString()
                : (error ? error->message() : QStringLiteral("the service did not load")));
    });
}

} // namespace QGVImpl

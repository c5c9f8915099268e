/*
 * Turns the parameters of generate and sync jobs into JSON and back, so that a stored job can be
 * restored with the same choices. The jobs' writeJson and readJson call the toJsonObject and
 * fromJsonObject pairs here, and the parameter objects call those of their layer options in turn.
 * Reading is lenient about choices and flags, which fall back to a default, but strict about layer
 * ids and a given extent, where a value that cannot be read makes the whole result null. A sync
 * job also asks directionOf here which layers send their edits.
 */
#include "GeodatabaseSyncParametersImpl.h"

#include "EditResultImpl.h"
#include "FeatureServiceJson.h"
#include "GeometryImpl.h"
#include "SpatialReferenceImpl.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace QGVImpl {

namespace {

// A value that is missing, no number or not whole becomes the fallback through toInt; one outside
// the range becomes it through the test. With the range 0 to 2 and the fallback 1, a stored 2
// stays 2, while 7 and "2" as text both give 1.
int gspChoice(const QJsonValue &value, int lowest, int highest, int fallback)
{
    const int choice = value.toInt(fallback);
    return choice >= lowest && choice <= highest ? choice : fallback;
}

} // namespace

GenerateLayerOptionImpl::GenerateLayerOptionImpl() = default;
GenerateLayerOptionImpl::~GenerateLayerOptionImpl() = default;

QJsonObject GenerateLayerOptionImpl::toJsonObject() const
{
    // The id goes out as text because a JSON number read as a double keeps whole numbers exact
    // only up to 2^53, and layer ids have 64 bits.
    return QJsonObject { { QStringLiteral("layerId"), QString::number(m_layerId) },
        { QStringLiteral("includeRelated"), m_includeRelated },
        { QStringLiteral("useGeometry"), m_useGeometry }, { QStringLiteral("whereClause"), m_whereClause },
        { QStringLiteral("queryOption"), m_queryOption } };
}

std::shared_ptr<GenerateLayerOptionImpl> GenerateLayerOptionImpl::fromJsonObject(const QJsonObject &object)
{
    qint64 layerId = 0;
    // An option without a readable layer id could not be matched to a layer, so it is refused
    // rather than given the id 0, which may be a real layer.
    if (!FeatureServiceJson::integer(object.value(QStringLiteral("layerId")), &layerId))
        return nullptr;
    auto option = std::make_shared<GenerateLayerOptionImpl>();
    option->m_layerId = layerId;
    // A missing flag reads as true, the same as in a newly made option.
    option->m_includeRelated = object.value(QStringLiteral("includeRelated")).toBool(true);
    option->m_useGeometry = object.value(QStringLiteral("useGeometry")).toBool(true);
    option->m_whereClause = object.value(QStringLiteral("whereClause")).toString();
    // The range starts at -1 here, since an unknown query option is a value of its own and has to
    // survive the round trip.
    option->m_queryOption = gspChoice(object.value(QStringLiteral("queryOption")), -1, 2, 0);
    return option;
}

GenerateGeodatabaseParametersImpl::GenerateGeodatabaseParametersImpl() = default;
GenerateGeodatabaseParametersImpl::~GenerateGeodatabaseParametersImpl() = default;

QJsonObject GenerateGeodatabaseParametersImpl::toJsonObject() const
{
    QJsonObject object { { QStringLiteral("attachmentSyncDirection"), m_attachmentSyncDirection },
        { QStringLiteral("returnAttachments"), m_returnAttachments },
        { QStringLiteral("attachmentLayers"), m_attachmentLayers },
        { QStringLiteral("syncModel"), m_syncModel } };
    // The geometry gives its JSON as text; it is parsed again so that the extent is nested as an
    // object and not as a quoted string.
    if (m_extent)
        object.insert(
            QStringLiteral("extent"), QJsonDocument::fromJson(m_extent->toJson().toUtf8()).object());
    // Only the number of the spatial reference is kept. One without a positive wkid is left out
    // and reads back as null.
    if (m_outSpatialReference && m_outSpatialReference->wkid() > 0)
        object.insert(QStringLiteral("outSpatialReference"), m_outSpatialReference->wkid());
    QJsonArray options;
    for (const auto &option : m_layerOptions) {
        if (option)
            options.append(option->toJsonObject());
    }
    object.insert(QStringLiteral("layerOptions"), options);
    return object;
}

std::shared_ptr<GenerateGeodatabaseParametersImpl> GenerateGeodatabaseParametersImpl::fromJsonObject(
    const QJsonObject &object)
{
    auto parameters = std::make_shared<GenerateGeodatabaseParametersImpl>();
    parameters->m_attachmentSyncDirection
        = gspChoice(object.value(QStringLiteral("attachmentSyncDirection")), 0, 2, 0);
    parameters->m_returnAttachments = object.value(QStringLiteral("returnAttachments")).toBool();
    parameters->m_attachmentLayers = gspChoice(object.value(QStringLiteral("attachmentLayers")), 0, 2, 0);
    parameters->m_syncModel = gspChoice(object.value(QStringLiteral("syncModel")), 0, 2, 1);
    // No extent means no limit, so one that is present but unreadable must fail the read: dropping
    // it would quietly widen the job to the features outside it.
    if (object.contains(QStringLiteral("extent"))) {
        parameters->m_extent = GeometryImpl::fromJson(QString::fromUtf8(
            QJsonDocument(object.value(QStringLiteral("extent")).toObject()).toJson(QJsonDocument::Compact)));
        if (!parameters->m_extent)
            return nullptr;
    }
    const int wkid = object.value(QStringLiteral("outSpatialReference")).toInt();
    if (wkid > 0)
        parameters->m_outSpatialReference = std::make_shared<SpatialReferenceImpl>(wkid);
    const QJsonArray options = object.value(QStringLiteral("layerOptions")).toArray();
    for (const QJsonValue &value : options) {
        // One bad option fails the whole read. Skipping it could leave the option list empty,
        // which the generate job takes as a request for the service's full list of layers.
        auto option = GenerateLayerOptionImpl::fromJsonObject(value.toObject());
        if (!option)
            return nullptr;
        parameters->m_layerOptions.append(option);
    }
    return parameters;
}

SyncLayerOptionImpl::SyncLayerOptionImpl() = default;
SyncLayerOptionImpl::~SyncLayerOptionImpl() = default;

SyncGeodatabaseParametersImpl::SyncGeodatabaseParametersImpl() = default;
SyncGeodatabaseParametersImpl::~SyncGeodatabaseParametersImpl() = default;

// The first option for the layer wins. With 3 for the geodatabase and one option giving layer 2
// the direction 1, layer 2 gets 1 and layer 5 gets 3.
int SyncGeodatabaseParametersImpl::directionOf(qint64 layerId) const
{
    for (const auto &option : m_layerOptions) {
        if (option && option->layerId() == layerId)
            return option->syncDirection();
    }
    return m_geodatabaseSyncDirection;
}

QJsonObject SyncGeodatabaseParametersImpl::toJsonObject() const
{
    QJsonArray options;
    for (const auto &option : m_layerOptions) {
        if (option)
            options.append(QJsonObject { { QStringLiteral("layerId"), QString::number(option->layerId()) },
                { QStringLiteral("syncDirection"), option->syncDirection() } });
    }
    return QJsonObject { { QStringLiteral("geodatabaseSyncDirection"), m_geodatabaseSyncDirection },
        { QStringLiteral("rollbackOnFailure"), m_rollbackOnFailure },
        { QStringLiteral("layerOptions"), options } };
}

std::shared_ptr<SyncGeodatabaseParametersImpl> SyncGeodatabaseParametersImpl::fromJsonObject(
    const QJsonObject &object)
{
    auto parameters = std::make_shared<SyncGeodatabaseParametersImpl>();
    parameters->m_geodatabaseSyncDirection
        = gspChoice(object.value(QStringLiteral("geodatabaseSyncDirection")), 0, 3, 3);
    parameters->m_rollbackOnFailure = object.value(QStringLiteral("rollbackOnFailure")).toBool();
    const QJsonArray options = object.value(QStringLiteral("layerOptions")).toArray();
    for (const QJsonValue &value : options) {
        qint64 layerId = 0;
        // Without its id the option would apply to no layer or to the wrong one, and the real
        // layer would fall back to the geodatabase's direction.
        if (!FeatureServiceJson::integer(value.toObject().value(QStringLiteral("layerId")), &layerId))
            return nullptr;
        auto option = std::make_shared<SyncLayerOptionImpl>();
        option->setLayerId(layerId);
        option->setSyncDirection(gspChoice(value.toObject().value(QStringLiteral("syncDirection")), 0, 3, 3));
        parameters->m_layerOptions.append(option);
    }
    return parameters;
}

SyncLayerResultImpl::SyncLayerResultImpl(
    qint64 layerId, const QString &tableName, const QList<std::shared_ptr<FeatureEditResultImpl>> &results)
    : m_layerId(layerId)
    , m_tableName(tableName)
    , m_editResults(results)
{ }

SyncLayerResultImpl::~SyncLayerResultImpl() = default;

} // namespace QGVImpl

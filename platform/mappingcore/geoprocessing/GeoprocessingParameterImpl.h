#pragma once

#include "ObjectImpl.h"
#include "RemoteResourceImpl.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class FeatureSetImpl;
class LinearUnitImpl;
class TaskWatcherImpl;

// Parameter types and linear units are ints with the values of the mapping API's
// GeoprocessingParameterType and GeoprocessingLinearUnits, so they pass to the wrappers unchanged.
namespace GeoprocessingType {
enum : int {
    Boolean = 0,
    DataFile = 1,
    Date = 2,
    Double = 3,
    Features = 4,
    LinearUnit = 5,
    Long = 6,
    MultiValue = 7,
    Raster = 8,
    String = 9,
    Unknown = 10
};
} // namespace GeoprocessingType

// One typed input or output value of a geoprocessing tool. The kinds below add their values; a bare
// parameter (TestFactory) reports whatever type it was made with.
class GeoprocessingParameterImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingParameterImpl(int parameterType);
    ~GeoprocessingParameterImpl() override;

    int parameterType() const { return m_parameterType; }

private:
    int m_parameterType;
};

class GeoprocessingBooleanImpl : public GeoprocessingParameterImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingBooleanImpl(bool value = false);
    bool value() const { return m_value; }
    void setValue(bool value) { m_value = value; }

private:
    bool m_value;
};

class GeoprocessingDateImpl : public GeoprocessingParameterImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingDateImpl(const QDateTime &value = QDateTime());
    QDateTime value() const { return m_value; }
    void setValue(const QDateTime &value) { m_value = value; }

private:
    QDateTime m_value;
};

class GeoprocessingDoubleImpl : public GeoprocessingParameterImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingDoubleImpl(double value = 0.0);
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }

private:
    double m_value;
};

class GeoprocessingLongImpl : public GeoprocessingParameterImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingLongImpl(qint32 value = 0);
    qint32 value() const { return m_value; }
    void setValue(qint32 value) { m_value = value; }

private:
    qint32 m_value;
};

class GeoprocessingStringImpl : public GeoprocessingParameterImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingStringImpl(const QString &value = QString());
    QString value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }

private:
    QString m_value;
};

// A distance with a unit of the service's own list; linearUnit() is the matching core unit, when there is
// one.
class GeoprocessingLinearUnitImpl : public GeoprocessingParameterImpl
{
    Q_OBJECT

public:
    GeoprocessingLinearUnitImpl();
    GeoprocessingLinearUnitImpl(double distance, int unit);
    // The unit follows the core unit's id; one the service does not know reads unknown (-1).
    GeoprocessingLinearUnitImpl(double distance, const std::shared_ptr<LinearUnitImpl> &linearUnit);

    double distance() const { return m_distance; }
    void setDistance(double distance) { m_distance = distance; }
    int unit() const { return m_unit; }
    void setUnit(int unit) { m_unit = unit; }
    std::shared_ptr<LinearUnitImpl> linearUnit() const;

    // The core unit id of a service unit, 0 for none; and back, -1 for none.
    static int linearUnitIdFor(int unit);
    static int unitForLinearUnitId(int linearUnitId);

private:
    double m_distance = 0.0;
    int m_unit = 3;
};

// A value of a type the client does not know: its raw JSON, sent back as it came.
class GeoprocessingUnknownParameterImpl : public GeoprocessingParameterImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingUnknownParameterImpl(const QJsonValue &raw = QJsonValue());
    QJsonValue raw() const { return m_raw; }

private:
    QJsonValue m_raw;
};

// A list of values of one parameter type; the core does not check the elements' types.
class GeoprocessingMultiValueImpl : public GeoprocessingParameterImpl
{
    Q_OBJECT

public:
    explicit GeoprocessingMultiValueImpl(int valueParameterType = GeoprocessingType::String);
    QList<std::shared_ptr<GeoprocessingParameterImpl>> values() const { return m_values; }
    void setValues(const QList<std::shared_ptr<GeoprocessingParameterImpl>> &values) { m_values = values; }
    int valueParameterType() const { return m_valueParameterType; }
    void setValueParameterType(int type) { m_valueParameterType = type; }

private:
    QList<std::shared_ptr<GeoprocessingParameterImpl>> m_values;
    int m_valueParameterType;
};

// A file a tool takes or gives: a URL of the service, an upload id, or a local file sent inline.
// fetchFile() downloads the URL (resolved against the tool's URL when relative) with this object's
// credential, which goes to the URL's own host only.
class GeoprocessingDataFileImpl : public GeoprocessingParameterImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    GeoprocessingDataFileImpl();
    ~GeoprocessingDataFileImpl() override;

    QString uploadId() const { return m_uploadId; }
    void setUploadId(const QString &uploadId) { m_uploadId = uploadId; }
    QUrl inputFilePath() const { return m_inputFilePath; }
    void setInputFilePath(const QUrl &path) { m_inputFilePath = path; }
    // The tool URL relative URLs are resolved against; set by the task for the values it hands out.
    QUrl baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QUrl &url) { m_baseUrl = url; }

    // Downloads url() into a temporary file beside path, renamed to path on success (an existing file at
    // path survives a failure). An empty path downloads into the temporary folder. fetchFileCompleted
    // carries the written path, empty on failure (with errorOccurred before it).
    std::shared_ptr<TaskWatcherImpl> fetchFile(const QString &path);

signals:
    void fetchFileCompleted(const QUuid &taskId, const QString &path);

protected:
    explicit GeoprocessingDataFileImpl(int parameterType);

private:
    QString m_uploadId;
    QUrl m_inputFilePath;
    QUrl m_baseUrl;
};

class GeoprocessingRasterImpl : public GeoprocessingDataFileImpl
{
    Q_OBJECT

public:
    GeoprocessingRasterImpl();
    QString format() const { return m_format; }
    void setFormat(const QString &format) { m_format = format; }

private:
    QString m_format;
};

// Features a tool takes or gives: a feature set sent inline, or a URL of the service.
class GeoprocessingFeaturesImpl : public GeoprocessingParameterImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    GeoprocessingFeaturesImpl();
    ~GeoprocessingFeaturesImpl() override;

    std::shared_ptr<FeatureSetImpl> features() const { return m_features; }
    void setFeatures(const std::shared_ptr<FeatureSetImpl> &features) { m_features = features; }
    QUrl baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QUrl &url) { m_baseUrl = url; }

    // Reads the features at url(); on success they become features(). fetchOutputFeaturesCompleted
    // carries them, empty on failure (with errorOccurred before it).
    std::shared_ptr<TaskWatcherImpl> fetchOutputFeatures();

signals:
    void fetchOutputFeaturesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureSetImpl> &features);

private:
    std::shared_ptr<FeatureSetImpl> m_features;
    QUrl m_baseUrl;
};

} // namespace QGVImpl

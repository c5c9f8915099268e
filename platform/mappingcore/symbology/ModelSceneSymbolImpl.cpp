/*
 * Fills a scene symbol from a 3D model file. The inherited loader hands the downloaded or local
 * bytes to takeContent, which has ModelFile read them, keeps the summary and uses its bounds to
 * size the symbol. The front view and the JSON members build on the marker scene base.
 */
#include "ModelSceneSymbolImpl.h"

#include "JsonMembers.h"

#include <QPainterPath>

#include <cmath>

namespace QGVImpl {

namespace {

const bool modelSceneKindRegistered = [] {
    SymbolImpl::registerKind(
        QStringLiteral("modelSceneSymbol"), [] { return std::make_shared<ModelSceneSymbolImpl>(); });
    return true;
}();

} // namespace

ModelSceneSymbolImpl::ModelSceneSymbolImpl()
{
    // Names the constant whose initializer registers this kind, so the compiler does not warn that
    // it is unused.
    Q_UNUSED(modelSceneKindRegistered)
    setWidth(0);
    setHeight(0);
    setDepth(0);
}

ModelSceneSymbolImpl::~ModelSceneSymbolImpl() = default;

bool ModelSceneSymbolImpl::takeContent(const QByteArray &bytes, QString *reason)
{
    ModelFileInfo model;
    if (!ModelFile::read(bytes, &model, reason))
        return false;
    // Reading into a local first means a failed read leaves the previous m_model as it was.
    m_model = model;
    if (model.hasBounds && std::isfinite(m_scale)) {
        // Bounds from x = -1 to 3 at scale 2 give a width of 8; fabs keeps the sides positive when
        // the scale is negative.
        const QVector3D extent = (model.maximum - model.minimum) * m_scale;
        // Models are y-up: their y is the symbol's height and their z its depth.
        if (width() == 0)
            setWidth(std::fabs(extent.x()));
        if (height() == 0)
            setHeight(std::fabs(extent.y()));
        if (depth() == 0)
            setDepth(std::fabs(extent.z()));
    }
    return true;
}

QString ModelSceneSymbolImpl::failureMessage(const QString &url, const QString &reason) const
{
    return QStringLiteral("Failed to load the model %1: %2").arg(url, reason);
}

QPainterPath ModelSceneSymbolImpl::frontView(const QSizeF &size) const
{
    // The model's front extent: this core does not draw its meshes.
    QPainterPath path;
    path.addRect(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
    return path;
}

QString ModelSceneSymbolImpl::typeName() const
{
    return QStringLiteral("modelSceneSymbol");
}

void ModelSceneSymbolImpl::readMembers(QJsonObject &json)
{
    MarkerSceneSymbolImpl::readMembers(json);
    m_scale = JsonMembers::takeNumber(json, QStringLiteral("scale"), m_scale);
    const QString address = JsonMembers::takeString(json, QStringLiteral("url"));
    // An empty string clears a URL set earlier.
    setUrl(address.isEmpty() ? QUrl() : QUrl(address));
}

void ModelSceneSymbolImpl::writeMembers(QJsonObject &json) const
{
    MarkerSceneSymbolImpl::writeMembers(json);
    JsonMembers::putNumber(json, QStringLiteral("scale"), m_scale);
    json.insert(QStringLiteral("url"), url().toString());
}

} // namespace QGVImpl

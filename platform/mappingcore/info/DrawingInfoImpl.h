#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {

class LabelingInfoImpl;
class RendererImpl;

// How a layer draws. JSON: "renderer" (the landed renderer form), "labelingInfos" [LabelingInfoImpl's
// form], "scaleSymbols", "showLabels", "transparency"; other members are kept.
class DrawingInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    DrawingInfoImpl();
    ~DrawingInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<DrawingInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<DrawingInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QList<std::shared_ptr<LabelingInfoImpl>> labelingInfos() const { return m_labelingInfos; }
    std::shared_ptr<RendererImpl> renderer() const { return m_renderer; }
    bool scaleSymbols() const { return m_scaleSymbols; }
    bool showLabels() const { return m_showLabels; }
    double transparency() const { return m_transparency; }

private:
    QList<std::shared_ptr<LabelingInfoImpl>> m_labelingInfos;
    std::shared_ptr<RendererImpl> m_renderer;
    bool m_scaleSymbols = false;
    bool m_showLabels = false;
    double m_transparency = 0.0;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::DrawingInfoImpl>)

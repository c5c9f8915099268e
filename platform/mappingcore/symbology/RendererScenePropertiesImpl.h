#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace QGVImpl {

// How a renderer draws in 3D: extrusion and the expressions that turn each feature's symbol. Part of its
// renderer's JSON form as the "sceneProperties" object; members it does not read are kept and written back.
class RendererScenePropertiesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RendererScenePropertiesImpl();
    ~RendererScenePropertiesImpl() override;

    // Null for anything but a JSON object.
    static std::shared_ptr<RendererScenePropertiesImpl> fromJson(const QJsonValue &json);
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    bool operator==(const RendererScenePropertiesImpl &other) const;
    std::shared_ptr<RendererScenePropertiesImpl> clone() const;

    Qelvo::TerrikRuntime::ExtrusionMode extrusionMode() const { return m_extrusionMode; }
    void setExtrusionMode(Qelvo::TerrikRuntime::ExtrusionMode extrusionMode);
    QString extrusionExpression() const { return m_extrusionExpression; }
    void setExtrusionExpression(const QString &expression);
    QString headingExpression() const { return m_headingExpression; }
    void setHeadingExpression(const QString &expression);
    QString pitchExpression() const { return m_pitchExpression; }
    void setPitchExpression(const QString &expression);
    QString rollExpression() const { return m_rollExpression; }
    void setRollExpression(const QString &expression);

signals:
    void extrusionModeChanged();
    void extrusionExpressionChanged();
    void headingExpressionChanged();
    void pitchExpressionChanged();
    void rollExpressionChanged();

private:
    Qelvo::TerrikRuntime::ExtrusionMode m_extrusionMode
        = Qelvo::TerrikRuntime::ExtrusionMode::ExtrusionModeNone;
    QString m_extrusionExpression;
    QString m_headingExpression;
    QString m_pitchExpression;
    QString m_rollExpression;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

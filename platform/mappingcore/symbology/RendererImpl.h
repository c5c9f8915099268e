#pragma once

#include "CoreEnums.h"
#include "KindJson.h"
#include "ObjectImpl.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace QGVImpl {

class FeatureImpl;
class GraphicImpl;
class RendererScenePropertiesImpl;
class SymbolImpl;

// Base of the core's renderers, in the core's own JSON form (KindJson), with the rotation
// ("rotationExpression", "rotationType") and the 3D settings ("sceneProperties") every kind has.
class RendererImpl : public ObjectImpl, public KindJson
{
    Q_OBJECT

public:
    RendererImpl();
    ~RendererImpl() override;

    virtual Qelvo::TerrikRuntime::RendererType rendererType() const = 0;

    // Null for anything but a JSON object; an object of a kind the core does not know gives an
    // unsupported renderer that keeps it.
    static std::shared_ptr<RendererImpl> fromJson(const QString &json);

    // Same kind and same content.
    bool operator==(const std::shared_ptr<RendererImpl> &other) const;
    // A deep copy: shares no symbol or scene properties with this renderer.
    std::shared_ptr<RendererImpl> clone() const;

    // The symbol that draws the feature; null when the renderer has none for it.
    virtual std::shared_ptr<SymbolImpl> symbol(const std::shared_ptr<FeatureImpl> &feature) const;
    // The same for a graphic, by its attributes and geometry.
    std::shared_ptr<SymbolImpl> symbolForGraphic(const std::shared_ptr<GraphicImpl> &graphic) const;

    QString rotationExpression() const { return m_rotationExpression; }
    void setRotationExpression(const QString &expression);
    Qelvo::TerrikRuntime::RotationType rotationType() const { return m_rotationType; }
    void setRotationType(Qelvo::TerrikRuntime::RotationType rotationType);
    // Null for none; a set object is shared, not copied.
    std::shared_ptr<RendererScenePropertiesImpl> sceneProperties() const { return m_sceneProperties; }
    void setSceneProperties(const std::shared_ptr<RendererScenePropertiesImpl> &sceneProperties);

signals:
    void rotationExpressionChanged();
    void rotationTypeChanged();
    void scenePropertiesChanged();

protected:
    // The members every kind has; the kinds call these first.
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QString m_rotationExpression;
    Qelvo::TerrikRuntime::RotationType m_rotationType
        = Qelvo::TerrikRuntime::RotationType::RotationTypeArithmetic;
    std::shared_ptr<RendererScenePropertiesImpl> m_sceneProperties;
};

// A renderer of a kind this core cannot draw with; it keeps its JSON whole and writes it back as it was.
class UnsupportedRendererImpl : public RendererImpl
{
    Q_OBJECT

public:
    UnsupportedRendererImpl();
    explicit UnsupportedRendererImpl(const QJsonObject &json);
    ~UnsupportedRendererImpl() override;

    Qelvo::TerrikRuntime::RendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RendererType::RendererTypeUnsupportedRenderer;
    }
    QJsonObject unsupportedJson() const override { return m_json; }

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QJsonObject m_json;
};

} // namespace QGVImpl

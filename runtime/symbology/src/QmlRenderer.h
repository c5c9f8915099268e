#pragma once

#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class ObjectImpl;
class RendererImpl;
} // namespace QGVImpl

class QmlFeature;
class QmlGraphic;
class QmlRendererSceneProperties;
class QmlSymbol;

// The base of the renderer kinds ("Renderer"): which symbol draws each feature, the rotation, the 3D
// settings and the JSON form. Not one-to-one: every hand-out is a new wrapper over the shared core renderer,
// and its change signals come only from its own setters and from new JSON.
class QmlRenderer : public QmlObject, public QmlJsonSerializable
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlEnums::RendererType rendererType READ rendererType CONSTANT)
    Q_PROPERTY(QString rotationExpression READ rotationExpression WRITE setRotationExpression NOTIFY
            rotationExpressionChanged)
    Q_PROPERTY(QmlEnums::RotationType rotationType READ rotationType WRITE setRotationType NOTIFY
            rotationTypeChanged)
    // A new wrapper on every read, all over the renderer's one core object; null for none.
    Q_PROPERTY(QmlRendererSceneProperties *sceneProperties READ sceneProperties WRITE setSceneProperties
            NOTIFY scenePropertiesChanged)

public:
    QmlRenderer(const std::shared_ptr<QGVImpl::RendererImpl> &impl, QObject *parent);
    ~QmlRenderer() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    virtual const QGVImpl::RendererImpl *rtRendererImpl() const;
    virtual QGVImpl::RendererImpl *rtRendererImpl();
    virtual const QGVImpl::ObjectImpl *rtObject() const;
    virtual QGVImpl::ObjectImpl *rtObject();
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    // JSON the core cannot read as a renderer leaves this one as it was, without a signal.
    void setJson(const QJsonValue &json) override;
    virtual void emitAllChanged();

    std::shared_ptr<QGVImpl::RendererImpl> rtRendererImplSP() const { return m_impl; }
    std::shared_ptr<QGVImpl::RendererImpl> rtRendererImplSP() { return m_impl; }

    QmlEnums::RendererType rendererType() const;
    QString rotationExpression() const;
    void setRotationExpression(const QString &expression);
    QmlEnums::RotationType rotationType() const;
    void setRotationType(QmlEnums::RotationType rotationType);
    QmlRendererSceneProperties *sceneProperties() const;
    void setSceneProperties(QmlRendererSceneProperties *sceneProperties);

    Q_INVOKABLE QmlRenderer *clone() const;
    Q_INVOKABLE bool equals(QmlRenderer *renderer) const;
    Q_INVOKABLE QmlSymbol *symbolForFeature(QmlFeature *feature) const;
    Q_INVOKABLE QmlSymbol *symbolForGraphic(QmlGraphic *graphic) const;

    // The shared last step of the kinds' default lists: takes scene properties, then keeps and parents the
    // object.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void rotationExpressionChanged();
    void rotationTypeChanged();
    void scenePropertiesChanged();

private:
    std::shared_ptr<QGVImpl::RendererImpl> m_impl;
};

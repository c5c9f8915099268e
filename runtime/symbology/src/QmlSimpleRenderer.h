#pragma once

#include "QmlRenderer.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class SimpleRendererImpl;
} // namespace QGVImpl

class QmlSymbol;

// Draws every feature with one symbol ("SimpleRenderer"). A symbol or scene properties declared inside it
// become its own. After JSON of another renderer kind its own properties read empty and ignore writes.
class QmlSimpleRenderer : public QmlRenderer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    // A new wrapper on every read, all over the renderer's one core symbol; null for none.
    Q_PROPERTY(QmlSymbol *symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlSimpleRenderer(QObject *parent = nullptr);
    QmlSimpleRenderer(const std::shared_ptr<QGVImpl::SimpleRendererImpl> &impl, QObject *parent);
    ~QmlSimpleRenderer() override;

    void emitAllChanged() override;

    // Null while the core renderer is of another kind.
    const QGVImpl::SimpleRendererImpl *rtSimpleRendererImpl() const;
    QGVImpl::SimpleRendererImpl *rtSimpleRendererImpl();
    std::shared_ptr<QGVImpl::SimpleRendererImpl> rtSimpleRendererImplSP() const;
    std::shared_ptr<QGVImpl::SimpleRendererImpl> rtSimpleRendererImplSP();

    QString description() const;
    void setDescription(const QString &description);
    QString label() const;
    void setLabel(const QString &label);
    QmlSymbol *symbol() const;
    void setSymbol(QmlSymbol *symbol);

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void descriptionChanged();
    void labelChanged();
    void symbolChanged();
};

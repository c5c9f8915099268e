/*
 * Joins one geo-element and one popup definition into an object that QML can bind to. The init
 * properties record what was supplied, while the properties without that prefix are read from the
 * implementation and change together when an input is accepted. Children go to the default
 * property, so both inputs can be nested without naming a property. Static list functions let
 * other types offer lists of popups.
 */
#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QString>

#include <memory>

namespace QGVImpl {
class PopupImpl;
} // namespace QGVImpl

class QmlPopupDefinition;
class QmlPopupField;
class QmlSymbol;

// One geo-element described for display and editing ("Popup"). The element and the definition are given once
// each, as properties or as children in either order.
class QmlPopup : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(
        QmlObject *initGeoElement READ initGeoElement WRITE setInitGeoElement NOTIFY initGeoElementChanged)
    Q_PROPERTY(QmlPopupDefinition *initPopupDefinition READ initPopupDefinition WRITE setInitPopupDefinition
            NOTIFY initPopupDefinitionChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QmlObject *geoElement READ geoElement NOTIFY geoElementChanged)
    Q_PROPERTY(QmlPopupDefinition *popupDefinition READ popupDefinition NOTIFY popupDefinitionChanged)
    Q_PROPERTY(QmlSymbol *symbol READ symbol NOTIFY symbolChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlPopup(QObject *parent = nullptr);
    // Wraps an existing implementation. The init properties start out null even if that
    // implementation already has an element and a definition.
    QmlPopup(const std::shared_ptr<QGVImpl::PopupImpl> &impl, QObject *parent);
    ~QmlPopup() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed; the SP forms below are for callers that need to keep the implementation alive.
    QGVImpl::PopupImpl *rtPopupImpl() { return m_impl.get(); }
    const QGVImpl::PopupImpl *rtPopupImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PopupImpl> rtPopupImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PopupImpl> rtPopupImplSP() const { return m_impl; }

    // Returns the very object that was assigned, whereas geoElement() makes its answer from the
    // implementation.
    QmlObject *initGeoElement() const { return m_initGeoElement; }
    void setInitGeoElement(QmlObject *object);
    QmlPopupDefinition *initPopupDefinition() const { return m_initDefinition; }
    void setInitPopupDefinition(QmlPopupDefinition *definition);
    QString title() const;
    QmlObject *geoElement() const;
    QmlPopupDefinition *popupDefinition() const;
    QmlSymbol *symbol() const;
    QQmlListProperty<QObject> objects();

    Q_INVOKABLE QString formattedValue(QmlPopupField *popupField) const;

    // A script list of popups over a QList of the implementation objects.
    static int listCount(QQmlListProperty<QmlPopup> *list);
    static QmlPopup *listAt(QQmlListProperty<QmlPopup> *list, int index);
    static void listAppend(QQmlListProperty<QmlPopup> *list, QmlPopup *popup);
    static void listClear(QQmlListProperty<QmlPopup> *list);

signals:
    void initGeoElementChanged();
    void initPopupDefinitionChanged();
    void titleChanged();
    void geoElementChanged();
    void popupDefinitionChanged();
    void symbolChanged();

private:
    // Has the same name as the QmlObject function and so hides it; the implementation has to call
    // the base one by its qualified name.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);
    void emitContentChanged();

    std::shared_ptr<QGVImpl::PopupImpl> m_impl;
    // Doubles as the mark that the single assignment is used up. This class does not delete the
    // object.
    QmlObject *m_initGeoElement = nullptr;
    // Follows the same rule as the element: non-null means that later assignments are refused.
    QmlPopupDefinition *m_initDefinition = nullptr;
};

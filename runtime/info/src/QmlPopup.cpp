/*
 * Builds a popup from a geo-element and a definition and reads the title, symbol and formatted
 * values back from the implementation. Both inputs arrive through write-once setters, which QML
 * reaches by property or, through objectAppend(), by child object. Each accepted input is stored,
 * passed to the implementation and then announced together with the derived properties. The static
 * list functions work on a QList of implementations and wrap an entry when it is read.
 */
#include "QmlPopup.h"

#include "FeatureImpl.h"
#include "PopupDefinitionImpl.h"
#include "PopupFieldImpl.h"
#include "PopupImpl.h"
#include "QmlGeoElement.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopupDefinition.h"
#include "QmlPopupField.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"
#include "TerrikRuntimeLogging.h"

using PopupList = QList<std::shared_ptr<QGVImpl::PopupImpl>>;

// Delegates with a fresh implementation, so popups declared in QML and those wrapped from C++ go
// through the same signal setup.
QmlPopup::QmlPopup(QObject *parent)
    : QmlPopup(std::make_shared<QGVImpl::PopupImpl>(), parent)
{ }

QmlPopup::QmlPopup(const std::shared_ptr<QGVImpl::PopupImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Runs once m_impl is set. During the QmlObject constructor a virtual call to rtObjectImplSP()
    // would not reach this class yet.
    connectSignals();
}

QmlPopup::~QmlPopup() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPopup::rtObjectImplSP() const
{
    return m_impl;
}

// Announces all derived properties together, since either input can alter what they return. The
// two init setters call it after the implementation has the new input.
void QmlPopup::emitContentChanged()
{
    emit titleChanged();
    emit geoElementChanged();
    emit popupDefinitionChanged();
    emit symbolChanged();
}

void QmlPopup::setInitGeoElement(QmlObject *object)
{
    // Null is ignored without a refusal: it neither clears an earlier value nor uses up the single
    // assignment.
    if (!object)
        return;
    // The first accepted object stays. Even assigning the same object again is refused.
    if (m_initGeoElement) {
        setRefusal(QML_POPUP(), Q_FUNC_INFO,
            QStringLiteral("The initGeoElement property cannot be changed once assigned."));
        return;
    }
    // Checked before anything is stored, so a rejected object leaves the property free for a later
    // valid one.
    QmlGeoElement *element = QmlGeoElement::fromQObject(object);
    if (!element) {
        setRefusal(QML_POPUP(), Q_FUNC_INFO, QStringLiteral("initGeoElement is not a valid GeoElement."));
        return;
    }
    // The wrapper is kept for the property's getter and the implementation gets the element
    // itself. Both are in place before the signals, so handlers read the new state.
    m_initGeoElement = object;
    m_impl->setGeoElement(element->rtGeoElementImplSP());
    emit initGeoElementChanged();
    emitContentChanged();
}

void QmlPopup::setInitPopupDefinition(QmlPopupDefinition *definition)
{
    if (!definition)
        return;
    if (m_initDefinition) {
        setRefusal(QML_POPUP(), Q_FUNC_INFO,
            QStringLiteral("The initPopupDefinition property cannot be changed once assigned."));
        return;
    }
    m_initDefinition = definition;
    m_impl->setPopupDefinition(definition->rtPopupDefinitionImplSP());
    emit initPopupDefinitionChanged();
    emitContentChanged();
}

QString QmlPopup::title() const
{
    return m_impl->title();
}

QmlObject *QmlPopup::geoElement() const
{
    return QmlGeoElementFactory::create(m_impl->geoElement());
}

QmlPopupDefinition *QmlPopup::popupDefinition() const
{
    return javaScriptOwned<QmlPopupDefinition>(m_impl->popupDefinition());
}

QmlSymbol *QmlPopup::symbol() const
{
    return javaScriptOwned(QmlSymbolFactory::create(m_impl->symbol()));
}

QString QmlPopup::formattedValue(QmlPopupField *popupField) const
{
    // A null field is passed on as a null pointer; the implementation decides what text that
    // gives.
    return m_impl->formattedValue(popupField ? popupField->rtPopupFieldImpl() : nullptr);
}

QQmlListProperty<QObject> QmlPopup::objects()
{
    // Count, access and clear are those of QmlObject. Only append differs, because it has to spot
    // the init values among the children.
    return QQmlListProperty<QObject>(this, nullptr, &QmlPopup::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlPopup::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    // The callback is static, so the popup is recovered from the list's object.
    auto *popup = qobject_cast<QmlPopup *>(list->object);
    if (!popup || !child)
        return;
    // A definition and a geo-element are recognised by type, not position: with the definition
    // first and a feature second, or the reverse, both setters are reached.
    if (auto *definition = qobject_cast<QmlPopupDefinition *>(child)) {
        popup->setInitPopupDefinition(definition);
    } else if (auto *object = qobject_cast<QmlObject *>(child); object && QmlGeoElement::fromQObject(child)) {
        popup->setInitGeoElement(object);
    }
    // Every non-null child is appended, including one that is neither kind of input and one whose
    // setter has just refused it.
    QmlObject::objectAppend(list, child);
}

int QmlPopup::listCount(QQmlListProperty<QmlPopup> *list)
{
    // The data pointer must be a PopupList that outlives the list property; the cast cannot verify
    // this.
    return static_cast<PopupList *>(list->data)->size();
}

QmlPopup *QmlPopup::listAt(QQmlListProperty<QmlPopup> *list, int index)
{
    const auto *popups = static_cast<PopupList *>(list->data);
    // An index outside the list and an empty entry both give null: with three popups, index 3
    // stops here before at() would assert.
    if (index < 0 || index >= popups->size() || !popups->at(index))
        return nullptr;
    return javaScriptOwned<QmlPopup>(popups->at(index));
}

void QmlPopup::listAppend(QQmlListProperty<QmlPopup> *list, QmlPopup *popup)
{
    // Stores the shared implementation, not the wrapper, so the entry does not depend on how long
    // the script keeps its object.
    static_cast<PopupList *>(list->data)->append(popup->rtPopupImplSP());
}

void QmlPopup::listClear(QQmlListProperty<QmlPopup> *list)
{
    static_cast<PopupList *>(list->data)->clear();
}

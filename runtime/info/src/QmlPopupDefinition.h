/*
 * Exposes a core popup definition to QML as an element, and gives the wrappers that carry such a
 * definition a common interface. The element reaches the core object through the shared pointer
 * m_definition. Its flags and texts have no member here, while fields, media and expressions sit
 * in three lists of implementation objects, which QML edits through static callbacks. The
 * m_configured flag links the setters, the two init properties and pushLists, so a new setter has
 * to take part in it.
 */
#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QString>

#include <memory>

namespace QGVImpl {
class PopupDefinitionImpl;
class PopupExpressionImpl;
class PopupFieldImpl;
class PopupMediaImpl;
class PopupSourceImpl;
} // namespace QGVImpl

class QmlPopupExpression;
class QmlPopupField;
class QmlPopupMedia;
class QmlPopupRelatedFeaturesDefinition;

// How a popup shows an element ("PopupDefinition"). A script declares one from scratch, or starts it from a
// geo-element or a popup source (initGeoElement, initPopupSource) and adjusts it. Every setter marks the
// definition configured; the two init values are taken only before that. Declared fields and media reach the
// core at completion, and only for a configured definition.
class QmlPopupDefinition : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(
        QmlObject *initGeoElement READ initGeoElement WRITE setInitGeoElement NOTIFY initGeoElementChanged)
    Q_PROPERTY(QmlObject *initPopupSource READ initPopupSource WRITE setInitPopupSource NOTIFY
            initPopupSourceChanged)
    Q_PROPERTY(bool deleteAllowed READ deleteAllowed WRITE setDeleteAllowed NOTIFY deleteAllowedChanged)
    Q_PROPERTY(bool editingAllowed READ editingAllowed WRITE setEditingAllowed NOTIFY editingAllowedChanged)
    Q_PROPERTY(bool editGeometryAllowed READ editGeometryAllowed WRITE setEditGeometryAllowed NOTIFY
            editGeometryAllowedChanged)
    Q_PROPERTY(
        bool showAttachments READ showAttachments WRITE setShowAttachments NOTIFY showAttachmentsChanged)
    Q_PROPERTY(
        bool showEditSummary READ showEditSummary WRITE setShowEditSummary NOTIFY showEditSummaryChanged)
    Q_PROPERTY(bool showRelatedRecords READ showRelatedRecords WRITE setShowRelatedRecords NOTIFY
            showRelatedRecordsChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QQmlListProperty<QmlPopupField> fields READ fields NOTIFY fieldsChanged)
    Q_PROPERTY(QQmlListProperty<QmlPopupMedia> media READ media NOTIFY mediaChanged)
    Q_PROPERTY(QQmlListProperty<QmlPopupExpression> expressions READ expressions NOTIFY expressionsChanged
            REVISION 3)
    Q_PROPERTY(QmlPopupRelatedFeaturesDefinition *relatedFeaturesDefinition READ relatedFeaturesDefinition
            WRITE setRelatedFeaturesDefinition NOTIFY relatedFeaturesDefinitionChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlPopupDefinition(QObject *parent = nullptr);
    // For C++ code that already holds a core definition. Without Q_INVOKABLE the meta-object
    // cannot call this constructor, so QML cannot use it.
    QmlPopupDefinition(const std::shared_ptr<QGVImpl::PopupDefinitionImpl> &definition, QObject *parent);
    ~QmlPopupDefinition() override;

    // QML calls this once the initial properties and declared children are assigned, which makes
    // it the first point where the declared lists are complete.
    void componentComplete() override;
    // The conversion to an ObjectImpl pointer needs the full PopupDefinitionImpl type, which is
    // only forward declared here, so the body cannot be inline like the accessors below.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw pointer carries no ownership; it is good only while this wrapper or another shared
    // pointer holds the definition.
    QGVImpl::PopupDefinitionImpl *rtPopupDefinitionImpl() { return m_definition.get(); }
    const QGVImpl::PopupDefinitionImpl *rtPopupDefinitionImpl() const { return m_definition.get(); }
    // Constness stops at the pointer: a const wrapper still gives out a mutable definition. The
    // returned copy keeps that definition alive after the wrapper is gone.
    std::shared_ptr<QGVImpl::PopupDefinitionImpl> rtPopupDefinitionImplSP() const { return m_definition; }

    QmlObject *initGeoElement() const { return m_initGeoElement; }
    // The parameter is a plain QmlObject, so the property type alone does not guarantee that a
    // geo-element was passed.
    void setInitGeoElement(QmlObject *object);
    QmlObject *initPopupSource() const { return m_initPopupSource; }
    void setInitPopupSource(QmlObject *object);

    bool deleteAllowed() const;
    void setDeleteAllowed(bool allowed);
    bool editingAllowed() const;
    void setEditingAllowed(bool allowed);
    bool editGeometryAllowed() const;
    void setEditGeometryAllowed(bool allowed);
    bool showAttachments() const;
    void setShowAttachments(bool show);
    bool showEditSummary() const;
    void setShowEditSummary(bool show);
    bool showRelatedRecords() const;
    void setShowRelatedRecords(bool show);
    QString description() const;
    void setDescription(const QString &description);
    QString title() const;
    void setTitle(const QString &title);

    QmlPopupRelatedFeaturesDefinition *relatedFeaturesDefinition() const;
    void setRelatedFeaturesDefinition(QmlPopupRelatedFeaturesDefinition *definition);
    // The elements of m_fields have the type that QmlPopupField::listCount and listAt expect
    // behind the list's data pointer; changing one means changing the other.
    QQmlListProperty<QmlPopupField> fields();
    QQmlListProperty<QmlPopupMedia> media();
    QQmlListProperty<QmlPopupExpression> expressions();
    QQmlListProperty<QObject> objects();

signals:
    void initGeoElementChanged();
    void initPopupSourceChanged();
    void deleteAllowedChanged();
    void editingAllowedChanged();
    void editGeometryAllowedChanged();
    void showAttachmentsChanged();
    void showEditSummaryChanged();
    void showRelatedRecordsChanged();
    void descriptionChanged();
    void titleChanged();
    void fieldsChanged();
    void mediaChanged();
    // The revision must equal the REVISION of the property it notifies, here 1 and below 3, so
    // that a QML import exposes a property and its signal together.
    Q_REVISION(1) void relatedFeaturesDefinitionChanged();
    Q_REVISION(3) void expressionsChanged();

private:
    // The list callbacks are static because QQmlListProperty stores plain function pointers; they
    // find their definition through the list argument instead of this.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);
    static void fieldAppend(QQmlListProperty<QmlPopupField> *list, QmlPopupField *field);
    static void fieldClear(QQmlListProperty<QmlPopupField> *list);
    static void mediaAppend(QQmlListProperty<QmlPopupMedia> *list, QmlPopupMedia *media);
    static void mediaClear(QQmlListProperty<QmlPopupMedia> *list);
    static void expressionAppend(QQmlListProperty<QmlPopupExpression> *list, QmlPopupExpression *expression);
    static void expressionClear(QQmlListProperty<QmlPopupExpression> *list);
    // Taking the getter, the setter and the change signal as member pointers lets the boolean
    // properties share one implementation.
    void setFlag(bool (QGVImpl::PopupDefinitionImpl::*get)() const,
        void (QGVImpl::PopupDefinitionImpl::*set)(bool), bool value, void (QmlPopupDefinition::*changed)());
    // The declared fields and media to the core, for a configured definition.
    void pushLists();

    std::shared_ptr<QGVImpl::PopupDefinitionImpl> m_definition;
    // Both init pointers are non-owning, and null means that no such value was taken.
    QmlObject *m_initGeoElement = nullptr;
    QmlObject *m_initPopupSource = nullptr;
    bool m_configured = false;
    // Implementation objects are stored instead of QML wrappers, so an entry outlives the wrapper
    // it was declared with.
    QList<std::shared_ptr<QGVImpl::PopupFieldImpl>> m_fields;
    QList<std::shared_ptr<QGVImpl::PopupMediaImpl>> m_media;
    QList<std::shared_ptr<QGVImpl::PopupExpressionImpl>> m_expressions;
};

// Mixin of the wrappers whose elements show popups: tables and layers. The combining QML class declares
// popupEnabled and popupDefinition with their change signals.
class QmlPopupSource
{
public:
    // The mixin is not a QObject and cannot declare signals itself, which is why they fall to the
    // combining class.
    virtual ~QmlPopupSource();

    virtual const QGVImpl::PopupSourceImpl *rtPopupSourceImpl() const = 0;
    virtual QGVImpl::PopupSourceImpl *rtPopupSourceImpl() = 0;
    virtual std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() = 0;
    virtual std::shared_ptr<QGVImpl::PopupSourceImpl> rtPopupSourceImplSP() const = 0;
    virtual bool popupEnabled() const = 0;
    virtual void setPopupEnabled(bool enabled) = 0;
    virtual QmlPopupDefinition *popupDefinition() const = 0;
    virtual void setPopupDefinition(QmlPopupDefinition *definition) = 0;
};

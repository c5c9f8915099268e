/*
 * Declares the QML face of a class breaks renderer: bindable properties, access to the runtime
 * object beneath them, and a default list property that accepts nested objects. Values live in the
 * runtime renderer held by the base; the only state added here is the cached list model. Reading a
 * property therefore shows the runtime's current value, while bindings update only when the
 * matching signal is emitted.
 */
#pragma once

#include "QmlRenderer.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
// A forward declaration is enough because this header only names the class in pointers and shared
// pointers; code that uses its members needs the full header.
class ClassBreaksRendererImpl;
} // namespace QGVImpl

class QmlClassBreakListModel;

// Draws each feature with the symbol of the break that holds the (normalised) value of one field
// ("ClassBreaksRenderer"). Declared inside it: class breaks join its list, a symbol becomes the default
// symbol (never the background fill symbol; the last one wins), scene properties become its own.
class QmlClassBreaksRenderer : public QmlRenderer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QString fieldName READ fieldName WRITE setFieldName NOTIFY fieldNameChanged)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue NOTIFY minValueChanged)
    Q_PROPERTY(QString normalizationField READ normalizationField WRITE setNormalizationField NOTIFY
            normalizationFieldChanged)
    Q_PROPERTY(double normalizationTotal READ normalizationTotal WRITE setNormalizationTotal NOTIFY
            normalizationTotalChanged)
    Q_PROPERTY(QmlEnums::RendererNormalizationType normalizationType READ normalizationType WRITE
            setNormalizationType NOTIFY normalizationTypeChanged)
    Q_PROPERTY(QString defaultLabel READ defaultLabel WRITE setDefaultLabel NOTIFY defaultLabelChanged)
    Q_PROPERTY(QmlSymbol *defaultSymbol READ defaultSymbol WRITE setDefaultSymbol NOTIFY defaultSymbolChanged)
    Q_PROPERTY(QmlClassBreakListModel *classBreaks READ classBreaks NOTIFY classBreaksChanged)
    Q_PROPERTY(QmlEnums::RendererClassificationMethod classificationMethod READ classificationMethod NOTIFY
            classificationMethodChanged REVISION 2)
    Q_PROPERTY(QmlSymbol *backgroundFillSymbol READ backgroundFillSymbol WRITE setBackgroundFillSymbol NOTIFY
            backgroundFillSymbolChanged REVISION 2)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlClassBreaksRenderer(QObject *parent = nullptr);
    QmlClassBreaksRenderer(const std::shared_ptr<QGVImpl::ClassBreaksRendererImpl> &impl, QObject *parent);
    ~QmlClassBreaksRenderer() override;

    // Tells bindings to read everything again, for when the runtime state was replaced as a whole
    // rather than through one setter.
    void emitAllChanged() override;

    const QGVImpl::ClassBreaksRendererImpl *rtClassBreaksRendererImpl() const;
    // The raw pointer does not keep the renderer alive; use the shared version to hold it beyond
    // the current call.
    QGVImpl::ClassBreaksRendererImpl *rtClassBreaksRendererImpl();
    std::shared_ptr<QGVImpl::ClassBreaksRendererImpl> rtClassBreaksRendererImplSP() const;
    std::shared_ptr<QGVImpl::ClassBreaksRendererImpl> rtClassBreaksRendererImplSP();

    QString fieldName() const;
    void setFieldName(const QString &name);
    double minValue() const;
    void setMinValue(double value);
    QString normalizationField() const;
    void setNormalizationField(const QString &name);
    double normalizationTotal() const;
    void setNormalizationTotal(double total);
    QmlEnums::RendererNormalizationType normalizationType() const;
    void setNormalizationType(QmlEnums::RendererNormalizationType type);
    QString defaultLabel() const;
    void setDefaultLabel(const QString &label);
    QmlSymbol *defaultSymbol() const;
    void setDefaultSymbol(QmlSymbol *symbol);
    // Not const, since a read may create or replace the model. The renderer owns the result, so
    // don't delete it, and don't store it across a JSON change, after which a read can retire it.
    QmlClassBreakListModel *classBreaks();
    QmlEnums::RendererClassificationMethod classificationMethod() const;
    QmlSymbol *backgroundFillSymbol() const;
    void setBackgroundFillSymbol(QmlSymbol *symbol);

    QQmlListProperty<QObject> objects();
    // Static because QQmlListProperty takes plain function pointers.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void fieldNameChanged();
    void minValueChanged();
    void normalizationFieldChanged();
    void normalizationTotalChanged();
    void normalizationTypeChanged();
    void defaultLabelChanged();
    void defaultSymbolChanged();
    void classBreaksChanged();
    // The revision matches that of the property, so QML sees both only through a type registration
    // that includes revision 2.
    Q_REVISION(2) void classificationMethodChanged();
    Q_REVISION(2) void backgroundFillSymbolChanged();

private:
    // Null until the first read of classBreaks(). It is a child object, so the destructor needs no
    // delete.
    QmlClassBreakListModel *m_classBreaks = nullptr;
};

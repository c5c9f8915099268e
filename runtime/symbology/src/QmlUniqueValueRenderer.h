#pragma once

#include "QmlRenderer.h"

#include <QQmlListProperty>
#include <QStringList>

#include <memory>

namespace QGVImpl {
class UniqueValueRendererImpl;
} // namespace QGVImpl

class QmlUniqueValueListModel;

// Draws each feature with the symbol of the entry whose values match the feature's fields
// ("UniqueValueRenderer"). Declared inside it: unique values join its list, a symbol becomes the default
// symbol (the last one wins), scene properties become its own.
class QmlUniqueValueRenderer : public QmlRenderer
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QString defaultLabel READ defaultLabel WRITE setDefaultLabel NOTIFY defaultLabelChanged)
    // A new wrapper on every read; null for none.
    Q_PROPERTY(QmlSymbol *defaultSymbol READ defaultSymbol WRITE setDefaultSymbol NOTIFY defaultSymbolChanged)
    Q_PROPERTY(QStringList fieldNames READ fieldNames WRITE setFieldNames NOTIFY fieldNamesChanged)
    // Made on first need and kept; after new JSON it follows the new renderer's list.
    Q_PROPERTY(QmlUniqueValueListModel *uniqueValues READ uniqueValues NOTIFY uniqueValuesChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlUniqueValueRenderer(QObject *parent = nullptr);
    QmlUniqueValueRenderer(const std::shared_ptr<QGVImpl::UniqueValueRendererImpl> &impl, QObject *parent);
    ~QmlUniqueValueRenderer() override;

    void emitAllChanged() override;

    // Null while the core renderer is of another kind.
    const QGVImpl::UniqueValueRendererImpl *rtUniqueValueRendererImpl() const;
    QGVImpl::UniqueValueRendererImpl *rtUniqueValueRendererImpl();
    std::shared_ptr<QGVImpl::UniqueValueRendererImpl> rtUniqueValueRendererImplSP() const;
    std::shared_ptr<QGVImpl::UniqueValueRendererImpl> rtUniqueValueRendererImplSP();

    QString defaultLabel() const;
    void setDefaultLabel(const QString &label);
    QmlSymbol *defaultSymbol() const;
    void setDefaultSymbol(QmlSymbol *symbol);
    QStringList fieldNames() const;
    void setFieldNames(const QStringList &names);
    QmlUniqueValueListModel *uniqueValues();

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

signals:
    void defaultLabelChanged();
    void defaultSymbolChanged();
    void fieldNamesChanged();
    void uniqueValuesChanged();

private:
    QmlUniqueValueListModel *m_uniqueValues = nullptr;
};

/*
 * Forwards QML properties to the core unique value renderer that the base class holds. The
 * accessors cast that core object down first; when the cast gives null, getters return an empty
 * value and setters do nothing. A setter changes the core object before it emits its signal, so a
 * handler already reads the new value. Children declared in QML come in through objectAppend,
 * which uses the same setter and list model as a script would and then passes the child to the
 * base.
 */
#include "QmlUniqueValueRenderer.h"

#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "QmlUniqueValue.h"
#include "QmlUniqueValueListModel.h"
#include "SymbolImpl.h"
#include "UniqueValueRendererImpl.h"

using QGVImpl::UniqueValueRendererImpl;

QmlUniqueValueRenderer::QmlUniqueValueRenderer(QObject *parent)
    : QmlUniqueValueRenderer(std::make_shared<UniqueValueRendererImpl>(), parent)
{ }

QmlUniqueValueRenderer::QmlUniqueValueRenderer(
    const std::shared_ptr<UniqueValueRendererImpl> &impl, QObject *parent)
    : QmlRenderer(impl, parent)
{ }

QmlUniqueValueRenderer::~QmlUniqueValueRenderer() = default;

void QmlUniqueValueRenderer::emitAllChanged()
{
    QmlRenderer::emitAllChanged();
    emit defaultLabelChanged();
    emit defaultSymbolChanged();
    emit fieldNamesChanged();
    emit uniqueValuesChanged();
}

const UniqueValueRendererImpl *QmlUniqueValueRenderer::rtUniqueValueRendererImpl() const
{
    return dynamic_cast<const UniqueValueRendererImpl *>(rtRendererImpl());
}

UniqueValueRendererImpl *QmlUniqueValueRenderer::rtUniqueValueRendererImpl()
{
    return dynamic_cast<UniqueValueRendererImpl *>(rtRendererImpl());
}

std::shared_ptr<UniqueValueRendererImpl> QmlUniqueValueRenderer::rtUniqueValueRendererImplSP() const
{
    return std::dynamic_pointer_cast<UniqueValueRendererImpl>(rtRendererImplSP());
}

std::shared_ptr<UniqueValueRendererImpl> QmlUniqueValueRenderer::rtUniqueValueRendererImplSP()
{
    return std::dynamic_pointer_cast<UniqueValueRendererImpl>(rtRendererImplSP());
}

QString QmlUniqueValueRenderer::defaultLabel() const
{
    const auto *impl = rtUniqueValueRendererImpl();
    return impl ? impl->defaultLabel() : QString();
}

void QmlUniqueValueRenderer::setDefaultLabel(const QString &label)
{
    auto *impl = rtUniqueValueRendererImpl();
    // Writing the same label again emits nothing, which keeps bindings that feed each other from
    // looping.
    if (!impl || impl->defaultLabel() == label)
        return;
    impl->setDefaultLabel(label);
    emit defaultLabelChanged();
}

QmlSymbol *QmlUniqueValueRenderer::defaultSymbol() const
{
    const auto *impl = rtUniqueValueRendererImpl();
    return impl ? QmlSymbolFactory::create(impl->defaultSymbol()) : nullptr;
}

void QmlUniqueValueRenderer::setDefaultSymbol(QmlSymbol *symbol)
{
    auto *impl = rtUniqueValueRendererImpl();
    if (!impl)
        return;
    // A null symbol clears the default. The old value isn't compared, so writing the same symbol
    // again emits once more.
    impl->setDefaultSymbol(symbol ? symbol->rtSymbolImplSP() : nullptr);
    emit defaultSymbolChanged();
}

QStringList QmlUniqueValueRenderer::fieldNames() const
{
    const auto *impl = rtUniqueValueRendererImpl();
    return impl ? impl->fieldNames() : QStringList();
}

void QmlUniqueValueRenderer::setFieldNames(const QStringList &names)
{
    auto *impl = rtUniqueValueRendererImpl();
    if (!impl || impl->fieldNames() == names)
        return;
    impl->setFieldNames(names);
    emit fieldNamesChanged();
}

QmlUniqueValueListModel *QmlUniqueValueRenderer::uniqueValues()
{
    const auto *impl = rtUniqueValueRendererImpl();
    const auto list = impl ? impl->uniqueValues() : nullptr;
    if (!list)
        return nullptr;
    // A model over the list of a renderer that new JSON replaced would show entries no longer drawn.
    if (m_uniqueValues && m_uniqueValues->coreList() != list) {
        // Deletion waits for the event loop because the caller may be inside a handler of this
        // model; clearing the pointer now makes the next step build a new one.
        m_uniqueValues->deleteLater();
        m_uniqueValues = nullptr;
    }
    if (!m_uniqueValues)
        m_uniqueValues = new QmlUniqueValueListModel(list, this);
    return m_uniqueValues;
}

QQmlListProperty<QObject> QmlUniqueValueRenderer::objects()
{
    // Only append is this class's own. No data pointer is passed, so objectAppend finds its
    // renderer through the list's object.
    return QQmlListProperty<QObject>(this, nullptr, &QmlUniqueValueRenderer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlUniqueValueRenderer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *renderer = qobject_cast<QmlUniqueValueRenderer *>(list->object);
    if (!renderer || !object)
        return;
    if (auto *symbol = qobject_cast<QmlSymbol *>(object)) {
        renderer->setDefaultSymbol(symbol);
    } else if (auto *value = qobject_cast<QmlUniqueValue *>(object)) {
        // uniqueValues() makes the model on first need. It is null without a core list, and the
        // value then only reaches the base.
        if (auto *model = renderer->uniqueValues())
            model->append(value);
    }
    QmlRenderer::objectAppend(list, object);
}

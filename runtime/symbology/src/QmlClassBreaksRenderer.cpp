/*
 * Presents a runtime class breaks renderer as QML properties and takes in the objects declared
 * inside it. The runtime object is held by the base class, so accessors first cast it down and use
 * a default when that gives null. Macros generate the plain text, number and symbol properties;
 * the enums and the break list are written out. Declared children arrive through objectAppend,
 * which uses the same setDefaultSymbol and classBreaks() that scripts use.
 */
#include "QmlClassBreaksRenderer.h"

#include "ClassBreaksRendererImpl.h"
#include "QmlClassBreak.h"
#include "QmlClassBreakListModel.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "SymbolImpl.h"

using QGVImpl::ClassBreaksRendererImpl;

QmlClassBreaksRenderer::QmlClassBreaksRenderer(QObject *parent)
    : QmlClassBreaksRenderer(std::make_shared<ClassBreaksRendererImpl>(), parent)
{ }

// The pointer goes straight to QmlRenderer and no second copy is kept here, so the two classes
// cannot disagree about which runtime object is current.
QmlClassBreaksRenderer::QmlClassBreaksRenderer(
    const std::shared_ptr<ClassBreaksRendererImpl> &impl, QObject *parent)
    : QmlRenderer(impl, parent)
{ }

QmlClassBreaksRenderer::~QmlClassBreaksRenderer() = default;

void QmlClassBreaksRenderer::emitAllChanged()
{
    // Base signals go first, then one for each property of this class that has a notify signal. A
    // new property of that kind needs its line here, or bindings on it stay stale after a full
    // refresh.
    QmlRenderer::emitAllChanged();
    emit classBreaksChanged();
    emit defaultLabelChanged();
    emit defaultSymbolChanged();
    emit fieldNameChanged();
    emit minValueChanged();
    emit normalizationFieldChanged();
    emit normalizationTotalChanged();
    emit normalizationTypeChanged();
    emit backgroundFillSymbolChanged();
    emit classificationMethodChanged();
}

// The cast runs on each call, so it follows whatever the base holds at that moment. It gives null
// when the base holds nothing or a renderer of another type, which is why callers test the result
// before using it.
const ClassBreaksRendererImpl *QmlClassBreaksRenderer::rtClassBreaksRendererImpl() const
{
    return dynamic_cast<const ClassBreaksRendererImpl *>(rtRendererImpl());
}

ClassBreaksRendererImpl *QmlClassBreaksRenderer::rtClassBreaksRendererImpl()
{
    return dynamic_cast<ClassBreaksRendererImpl *>(rtRendererImpl());
}

// The cast pointer shares ownership with the one in the base, so it keeps the runtime renderer
// alive for as long as the caller holds it.
std::shared_ptr<ClassBreaksRendererImpl> QmlClassBreaksRenderer::rtClassBreaksRendererImplSP() const
{
    return std::dynamic_pointer_cast<ClassBreaksRendererImpl>(rtRendererImplSP());
}

std::shared_ptr<ClassBreaksRendererImpl> QmlClassBreaksRenderer::rtClassBreaksRendererImplSP()
{
    return std::dynamic_pointer_cast<ClassBreaksRendererImpl>(rtRendererImplSP());
}

// Defines a getter and setter pair for a string. The setter compares first, so writing the current
// text neither touches the runtime object nor signals; this also stops two properties bound to
// each other from signalling endlessly.
#define CB_TEXT_PROPERTY(getter, setter, signal)                                                             \
    QString QmlClassBreaksRenderer::getter() const                                                           \
    {                                                                                                        \
        const auto *impl = rtClassBreaksRendererImpl();                                                      \
        return impl ? impl->getter() : QString();                                                            \
    }                                                                                                        \
    void QmlClassBreaksRenderer::setter(const QString &value)                                                \
    {                                                                                                        \
        auto *impl = rtClassBreaksRendererImpl();                                                            \
        if (!impl || impl->getter() == value)                                                                \
            return;                                                                                          \
        impl->setter(value);                                                                                 \
        emit signal();                                                                                       \
    }

// Numbers compare with plain inequality, so a NaN always counts as a change.
#define CB_NUMBER_PROPERTY(getter, setter, signal)                                                           \
    double QmlClassBreaksRenderer::getter() const                                                            \
    {                                                                                                        \
        const auto *impl = rtClassBreaksRendererImpl();                                                      \
        return impl ? impl->getter() : 0.0;                                                                  \
    }                                                                                                        \
    void QmlClassBreaksRenderer::setter(double value)                                                        \
    {                                                                                                        \
        auto *impl = rtClassBreaksRendererImpl();                                                            \
        if (!impl || impl->getter() == value)                                                                \
            return;                                                                                          \
        impl->setter(value);                                                                                 \
        emit signal();                                                                                       \
    }

// Unlike the text and number pairs, this setter does not compare, so each write signals while
// there is a runtime renderer, even with the same symbol. A null symbol is passed on as null.
#define CB_SYMBOL_PROPERTY(getter, setter, signal)                                                           \
    QmlSymbol *QmlClassBreaksRenderer::getter() const                                                        \
    {                                                                                                        \
        const auto *impl = rtClassBreaksRendererImpl();                                                      \
        return impl ? QmlSymbolFactory::create(impl->getter()) : nullptr;                                    \
    }                                                                                                        \
    void QmlClassBreaksRenderer::setter(QmlSymbol *symbol)                                                   \
    {                                                                                                        \
        auto *impl = rtClassBreaksRendererImpl();                                                            \
        if (!impl)                                                                                           \
            return;                                                                                          \
        impl->setter(symbol ? symbol->rtSymbolImplSP() : nullptr);                                           \
        emit signal();                                                                                       \
    }

// The first two names serve both this class and the runtime class, so they must match in both; the
// third is a signal declared in the header. For example, the first line yields fieldName(), and a
// setFieldName() that emits fieldNameChanged. The expansions end in a function body and so take no
// semicolon.
CB_TEXT_PROPERTY(fieldName, setFieldName, fieldNameChanged)
CB_TEXT_PROPERTY(normalizationField, setNormalizationField, normalizationFieldChanged)
CB_TEXT_PROPERTY(defaultLabel, setDefaultLabel, defaultLabelChanged)
CB_NUMBER_PROPERTY(minValue, setMinValue, minValueChanged)
CB_NUMBER_PROPERTY(normalizationTotal, setNormalizationTotal, normalizationTotalChanged)
CB_SYMBOL_PROPERTY(defaultSymbol, setDefaultSymbol, defaultSymbolChanged)
CB_SYMBOL_PROPERTY(backgroundFillSymbol, setBackgroundFillSymbol, backgroundFillSymbolChanged)

QmlEnums::RendererNormalizationType QmlClassBreaksRenderer::normalizationType() const
{
    // The QML and runtime enums are separate types bridged through int, so their numeric values
    // must stay in step. Renumbering one side would silently select another type.
    const auto *impl = rtClassBreaksRendererImpl();
    return QmlEnums::RendererNormalizationType(impl
            ? int(impl->normalizationType())
            : int(QmlEnums::RendererNormalizationType::RendererNormalizationTypeNone));
}

void QmlClassBreaksRenderer::setNormalizationType(QmlEnums::RendererNormalizationType type)
{
    auto *impl = rtClassBreaksRendererImpl();
    if (!impl || int(impl->normalizationType()) == int(type))
        return;
    // Reached only when the numbers differ, so setting the current type is silent.
    impl->setNormalizationType(Qelvo::TerrikRuntime::RendererNormalizationType(type));
    emit normalizationTypeChanged();
}

QmlEnums::RendererClassificationMethod QmlClassBreaksRenderer::classificationMethod() const
{
    // Uses the same int bridge, but with the manual method as the fallback. The property is
    // read-only here, so there is no matching setter.
    const auto *impl = rtClassBreaksRendererImpl();
    return QmlEnums::RendererClassificationMethod(impl
            ? int(impl->classificationMethod())
            : int(QmlEnums::RendererClassificationMethod::RendererClassificationMethodManual));
}

// Builds the list model on first read and then keeps it, so repeated reads return the same object
// while the runtime list stays the same. Say the first read makes model A for list 1: the next
// read returns A, and once the runtime renderer has list 2, the following read retires A and
// returns a new model B. Callers must handle null, which means there is no list.
QmlClassBreakListModel *QmlClassBreaksRenderer::classBreaks()
{
    const auto *impl = rtClassBreaksRendererImpl();
    const auto list = impl ? impl->classBreaks() : nullptr;
    if (!list)
        return nullptr;
    // After new JSON the model follows the list that is drawn.
    if (m_classBreaks && m_classBreaks->coreList() != list) {
        // Deletion waits for the event loop because QML or a caller further up the stack may still
        // be using the old model. Clearing the pointer at once lets the next step build the
        // replacement.
        m_classBreaks->deleteLater();
        m_classBreaks = nullptr;
    }
    // The renderer is the model's parent and deletes it along with itself.
    if (!m_classBreaks)
        m_classBreaks = new QmlClassBreakListModel(list, this);
    return m_classBreaks;
}

QQmlListProperty<QObject> QmlClassBreaksRenderer::objects()
{
    // Only appending is special; counting, reading and clearing use the base functions. Passing
    // this as the list's object is what lets the static append function find the renderer again.
    return QQmlListProperty<QObject>(this, nullptr, &QmlClassBreaksRenderer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlClassBreaksRenderer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    // The callback is a plain function without an instance, so the renderer is recovered from the
    // list. A null child is dropped before it reaches the base.
    auto *renderer = qobject_cast<QmlClassBreaksRenderer *>(list->object);
    if (!renderer || !object)
        return;
    if (auto *symbol = qobject_cast<QmlSymbol *>(object)) {
        renderer->setDefaultSymbol(symbol);
    } else if (auto *entry = qobject_cast<QmlClassBreak *>(object)) {
        // Going through classBreaks() creates the model if nobody has read it yet. Breaks are
        // therefore added in declaration order, and without a runtime list this step is skipped.
        if (auto *model = renderer->classBreaks())
            model->append(entry);
    }
    // Symbols and breaks go on to the base as well, not only the objects that matched neither
    // branch.
    QmlRenderer::objectAppend(list, object);
}

/*
 * Shows one core sublayer to QML. Reads and writes go straight to the shared m_impl, so the
 * wrapper keeps no copy of the values, only a cached model of the child sublayers. Reads of core
 * values test m_impl first and fall back to a neutral value. Loading is passed to the core, and
 * emitLoadablePropertiesChanged then makes bindings read again. Wrappers come from the factory at
 * the end, which the list callbacks use too, so a list and a direct lookup give the same object
 * for the same core sublayer.
 */
#include "QmlTerrikSublayer.h"

#include "QmlNumberForms.h"

#include "ErrorImpl.h"
#include "MapServiceInfoImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlRenderer.h"
#include "QmlRendererFactory.h"
#include "QmlTerrikMapImageSublayer.h"
#include "QmlTerrikMapServiceSublayerInfo.h"
#include "QmlTerrikSublayerListModel.h"
#include "QmlTerrikTiledSublayer.h"
#include "TerrikRuntimeLogging.h"
#include "TerrikSublayerImpl.h"

#include <QQmlEngine>

#include <cmath>

QmlTerrikSublayer::QmlTerrikSublayer(
    const std::shared_ptr<QGVImpl::TerrikSublayerImpl> &impl, QObject *parent)
    : QmlLayerContent(parent)
    , m_impl(impl)
{
    // Registers this wrapper with the core sublayer, where the factory looks for a live one before
    // it builds another.
    if (m_impl)
        m_impl->setOuter(this);
    // Signal chained to signal: the text and the number show the same id, so one emit of
    // sublayerIdChanged updates bindings to both.
    connect(this, &QmlTerrikSublayer::sublayerIdChanged, this, &QmlTerrikSublayer::sublayerIdAsIntChanged);
    if (m_impl)
        QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    QmlLayerContent::connectSignals();
}

QmlTerrikSublayer::~QmlTerrikSublayer() = default;

// The base is fixed at 10, so "010" is ten and not octal eight, and "0x10" fails. A failure and a
// real "0" both return 0; only the warning tells them apart.
qint64 QmlTerrikSublayer::idFromText(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok, 10);
    if (!ok) {
        qCWarning(QML_LAYER) << "An id that is no base-10 integer reads as 0:" << text;
        return 0;
    }
    return id;
}

// The range is tested before the cast because converting a double that does not fit is undefined
// in C++. The cast cuts toward zero: 7.9 gives 7 and -7.9 gives -7. The lower bound, -2^63, is
// itself accepted.
bool QmlTerrikSublayer::idFromNumber(double value, qint64 *id)
{
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0) {
        qCWarning(QML_LAYER) << "An id that no 64-bit integer holds is ignored:" << value;
        // The output is left untouched here, so a caller must test the result before it uses the
        // id.
        return false;
    }
    *id = static_cast<qint64>(value);
    return true;
}

// Doubles hold whole numbers without gaps only up to 2^53, which is 9007199254740992. The next id,
// 9007199254740993, has no double of its own.
double QmlTerrikSublayer::idAsDouble(QmlObject *object, qint64 id, const char *property)
{
    return QmlNumberForms::asDouble(object, id, QLatin1String(property));
}

QString QmlTerrikSublayer::name() const
{
    return m_impl ? m_impl->name() : QString();
}

bool QmlTerrikSublayer::visible() const
{
    return m_impl && m_impl->isVisible();
}

void QmlTerrikSublayer::setVisible(bool visible)
{
    // An unchanged value returns before the write, so the signal means a real change and two
    // properties bound to each other come to rest. The setters for the legend flags and
    // popupEnabled follow the same pattern.
    if (!m_impl || m_impl->isVisible() == visible)
        return;
    m_impl->setVisible(visible);
    emit visibleChanged();
}

bool QmlTerrikSublayer::canChangeVisibility() const
{
    return m_impl && m_impl->canChangeVisibility();
}

bool QmlTerrikSublayer::showInLegend() const
{
    return m_impl && m_impl->showInLegend();
}

void QmlTerrikSublayer::setShowInLegend(bool showInLegend)
{
    if (!m_impl || m_impl->showInLegend() == showInLegend)
        return;
    m_impl->setShowInLegend(showInLegend);
    emit showInLegendChanged();
}

bool QmlTerrikSublayer::autoFetchLegendInfos() const
{
    return m_impl && m_impl->autoFetchLegendInfos();
}

QmlLegendInfoListModel *QmlTerrikSublayer::legendInfos()
{
    return legendInfosModel();
}

void QmlTerrikSublayer::setAutoFetchLegendInfos(bool autoFetch)
{
    if (!m_impl || m_impl->autoFetchLegendInfos() == autoFetch)
        return;
    m_impl->setAutoFetchLegendInfos(autoFetch);
    emit autoFetchLegendInfosChanged();
}

QQmlListProperty<QmlLayerContent> QmlTerrikSublayer::subLayerContents()
{
    return subLayerContentsList();
}

bool QmlTerrikSublayer::isVisibleAtScale(double scale) const
{
    return m_impl && m_impl->isVisibleAtScale(scale);
}

// The raw pointer is borrowed: it stays valid only while this wrapper or another holder keeps the
// core sublayer alive. Use the shared_ptr forms to hold on to it.
const QGVImpl::LayerContentImpl *QmlTerrikSublayer::rtLayerContentImpl() const
{
    return m_impl.get();
}

QGVImpl::LayerContentImpl *QmlTerrikSublayer::rtLayerContentImpl()
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::LayerContentImpl> QmlTerrikSublayer::rtLayerContentImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::LayerContentImpl> QmlTerrikSublayer::rtLayerContentImplSP() const
{
    return m_impl;
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikSublayer::rtObjectImplSP() const
{
    return m_impl;
}

void QmlTerrikSublayer::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

// Gives no result back. Progress and failure are read from loadStatus and loadError, whose signals
// are connected in the constructor.
void QmlTerrikSublayer::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlTerrikSublayer::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

QmlEnums::LoadStatus QmlTerrikSublayer::loadStatus() const
{
    // The cast keeps the number and not the name, so the QML enum and the core enum must give the
    // same value to the same status. The sublayerType getter relies on this as well.
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

void QmlTerrikSublayer::emitLoadablePropertiesChanged()
{
    emitAllChanged();
    emit definitionExpressionChanged();
    emit mapServiceSublayerInfoChanged();
    // The number form is not emitted here because the constructor chained it to this signal.
    emit sublayerIdChanged();
    emit minScaleChanged();
    emit maxScaleChanged();
    emit opacityChanged();
    emit rendererChanged();
    emit scaleSymbolsChanged();
    emit popupEnabledChanged();
    emit popupDefinitionChanged();
}

QGVImpl::PopupSourceImpl *QmlTerrikSublayer::rtPopupSourceImpl()
{
    return m_impl.get();
}

const QGVImpl::PopupSourceImpl *QmlTerrikSublayer::rtPopupSourceImpl() const
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::PopupSourceImpl> QmlTerrikSublayer::rtPopupSourceImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::PopupSourceImpl> QmlTerrikSublayer::rtPopupSourceImplSP() const
{
    return m_impl;
}

bool QmlTerrikSublayer::popupEnabled() const
{
    return m_impl && m_impl->popupEnabled();
}

void QmlTerrikSublayer::setPopupEnabled(bool enabled)
{
    if (!m_impl || m_impl->popupEnabled() == enabled)
        return;
    m_impl->setPopupEnabled(enabled);
    emit popupEnabledChanged();
}

QmlPopupDefinition *QmlTerrikSublayer::popupDefinition() const
{
    if (!m_impl || !m_impl->popupDefinition())
        return nullptr;
    // Each read builds a new wrapper without a parent around the same core definition. Two reads
    // therefore give different pointers, and C++ code should not store one for later.
    return javaScriptOwned(new QmlPopupDefinition(m_impl->popupDefinition(), nullptr));
}

void QmlTerrikSublayer::setPopupDefinition(QmlPopupDefinition *definition)
{
    // A null definition clears the one in the core. There is no comparison with the old value, so
    // setting the same definition twice notifies twice.
    if (m_impl)
        m_impl->setPopupDefinition(definition ? definition->rtPopupDefinitionImplSP() : nullptr);
    emit popupDefinitionChanged();
}

QString QmlTerrikSublayer::id() const
{
    // As text the id keeps all its digits, which a QML number cannot promise. An id of 0 gives
    // "0", while a missing core sublayer gives an empty string.
    return m_impl ? QString::number(m_impl->id()) : QString();
}

double QmlTerrikSublayer::sublayerIdAsInt() const
{
    if (!m_impl)
        return 0.0;
    // The const_cast is needed because the conversion may set an error on this object, while a
    // property getter is const.
    return idAsDouble(const_cast<QmlTerrikSublayer *>(this), m_impl->id(), "sublayerIdAsInt");
}

QString QmlTerrikSublayer::definitionExpression() const
{
    return m_impl ? m_impl->definitionExpression() : QString();
}

QmlTerrikMapServiceSublayerInfo *QmlTerrikSublayer::mapServiceSublayerInfo() const
{
    if (!m_impl || !m_impl->mapServiceSublayerInfo())
        return nullptr;
    return javaScriptOwned(new QmlTerrikMapServiceSublayerInfo(m_impl->mapServiceSublayerInfo(), nullptr));
}

double QmlTerrikSublayer::minScale() const
{
    return m_impl ? m_impl->minScale() : 0.0;
}

double QmlTerrikSublayer::maxScale() const
{
    return m_impl ? m_impl->maxScale() : 0.0;
}

float QmlTerrikSublayer::opacity() const
{
    return m_impl ? m_impl->opacity() : 1.0f;
}

QmlRenderer *QmlTerrikSublayer::renderer() const
{
    return m_impl ? QmlRendererFactory::create(m_impl->renderer()) : nullptr;
}

bool QmlTerrikSublayer::scaleSymbols() const
{
    return m_impl && m_impl->scaleSymbols();
}

bool QmlTerrikSublayer::labelsEnabled() const
{
    return m_impl && m_impl->labelsEnabled();
}

QmlEnums::TerrikSublayerType QmlTerrikSublayer::sublayerType() const
{
    return m_impl ? static_cast<QmlEnums::TerrikSublayerType>(m_impl->sublayerType())
                  : QmlEnums::TerrikSublayerType::TerrikSublayerTypeUnknown;
}

QmlTerrikSublayerListModel *QmlTerrikSublayer::sublayers()
{
    // Built on first use and then kept, because the property is declared CONSTANT and must return
    // the same model each time. The model is a child of this wrapper and is deleted with it.
    if (!m_sublayers)
        m_sublayers = new QmlTerrikSublayerListModel(m_impl ? m_impl->sublayers() : nullptr, this);
    return m_sublayers;
}

QmlError *QmlTerrikSublayer::loadError() const
{
    if (!m_impl || !m_impl->loadError())
        return nullptr;
    return javaScriptOwned(new QmlError(m_impl->loadError(), nullptr));
}

using SublayerList = QList<std::shared_ptr<QGVImpl::TerrikSublayerImpl>>;

int QmlTerrikSublayer::listCount(QQmlListProperty<QmlTerrikSublayer> *list)
{
    // The cast is unchecked: the data pointer must be the address of a SublayerList that lives as
    // long as the list property, as in QmlTerrikTiledLayer::tiledSublayers.
    return static_cast<SublayerList *>(list->data)->size();
}

// Null can come back inside the range too, since the factory refuses some sublayer types. With
// three sublayers, index 3 is out of range and gives null.
QmlTerrikSublayer *QmlTerrikSublayer::listAt(QQmlListProperty<QmlTerrikSublayer> *list, int index)
{
    const auto *sublayers = static_cast<SublayerList *>(list->data);
    if (index < 0 || index >= sublayers->size())
        return nullptr;
    return QmlTerrikSublayerFactory::create(sublayers->at(index));
}

QmlTerrikSublayer *QmlTerrikSublayerFactory::create(const std::shared_ptr<QGVImpl::TerrikSublayerImpl> &impl)
{
    using Type = Qelvo::TerrikRuntime::TerrikSublayerType;
    if (!impl)
        return nullptr;
    const Type type = impl->sublayerType();
    // Only two types have a wrapper class. The if and else further down rely on this test, so a
    // new type has to be added in both places.
    if (type != Type::TerrikSublayerTypeTerrikMapImageSublayer
        && type != Type::TerrikSublayerTypeTerrikTiledSublayer)
        return nullptr;
    // Looked up before anything is built; without this, a second read would make a second wrapper
    // for the same core sublayer.
    if (auto *existing = qobject_cast<QmlTerrikSublayer *>(QmlObject::liveOuter(impl)))
        return existing;
    QmlTerrikSublayer *wrapper = nullptr;
    if (type == Type::TerrikSublayerTypeTerrikMapImageSublayer)
        wrapper = new QmlTerrikMapImageSublayer(impl, nullptr);
    else
        wrapper = new QmlTerrikTiledSublayer(impl, nullptr);
    // Registered before the wrapper is handed out, so the next call for this impl takes the early
    // return above.
    impl->setOuter(wrapper);
    return javaScriptOwned(wrapper);
}

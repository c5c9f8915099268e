#include "LegendInfoImpl.h"

#include "ClassBreaksRendererImpl.h"
#include "FeatureCollectionLayerImpl.h"
#include "FeatureLayerImpl.h"
#include "LayerContentImpl.h"
#include "SimpleRendererImpl.h"
#include "SymbolImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikMapImageLayerImpl.h"
#include "TerrikSublayerImpl.h"
#include "TerrikTiledLayerImpl.h"
#include "UniqueValueRendererImpl.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QUuid>

namespace QGVImpl {

namespace {

// Made once per process, removed at its end.
QString swatchFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/pallora-legend-XXXXXX"));
    return folder.path();
}

// Map service layers and feature collection layers keep their nested contents in lists of their own.
QList<std::shared_ptr<LayerContentImpl>> nestedContentsOf(LayerContentImpl *content)
{
    QList<std::shared_ptr<LayerContentImpl>> nested = content->subLayerContents();
    if (!nested.isEmpty())
        return nested;
    const auto take = [&nested](const auto &contents) {
        for (const auto &nestedContent : contents)
            nested.append(nestedContent);
    };
    if (auto *mapImage = dynamic_cast<TerrikMapImageLayerImpl *>(content)) {
        if (mapImage->mapImageSublayers())
            take(mapImage->mapImageSublayers()->elements());
    } else if (auto *tiled = dynamic_cast<TerrikTiledLayerImpl *>(content)) {
        take(tiled->tiledSublayers());
    } else if (auto *sublayer = dynamic_cast<TerrikSublayerImpl *>(content)) {
        if (sublayer->sublayers())
            take(sublayer->sublayers()->elements());
    } else if (auto *collection = dynamic_cast<FeatureCollectionLayerImpl *>(content)) {
        take(collection->layers());
    }
    return nested;
}

} // namespace

LegendInfoImpl::LegendInfoImpl(
    const QString &name, const std::shared_ptr<SymbolImpl> &symbol, LayerContentImpl *layerContent)
    : m_name(name)
    , m_symbol(symbol)
    , m_layerContent(layerContent)
{ }

LegendInfoImpl::~LegendInfoImpl() = default;

LayerContentImpl *LegendInfoImpl::layerContent() const
{
    return static_cast<LayerContentImpl *>(m_layerContent.data());
}

QList<std::shared_ptr<LegendInfoImpl>> LegendInfoImpl::entriesOf(
    const std::shared_ptr<RendererImpl> &renderer, LayerContentImpl *layerContent)
{
    QList<std::shared_ptr<LegendInfoImpl>> entries;
    const auto add = [&](const QString &name, const std::shared_ptr<SymbolImpl> &symbol) {
        if (symbol)
            entries.append(std::make_shared<LegendInfoImpl>(name, symbol, layerContent));
    };
    if (const auto simple = std::dynamic_pointer_cast<SimpleRendererImpl>(renderer)) {
        add(simple->label(), simple->symbol());
    } else if (const auto unique = std::dynamic_pointer_cast<UniqueValueRendererImpl>(renderer)) {
        for (const auto &value : unique->uniqueValues()->elements())
            add(value->label(), value->symbol());
        add(unique->defaultLabel(), unique->defaultSymbol());
    } else if (const auto breaks = std::dynamic_pointer_cast<ClassBreaksRendererImpl>(renderer)) {
        for (const auto &classBreak : breaks->classBreaks()->elements())
            add(classBreak->label(), classBreak->symbol());
        add(breaks->defaultLabel(), breaks->defaultSymbol());
    }
    return entries;
}

QList<std::shared_ptr<LegendInfoImpl>> LegendInfoImpl::legendOf(LayerContentImpl *content, bool recursive)
{
    QList<std::shared_ptr<LegendInfoImpl>> entries;
    if (!content)
        return entries;
    const QList<std::shared_ptr<LayerContentImpl>> nested = nestedContentsOf(content);
    const auto *sublayer = dynamic_cast<TerrikSublayerImpl *>(content);
    if (const auto *featureLayer = dynamic_cast<FeatureLayerImpl *>(content))
        entries = entriesOf(featureLayer->renderer(), content);
    else if (sublayer && sublayer->renderer())
        entries = entriesOf(sublayer->renderer(), content);
    else if (nested.isEmpty())
        entries.append(std::make_shared<LegendInfoImpl>(content->name(), nullptr, content));
    if (!recursive)
        return entries;
    for (const auto &nestedContent : nested) {
        if (nestedContent && nestedContent->showInLegend())
            entries += legendOf(nestedContent.get(), true);
    }
    return entries;
}

void LegendInfoImpl::makeSymbolImage()
{
    if (!m_symbol)
        return;
    const auto watcher = m_symbol->createSwatch(QColor());
    if (!watcher || !watcher->isValid())
        return;
    const QUuid swatchId = watcher->taskId();
    auto *context = new QObject(this);
    connect(m_symbol.get(), &SymbolImpl::createSwatchCompleted, context,
        [this, context, swatchId](const QUuid &taskId, const QImage &image) {
            if (taskId != swatchId)
                return;
            context->deleteLater();
            const QString path = swatchFolder() + QLatin1Char('/')
                + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
            if (image.isNull() || !image.save(path, "PNG"))
                return;
            m_symbolWidth = image.width();
            m_symbolHeight = image.height();
            m_symbolUrl = QUrl::fromLocalFile(path);
            emit symbolUrlChanged();
        });
}

LegendInfoListImpl::LegendInfoListImpl() = default;

LegendInfoListImpl::LegendInfoListImpl(LayerContentImpl *content)
{
    // The list may outlive its content.
    QPointer<LayerContentImpl> guarded(content);
    m_source = [guarded](bool recursive) {
        return guarded ? LegendInfoImpl::legendOf(guarded.data(), recursive)
                       : QList<std::shared_ptr<LegendInfoImpl>>();
    };
    connect(content, &LayerContentImpl::legendFetchDue, this, &LegendInfoListImpl::fetchSoon);
}

LegendInfoListImpl::~LegendInfoListImpl() = default;

std::shared_ptr<TaskWatcherImpl> LegendInfoListImpl::fetchLegendInfos(bool recursive)
{
    return TaskWatcherImpl::start(this, [this, recursive](const QUuid &) {
        const QList<std::shared_ptr<LegendInfoImpl>> entries
            = m_source ? m_source(recursive) : QList<std::shared_ptr<LegendInfoImpl>>();
        if (!isEmpty()) {
            m_fetching = true;
            while (!isEmpty())
                coreRemoveAt(size() - 1);
            m_fetching = false;
            emit cleared();
        }
        m_fetching = true;
        for (const auto &entry : entries)
            coreAppend(entry);
        m_fetching = false;
        if (!isEmpty())
            emit legendInfosAdded(0, size() - 1);
        for (const auto &entry : entries) {
            const LegendInfoImpl *watched = entry.get();
            connect(entry.get(), &LegendInfoImpl::symbolUrlChanged, this, [this, watched]() {
                for (int row = 0; row < size(); ++row) {
                    if (at(row).get() == watched)
                        emit symbolUrlChanged(row);
                }
            });
            entry->makeSymbolImage();
        }
        emit fetchLegendInfosCompleted();
    });
}

void LegendInfoListImpl::fetchSoon()
{
    if (m_fetchPending)
        return;
    m_fetchPending = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_fetchPending = false;
            fetchLegendInfos(true);
        },
        Qt::QueuedConnection);
}

} // namespace QGVImpl

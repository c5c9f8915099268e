/*
 * Fills a legend list from its source and makes the image of each entry's symbol. A fetch replaces
 * the rows first and reports completion, while images come back through the symbol's swatch
 * signal, are saved as PNG files and are announced by row. The m_fetching flag tells the list's
 * add and remove hooks that a bulk change is under way.
 */
#include "LegendInfoImpl.h"

#include "SymbolImpl.h"
#include "TaskWatcherImpl.h"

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

} // namespace

LegendInfoImpl::LegendInfoImpl(
    const QString &name, const std::shared_ptr<SymbolImpl> &symbol, QObject *layerContent)
    : m_name(name)
    , m_symbol(symbol)
    , m_layerContent(layerContent)
{ }

LegendInfoImpl::~LegendInfoImpl() = default;

void LegendInfoImpl::makeSymbolImage()
{
    if (!m_symbol)
        return;
    const auto watcher = m_symbol->createSwatch(QColor());
    if (!watcher || !watcher->isValid())
        return;
    const QUuid swatchId = watcher->taskId();
    // Lives for this one request: deleting it drops the connection, so later swatches of the same
    // symbol no longer reach this entry.
    auto *context = new QObject(this);
    connect(m_symbol.get(), &SymbolImpl::createSwatchCompleted, context,
        [this, context, swatchId](const QUuid &taskId, const QImage &image) {
            // A symbol shared by several entries reports all its swatches through one signal, so
            // the task id picks out this one.
            if (taskId != swatchId)
                return;
            context->deleteLater();
            const QString path = swatchFolder() + QLatin1Char('/')
                + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
            // On failure the URL stays as it was and no signal is sent.
            if (image.isNull() || !image.save(path, "PNG"))
                return;
            // The size is set before the signal so that listeners read it together with the URL.
            m_symbolWidth = image.width();
            m_symbolHeight = image.height();
            m_symbolUrl = QUrl::fromLocalFile(path);
            emit symbolUrlChanged();
        });
}

LegendInfoListImpl::LegendInfoListImpl() = default;

LegendInfoListImpl::~LegendInfoListImpl() = default;

std::shared_ptr<TaskWatcherImpl> LegendInfoListImpl::fetchLegendInfos(bool recursive)
{
    return TaskWatcherImpl::start(this, [this, recursive](const QUuid &) {
        const QList<std::shared_ptr<LegendInfoImpl>> entries
            = m_source ? m_source(recursive) : QList<std::shared_ptr<LegendInfoImpl>>();
        if (!isEmpty()) {
            m_fetching = true;
            // Removing from the end leaves the remaining row numbers unchanged. The flag holds
            // back a cleared() per row, so one follows for the whole list.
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
                // The row is looked up when the image arrives, since rows may have moved; an entry
                // no longer listed reports nothing.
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
    // Further calls before the queued one runs are absorbed. It is reset before fetching, so a
    // change during the fetch can queue another.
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

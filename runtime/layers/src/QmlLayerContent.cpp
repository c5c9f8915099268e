/*
 * Fills the legend model and the nested contents on demand from the implementation object and
 * keeps them for later reads. connectSignals() empties the nested-content cache when that object
 * reports a change. The static list functions reach the cache through the list property's data
 * pointer and wrap an entry when it is asked for.
 */
#include "QmlLayerContent.h"

#include "LayerContentImpl.h"
#include "QmlLayer.h"
#include "QmlLegendInfoListModel.h"

using ContentList = QList<std::shared_ptr<QGVImpl::LayerContentImpl>>;

QmlLayerContent::QmlLayerContent(QObject *parent)
    : QmlObject(parent)
{ }

QmlLayerContent::~QmlLayerContent() = default;

bool QmlLayerContent::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

void QmlLayerContent::emitAllChanged()
{
    emit nameChanged();
    emit legendInfosChanged();
}

void QmlLayerContent::connectSignals()
{
    QmlObject::connectSignals();
    if (auto *impl = rtLayerContentImpl()) {
        connect(impl, &QGVImpl::LayerContentImpl::subLayerContentChanged, this, [this]() {
            // The cache would otherwise keep handing out contents the core has dropped.
            m_subLayerContents.clear();
            // Raised after the clear, so a handler that reads the list at once gets a fresh one.
            emit subLayerContentsChanged();
        });
    }
}

QmlLegendInfoListModel *QmlLayerContent::legendInfosModel()
{
    if (!m_legendInfos) {
        const auto *impl = rtLayerContentImpl();
        // Null is not remembered: a call made before the legend exists returns null and a later
        // one tries again.
        if (!impl || !impl->legendInfos())
            return nullptr;
        m_legendInfos = new QmlLegendInfoListModel(impl->legendInfos(), this);
    }
    return m_legendInfos.data();
}

QQmlListProperty<QmlLayerContent> QmlLayerContent::subLayerContentsList()
{
    // Empty also means not yet read, so a content without children asks impl again at each read.
    if (m_subLayerContents.isEmpty()) {
        if (const auto *impl = rtLayerContentImpl())
            m_subLayerContents = impl->subLayerContents();
    }
    // Without append and clear functions the list is read-only for QML.
    return QQmlListProperty<QmlLayerContent>(
        this, &m_subLayerContents, &QmlLayerContent::listCount, &QmlLayerContent::listAt);
}

int QmlLayerContent::listCount(QQmlListProperty<QmlLayerContent> *list)
{
    return static_cast<ContentList *>(list->data)->size();
}

QmlLayerContent *QmlLayerContent::listAt(QQmlListProperty<QmlLayerContent> *list, int index)
{
    const auto *contents = static_cast<ContentList *>(list->data);
    if (index < 0 || index >= contents->size())
        return QmlLayerContentFactory::create(nullptr);
    return QmlLayerContentFactory::create(contents->at(index));
}

void QmlLayerContent::listAppend(QQmlListProperty<QmlLayerContent> *list, QmlLayerContent *content)
{
    if (content)
        static_cast<ContentList *>(list->data)->append(content->rtLayerContentImplSP());
}

void QmlLayerContent::listClear(QQmlListProperty<QmlLayerContent> *list)
{
    static_cast<ContentList *>(list->data)->clear();
}

#pragma once

#include "List.h"
#include "ObjectImpl.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace QGVImpl {

class SymbolImpl;
class TaskWatcherImpl;

// One entry of a layer content's legend: a name, the symbol drawn beside it and the layer content it belongs
// to. The symbol's image arrives later, as a PNG file of the process's temporary folder (symbolUrl), with
// its size in pixels. The entries of a content are made by its legend walk (LegendWalk).
class LegendInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // layerContent: a LayerContentImpl, held as a QObject so that the entry needs no layer class.
    explicit LegendInfoImpl(const QString &name = QString(),
        const std::shared_ptr<SymbolImpl> &symbol = nullptr, QObject *layerContent = nullptr);
    ~LegendInfoImpl() override;

    QString name() const { return m_name; }
    // Null when the entry has none.
    std::shared_ptr<SymbolImpl> symbol() const { return m_symbol; }
    // The LayerContentImpl it belongs to; null without one, or once it is gone.
    QObject *layerContent() const { return m_layerContent.data(); }
    // Empty until the symbol's image is made.
    QUrl symbolUrl() const { return m_symbolUrl; }
    int symbolWidth() const { return m_symbolWidth; }
    int symbolHeight() const { return m_symbolHeight; }

signals:
    void symbolUrlChanged();

private:
    friend class LegendInfoListImpl;
    void makeSymbolImage();

    QString m_name;
    std::shared_ptr<SymbolImpl> m_symbol;
    QPointer<QObject> m_layerContent;
    QUrl m_symbolUrl;
    int m_symbolWidth = 0;
    int m_symbolHeight = 0;
};

// The legend entries of one layer content, or of a map, in drawing order. fetchLegendInfos asks the owner's
// source for the entries again: the list is cleared (cleared()), the entries are added (legendInfosAdded
// with the rows), then fetchLegendInfosCompleted follows; the symbols' images arrive after it, each with
// symbolUrlChanged(row). The owner gives the source: a layer content its legend walk, a map the walks of its
// layers.
class LegendInfoListImpl : public ObjectImpl, public List<LegendInfoImpl>
{
    Q_OBJECT

public:
    // recursive: also the entries of the content's sublayers or layers.
    using Source = std::function<QList<std::shared_ptr<LegendInfoImpl>>(bool recursive)>;

    LegendInfoListImpl();
    ~LegendInfoListImpl() override;

    void setSource(const Source &source) { m_source = source; }
    std::shared_ptr<TaskWatcherImpl> fetchLegendInfos(bool recursive);
    // The owner's own recursive fetch (its autoFetchLegendInfos): changes told together are fetched once.
    void fetchSoon();

signals:
    void legendInfoAdded(int index);
    void legendInfoRemoved(int index);
    void cleared();
    void legendInfosAdded(int first, int last);
    void symbolUrlChanged(int index);
    void fetchLegendInfosCompleted();

protected:
    // Outside a fetch an addition is a range of its own, and a removal is told as cleared(): read again.
    void elementAdded(int index) override
    {
        emit legendInfoAdded(index);
        if (!m_fetching)
            emit legendInfosAdded(index, index);
    }
    void elementRemoved(int index) override
    {
        emit legendInfoRemoved(index);
        if (!m_fetching)
            emit cleared();
    }

private:
    Source m_source;
    bool m_fetching = false;
    bool m_fetchPending = false;
};

} // namespace QGVImpl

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

class LayerContentImpl;
class RendererImpl;
class SymbolImpl;
class TaskWatcherImpl;

// One entry of a layer content's legend: a name, the symbol drawn beside it and the layer content it belongs
// to. The symbol's image arrives later, as a PNG file of the process's temporary folder (symbolUrl), with
// its size in pixels.
class LegendInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit LegendInfoImpl(const QString &name = QString(),
        const std::shared_ptr<SymbolImpl> &symbol = nullptr, LayerContentImpl *layerContent = nullptr);
    ~LegendInfoImpl() override;

    QString name() const { return m_name; }
    // Null when the entry has none.
    std::shared_ptr<SymbolImpl> symbol() const { return m_symbol; }
    // Null without one, or once it is gone.
    LayerContentImpl *layerContent() const;
    // Empty until the symbol's image is made.
    QUrl symbolUrl() const { return m_symbolUrl; }
    int symbolWidth() const { return m_symbolWidth; }
    int symbolHeight() const { return m_symbolHeight; }

    // The entries a renderer shows, in its order (its default symbol last), for the layer content.
    static QList<std::shared_ptr<LegendInfoImpl>> entriesOf(
        const std::shared_ptr<RendererImpl> &renderer, LayerContentImpl *layerContent);
    // The legend of a layer content: the entries of its renderer (feature layers, sublayers that have one),
    // or one entry named after it without a symbol when it draws without a renderer and nests nothing;
    // recursive adds the legends of the nested contents that are shown in the legend, in their order.
    static QList<std::shared_ptr<LegendInfoImpl>> legendOf(LayerContentImpl *content, bool recursive);

signals:
    void symbolUrlChanged();

private:
    friend class LegendInfoListImpl;
    void makeSymbolImage();

    QString m_name;
    std::shared_ptr<SymbolImpl> m_symbol;
    // A QObject pointer: the content's class is not known here.
    QPointer<QObject> m_layerContent;
    QUrl m_symbolUrl;
    int m_symbolWidth = 0;
    int m_symbolHeight = 0;
};

// The legend entries of one layer content, or of a map, in drawing order. fetchLegendInfos asks the owner's
// source for the entries again: the list is cleared (cleared()), the entries are added (legendInfosAdded
// with the rows), then fetchLegendInfosCompleted follows; the symbols' images arrive after it, each with
// symbolUrlChanged(row). A content's list finds its source itself: the walk knows every layer kind, which the
// content's base class must not.
class LegendInfoListImpl : public ObjectImpl, public List<LegendInfoImpl>
{
    Q_OBJECT

public:
    // recursive: also the entries of the content's sublayers or layers.
    using Source = std::function<QList<std::shared_ptr<LegendInfoImpl>>(bool recursive)>;

    LegendInfoListImpl();
    // The legend of content (legendOf), fetched again soon whenever the content asks (legendFetchDue).
    explicit LegendInfoListImpl(LayerContentImpl *content);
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

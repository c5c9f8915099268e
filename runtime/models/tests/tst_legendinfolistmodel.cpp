/*
 * Exercises a QML-facing model over the legend of a layer or a map: fetching, refetching, nested
 * contents, automatic fetching, clearing and cancelling. The legend list belongs to the layer or
 * map and the model only presents it, so tests also add entries to that list directly. A fetch
 * fills the rows and completes its status through the event loop, and symbol images follow later
 * as a change of the row, which is why the tests retry their comparisons. The order of signals is
 * checked through a text log, the contents through rows written as text.
 */
#include "ModelChecks.h"

#include "FeatureLayerImpl.h"
#include "LayerListImpl.h"
#include "LegendInfoImpl.h"
#include "MapImpl.h"
#include "PictureMarkerSymbolImpl.h"
#include "QmlCancelable.h"
#include "QmlError.h"
#include "QmlLegendInfo.h"
#include "QmlLegendInfoListModel.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SimpleRendererImpl.h"
#include "TerrikMapImageLayerImpl.h"
#include "TerrikSublayerImpl.h"
#include "TestHooks.h"
#include "UniqueValueRendererImpl.h"
#include "WebTiledLayerImpl.h"

#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <memory>

using namespace QGVImpl;

namespace {

// A feature layer "parks" drawn with one simple symbol labelled "Trees", and the model over its legend,
// with Qt's tester and a log (the model's own connections first: count before the rows that tell it):
// "reset", "+rows 0..1", "-rows 0..1", "data 0 [258,259,260]", "count", "error", "status <n>".
struct LegendFixture
{
    LegendFixture()
        : layer(std::make_shared<FeatureLayerImpl>())
    {
        layer->setName(QStringLiteral("parks"));
        // A scale that isn't the default, so that a row reading 5000 proves that the value came
        // from this layer.
        layer->setMinScale(5000);
        auto renderer = std::make_shared<SimpleRendererImpl>();
        renderer->setLabel(QStringLiteral("Trees"));
        renderer->setSymbol(std::make_shared<SimpleMarkerSymbolImpl>());
        layer->setRenderer(renderer);
        // Constructing the model fetches nothing: it stays empty, although the renderer is already
        // set, until a fetch is asked for or an entry is appended.
        model = new QmlLegendInfoListModel(layer->legendInfos(), &owner);
        ModelTesterLog::attach(model);
        const auto note = [this](const QString &entry) { log.append(entry); };
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [note] { note("reset"); });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
            [note](const QModelIndex &, int first, int last) {
                note(QStringLiteral("+rows %1..%2").arg(first).arg(last));
            });
        QObject::connect(
            model, &QAbstractItemModel::rowsRemoved, model, [note](const QModelIndex &, int first, int last) {
                note(QStringLiteral("-rows %1..%2").arg(first).arg(last));
            });
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
            [note](const QModelIndex &top, const QModelIndex &, const QVector<int> &roles) {
                // An update of the symbol's URL, width and height in row 0 becomes "data 0
                // [258,259,260]".
                QStringList names;
                for (int role : roles)
                    names << QString::number(role);
                note(QStringLiteral("data %1 [%2]").arg(top.row()).arg(names.join(QLatin1Char(','))));
            });
        QObject::connect(model, &QmlLegendInfoListModel::countChanged, model, [note] { note("count"); });
        QObject::connect(model, &QmlLegendInfoListModel::errorChanged, model, [note] { note("error"); });
        // The status is read from the model when the signal arrives. In these logs 1 is a running
        // fetch, 2 a completed one and 0 the state after a cancel.
        QObject::connect(model, &QmlLegendInfoListModel::fetchLegendInfosStatusChanged, model,
            [this, note] { note(QStringLiteral("status %1").arg(int(model->fetchLegendInfosStatus()))); });
    }

    // Hands over the entries and leaves the log empty, so each comparison covers only what
    // happened since the last take.
    QStringList take() { return std::exchange(log, {}); }

    QObject owner;
    std::shared_ptr<FeatureLayerImpl> layer;
    QmlLegendInfoListModel *model = nullptr;
    QStringList log;
};

std::shared_ptr<SimpleRendererImpl> legendRenderer(const QString &label)
{
    auto renderer = std::make_shared<SimpleRendererImpl>();
    renderer->setLabel(label);
    renderer->setSymbol(std::make_shared<SimpleMarkerSymbolImpl>());
    return renderer;
}

// Each row as "name|layerName|layerMinScale|has symbol".
QStringList legendRows(const QmlLegendInfoListModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        const double minScale = model->data(index, 262).toDouble();
        // The symbol is looked up in the core list because the model's roles offer only its image,
        // whose URL may still be empty when the rows have arrived.
        rows << QStringList({ model->data(index, 257).toString(), model->data(index, 261).toString(),
                                std::isnan(minScale) ? QStringLiteral("nan") : QString::number(minScale),
                                model->rtLegendInfoListImplSP()->at(row)->symbol() ? QStringLiteral("symbol")
                                                                                   : QStringLiteral("none") })
                    .join(QLatin1Char('|'));
    }
    return rows;
}

// error() hands its caller a new object to delete. The message is copied out first, and no error
// gives an empty string.
QString legendError(const QmlLegendInfoListModel *model)
{
    std::unique_ptr<QmlError> error(model->error());
    return error ? error->message() : QString();
}

} // namespace

class tst_LegendInfoListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ModelTesterLog::install(); }

    void cleanup()
    {
        // Done before the check, which returns on failure, so that held completions never carry
        // over into the next test.
        TestHooks::reset();
        const QStringList complaints = ModelTesterLog::take();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    // Follows one fetch from start to finish, with a second one attempted while it runs. The
    // second is refused with the invalid task id and an error message, and the first goes on
    // undisturbed.
    void fetch()
    {
        LegendFixture f;
        QCOMPARE(f.model->roleNames(),
            (QHash<int, QByteArray>(
                { { 257, "name" }, { 258, "symbolUrl" }, { 259, "symbolWidth" }, { 260, "symbolHeight" },
                    { 261, "layerName" }, { 262, "layerMinScale" }, { 263, "layerMaxScale" } })));
        QVERIFY(f.model->fetchLegendInfos() != QmlCancelable::invalidTaskId());
        QCOMPARE(f.model->fetchLegendInfos(), QmlCancelable::invalidTaskId());
        QCOMPARE(legendError(f.model),
            QStringLiteral(
                "There is a fetchLegendInfos operation currently in progress.Please try again after the "
                "current operation completes."));
        QTRY_COMPARE(f.model->fetchLegendInfosStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        // The image isn't part of the fetch: the status is completed first, and the URL and size
        // are filled in afterwards.
        QTRY_VERIFY(!f.model->data(f.model->index(0), 258).toUrl().isEmpty());
        // The "error" entry comes from the refused second fetch, not from the one that completes.
        // The last entry is the symbol image arriving in a row that already exists.
        QCOMPARE(f.take(),
            QStringList({ "status 1", "error", "count", "+rows 0..0", "status 2", "data 0 [258,259,260]" }));

        const QModelIndex row = f.model->index(0);
        QCOMPARE(f.model->data(row, 257), QVariant(QStringLiteral("Trees")));
        QVERIFY(QFileInfo::exists(f.model->data(row, 258).toUrl().toLocalFile()));
        const QVariant width = f.model->data(row, 259);
        QCOMPARE(width.userType(), int(QMetaType::Float));
        // The size of this simple symbol's image is a whole number above zero, unlike a picture
        // marker's, which keeps a set width such as 24.5.
        QVERIFY(width.toFloat() > 0 && width.toFloat() == std::floor(width.toFloat()));
        QCOMPARE(f.model->data(row, 261), QVariant(QStringLiteral("parks")));
        QCOMPARE(f.model->data(row, 262), QVariant(5000.0));
        // The rows can be selected but not edited, and setData() refuses even a valid row and
        // role.
        QVERIFY(!f.model->setData(row, QStringLiteral("x"), 257));
        QVERIFY(!f.model->flags(row).testFlag(Qt::ItemIsEditable));
        QVERIFY(f.model->flags(row).testFlag(Qt::ItemIsSelectable));

        // get() makes a new object at each call and keeps none, so the caller owns both. A row
        // past the end gives null.
        std::unique_ptr<QmlLegendInfo> first(f.model->get(0));
        std::unique_ptr<QmlLegendInfo> again(f.model->get(0));
        QVERIFY(first && again && first.get() != again.get());
        QCOMPARE(first->name(), QStringLiteral("Trees"));
        QVERIFY(!f.model->get(1));
    }

    // A new fetch starts from a cleared list; a picture marker's own size stands.
    void fetchAgain()
    {
        LegendFixture f;
        auto renderer = std::make_shared<UniqueValueRendererImpl>();
        auto value = std::make_shared<UniqueValueImpl>();
        value->setLabel(QStringLiteral("Oak"));
        auto picture = std::make_shared<PictureMarkerSymbolImpl>();
        // The fractional width would show any rounding on the way to the symbolWidth role.
        picture->setWidth(24.5f);
        picture->setHeight(12);
        value->setSymbol(picture);
        renderer->uniqueValues()->append(value);
        renderer->setDefaultLabel(QStringLiteral("Other"));
        renderer->setDefaultSymbol(std::make_shared<SimpleMarkerSymbolImpl>());
        f.model->fetchLegendInfos(false);
        QTRY_COMPARE(f.model->count(), 1);
        // Waits for the first symbol's image, so that its change is dropped by the take() below
        // and can't land among the entries of the second fetch.
        QTRY_VERIFY(!f.model->data(f.model->index(0), 258).toUrl().isEmpty());
        f.layer->setRenderer(renderer);
        f.take();
        f.model->fetchLegendInfos();
        QTRY_COMPARE(f.model->fetchLegendInfosStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        // The first "count" belongs to the reset to zero rows, the second to the two new ones.
        // mid() cuts off what follows, such as the completed status and the image updates, since
        // how many of those have arrived by now isn't fixed.
        QCOMPARE(f.take().mid(0, 5), QStringList({ "status 1", "reset", "count", "count", "+rows 0..1" }));
        // The unique values come first, in their order, and the default symbol's entry last.
        QCOMPARE(f.model->data(f.model->index(0), 257), QVariant(QStringLiteral("Oak")));
        QCOMPARE(f.model->data(f.model->index(0), 259), QVariant(24.5f));
        QCOMPARE(f.model->data(f.model->index(0), 260), QVariant(12.0f));
        QCOMPARE(f.model->data(f.model->index(1), 257), QVariant(QStringLiteral("Other")));
    }

    // An entry appended straight to the list has a name but neither symbol nor layer. Its roles
    // then give an empty URL, a size of 0, an empty layer name and NaN scales, which need isnan()
    // because NaN doesn't equal even itself.
    void entriesWithoutSymbolOrLayer()
    {
        LegendFixture f;
        f.layer->legendInfos()->append(std::make_shared<LegendInfoImpl>(QStringLiteral("Lakes")));
        QCOMPARE(f.take(), QStringList({ "count", "+rows 0..0" }));
        const QModelIndex row = f.model->index(0);
        QCOMPARE(f.model->data(row, 258), QVariant(QUrl()));
        QCOMPARE(f.model->data(row, 259), QVariant(0.0f));
        QCOMPARE(f.model->data(row, 261), QVariant(QString()));
        QVERIFY(std::isnan(f.model->data(row, 262).toDouble()));
        QVERIFY(std::isnan(f.model->data(row, 263).toDouble()));
    }

    // A map's legend: its layers' legends, bottom first, without those kept out of the legend. A layer
    // drawn without a renderer that nests nothing lists its name alone; a recursive fetch adds the nested
    // contents' legends, whose entries name the sublayer and have no scales.
    void nestedLegends_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("rows");
        // The service adds no row of its own, because it nests sublayers: recursively it gives
        // "highways" and "tracks" between the two other layers, otherwise nothing. "ferries" and
        // the layer labelled "Hidden" are kept out both times.
        QTest::newRow("recursive") << true
                                   << QStringList({ "Trees|parks|5000|symbol", "Highway|highways|nan|symbol",
                                          "tracks|tracks|nan|none", "streets|streets|9000|none" });
        QTest::newRow("own entries") << false
                                     << QStringList(
                                            { "Trees|parks|5000|symbol", "streets|streets|9000|none" });
    }

    void nestedLegends()
    {
        QFETCH(bool, recursive);
        QFETCH(QStringList, rows);
        LegendFixture f;
        MapImpl map;
        const auto service = std::make_shared<TerrikMapImageLayerImpl>();
        service->setName(QStringLiteral("service"));
        // Adds a sublayer to the service. An empty label leaves it without a renderer, so its
        // legend entry is its name alone, without a symbol.
        const auto sublayer = [&service](const QString &name, const QString &label, bool shown) {
            auto content = std::make_shared<TerrikMapImageSublayerImpl>();
            content->setName(name);
            if (!label.isEmpty())
                content->setRenderer(legendRenderer(label));
            content->setShowInLegend(shown);
            service->mapImageSublayers()->append(content);
        };
        sublayer(QStringLiteral("highways"), QStringLiteral("Highway"), true);
        sublayer(QStringLiteral("tracks"), QString(), true);
        sublayer(QStringLiteral("ferries"), QStringLiteral("Ferry"), false);
        const auto streets = std::make_shared<WebTiledLayerImpl>();
        streets->setName(QStringLiteral("streets"));
        streets->setMinScale(9000);
        const auto hidden = std::make_shared<FeatureLayerImpl>();
        hidden->setRenderer(legendRenderer(QStringLiteral("Hidden")));
        hidden->setShowInLegend(false);
        // The layers are of different classes, and a braced list in a range-for needs one element
        // type, hence the explicit conversions. This order is also the order of the expected rows,
        // bottom first.
        for (const std::shared_ptr<LayerImpl> &layer :
            { std::shared_ptr<LayerImpl>(f.layer), std::shared_ptr<LayerImpl>(service),
                std::shared_ptr<LayerImpl>(streets), std::shared_ptr<LayerImpl>(hidden) })
            map.operationalLayers()->append(layer);

        auto *model = new QmlLegendInfoListModel(map.legendInfos(), &f.owner);
        ModelTesterLog::attach(model);
        model->fetchLegendInfos(recursive);
        QTRY_COMPARE(model->fetchLegendInfosStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        QCOMPARE(legendRows(model), rows);
        // The service's own legend is its sublayers'.
        auto *serviceModel = new QmlLegendInfoListModel(service->legendInfos(), &f.owner);
        serviceModel->fetchLegendInfos(recursive);
        QTRY_COMPARE(serviceModel->fetchLegendInfosStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        // The two are "highways" and "tracks", with "ferries" left out. Without recursion the
        // service has no entries at all.
        QCOMPARE(serviceModel->count(), recursive ? 2 : 0);
    }

    // Turning autoFetchLegendInfos on fetches at once; a map that fetches its legend itself follows the
    // layers added later, until it is turned off.
    void autoFetch()
    {
        // The fixture's layer first fetches for itself, and is then also used as a layer of the
        // map, whose legend is a separate list with its own model.
        LegendFixture f;
        f.layer->setAutoFetchLegendInfos(true);
        QTRY_COMPARE(f.model->count(), 1);
        // Compared without a retry: once the row is there, the fetch must already count as
        // completed.
        QCOMPARE(f.model->fetchLegendInfosStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);

        MapImpl map;
        auto *model = new QmlLegendInfoListModel(map.legendInfos(), &f.owner);
        ModelTesterLog::attach(model);
        // Turned on while the map is still empty, so the rows that follow can only come from the
        // layers appended afterwards.
        map.setAutoFetchLegendInfos(true);
        map.operationalLayers()->append(f.layer);
        QTRY_COMPARE(model->count(), 1);
        const auto streets = std::make_shared<WebTiledLayerImpl>();
        streets->setName(QStringLiteral("streets"));
        map.operationalLayers()->append(streets);
        // No scale was set on "streets", so it reads 0. That differs from the NaN of an entry
        // whose scales don't exist.
        QTRY_COMPARE(legendRows(model), QStringList({ "Trees|parks|5000|symbol", "streets|streets|0|none" }));
        map.setAutoFetchLegendInfos(false);
        // This third layer must not appear in the first map's legend, since automatic fetching is
        // off by now.
        map.operationalLayers()->append(std::make_shared<WebTiledLayerImpl>());
        // A map that follows its layers fetches its legend the same way: its rows come after any fetch of
        // the first map's would have.
        MapImpl later;
        auto *laterModel = new QmlLegendInfoListModel(later.legendInfos(), &f.owner);
        later.setAutoFetchLegendInfos(true);
        later.operationalLayers()->append(std::make_shared<WebTiledLayerImpl>());
        QTRY_COMPARE(laterModel->count(), 1);
        // A row that must not come can't be waited for, so the second map's row marks the time by
        // which it would have. The count must still be the 2 from before.
        QCOMPARE(model->count(), 2);
    }

    // Clearing an empty list signals nothing. With two entries the count is announced first, then
    // the removal of rows 0 to 1 in one step, and the layer's own list is emptied as well.
    void clear()
    {
        LegendFixture f;
        f.model->clear();
        QCOMPARE(f.take(), QStringList());
        f.layer->legendInfos()->append(std::make_shared<LegendInfoImpl>(QStringLiteral("a")));
        f.layer->legendInfos()->append(std::make_shared<LegendInfoImpl>(QStringLiteral("b")));
        f.take();
        f.model->clear();
        QCOMPARE(f.take(), QStringList({ "count", "-rows 0..1" }));
        QCOMPARE(f.layer->legendInfos()->size(), 0);
    }

    void cancel()
    {
        LegendFixture f;
        // Keeps the fetch running until the test has cancelled it.
        TestHooks::holdCompletions();
        const QString taskId = f.model->fetchLegendInfos();
        QVERIFY(f.model->cancelTask(taskId));
        // A task can be cancelled once. The second attempt returns false and signals nothing, so
        // the status returns to 0 a single time.
        QVERIFY(!f.model->cancelTask(taskId));
        QCOMPARE(f.take(), QStringList({ "status 1", "status 0" }));
        TestHooks::releaseCompletions();
        // The released completion is queued: deliver it before looking.
        QCoreApplication::sendPostedEvents();
        // A completion that arrives after the cancel must not fill the list.
        QCOMPARE(f.model->count(), 0);
        // Makes the next fetch fail to start. It returns the same invalid id as a refused fetch,
        // but here the status becomes errored, while a refusal leaves the running fetch's status
        // alone.
        TestHooks::returnInvalidWatcherNext();
        QCOMPARE(f.model->fetchLegendInfos(), QmlCancelable::invalidTaskId());
        QCOMPARE(f.model->fetchLegendInfosStatus(), QmlEnums::TaskStatus::TaskStatusErrored);
    }
};

QTEST_MAIN(tst_LegendInfoListModel)
#include "tst_legendinfolistmodel.moc"

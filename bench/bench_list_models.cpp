// The mapping module's list models against Qt's own models on 100,000 rows, each as a view or a script
// uses them:
//   - reading a role of every row of a DirectionManeuverListModel (straight from its core maneuvers) against
//     a QStandardItemModel holding the same texts; aim: at most 3 x;
//   - a script's GraphicListModel.appendAll of 100,000 graphics (one core call, one rowsInserted, one
//     countChanged) against a script's ListModel.append of an array of 100,000 objects; aim: at most 2 x;
//   - reading a role of every row of that GraphicListModel (a graphic wrapper made and deleted per read, by
//     design) against the same role of that ListModel; aim: at most 20 x.
// Each measure runs ROUNDS times, the two sides in turn, and the medians are compared.
//   bench_list_models [ROUNDS]      (default 7)
#include "GraphicImpl.h"
#include "QmlDirectionManeuverListModel.h"
#include "QmlGraphic.h"
#include "QmlGraphicListModel.h"
#include "QmlGraphicsOverlay.h"
#include "RouteResultImpl.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int rowCount = 100000;

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Reads one role of every row through the item model interface, as a view does. The sum of what was read
// (a text by its length, a number by its value) lets the two sides be compared.
qint64 readAll(const QAbstractItemModel &model, int role)
{
    qint64 read = 0;
    const int rows = model.rowCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant value = model.data(model.index(row, 0), role);
        read += value.userType() == QMetaType::QString ? value.toString().size() : value.toLongLong();
    }
    return read;
}

struct Comparison
{
    const char *what;
    double ours;
    double peer;
    double aim;
};

void print(const Comparison &c, int rounds)
{
    std::printf("%s\n  ours %.2f ms (%.0f ns a row), peer %.2f ms (%.0f ns a row), median of %d\n"
                "  ratio %.2f (aim <= %.0f)%s\n",
        c.what, c.ours, c.ours * 1e6 / rowCount, c.peer, c.peer * 1e6 / rowCount, rounds, c.ours / c.peer,
        c.aim, c.ours / c.peer <= c.aim ? "" : "  MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 7;
    bool failed = false;

    // 1. A role of every maneuver row against a standard item model holding the same texts.
    QList<std::shared_ptr<QGVImpl::DirectionManeuverImpl>> maneuvers;
    QStandardItemModel standard(rowCount, 1);
    for (int i = 0; i < rowCount; ++i) {
        const QString text = QStringLiteral("Turn left onto street %1").arg(i);
        auto maneuver = std::make_shared<QGVImpl::DirectionManeuverImpl>();
        maneuver->setDirectionText(text);
        maneuvers.append(maneuver);
        auto *item = new QStandardItem;
        item->setData(text, QmlDirectionManeuverListModel::DirectionTextRole);
        standard.setItem(i, 0, item);
    }
    QmlDirectionManeuverListModel directions(maneuvers, nullptr);
    std::vector<double> ours, peer;
    for (int round = 0; round < rounds; ++round) {
        qint64 a = 0, b = 0;
        ours.push_back(
            milliseconds([&] { a = readAll(directions, QmlDirectionManeuverListModel::DirectionTextRole); }));
        peer.push_back(
            milliseconds([&] { b = readAll(standard, QmlDirectionManeuverListModel::DirectionTextRole); }));
        if (a != b || a == 0) {
            std::fprintf(stderr, "the maneuver model read %lld, the standard model %lld\n", a, b);
            return 1;
        }
    }
    const Comparison maneuverReads { "DirectionManeuverListModel role of every row vs QStandardItemModel",
        median(ours), median(peer), 3 };

    // 2. A script appends 100,000 graphics in one call, and 100,000 objects to a ListModel.
    QQmlEngine engine;
    QQmlComponent listComponent(&engine);
    listComponent.setData("import QtQml.Models 2.15\nListModel {}", QUrl());
    std::unique_ptr<QAbstractListModel> listModel(qobject_cast<QAbstractListModel *>(listComponent.create()));
    if (!listModel) {
        std::fprintf(stderr, "no ListModel: %s\n", qPrintable(listComponent.errorString()));
        return 1;
    }
    QObject holder;
    QJSValue graphics = engine.newArray(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        auto impl = std::make_shared<QGVImpl::GraphicImpl>();
        impl->setZIndex(i);
        graphics.setProperty(quint32(i), engine.newQObject(new QmlGraphic(impl, &holder)));
    }
    const QJSValue objects = engine
                                 .evaluate(QStringLiteral("(function(n) { var a = []; for (var i = 0; i < n; "
                                                          "++i) a.push({ zIndex: i }); return a; })"))
                                 .call({ rowCount });
    QJSValue appendAll = engine.evaluate(QStringLiteral("(function(m, a) { m.appendAll(a); })"));
    QJSValue append = engine.evaluate(QStringLiteral("(function(m, a) { m.append(a); })"));
    QmlGraphicsOverlay overlay;
    QmlGraphicListModel *graphicModel = overlay.graphics();
    const QJSValue graphicModelValue = engine.newQObject(graphicModel);
    QQmlEngine::setObjectOwnership(graphicModel, QQmlEngine::CppOwnership);
    const QJSValue listModelValue = engine.newQObject(listModel.get());
    QQmlEngine::setObjectOwnership(listModel.get(), QQmlEngine::CppOwnership);
    ours.clear();
    peer.clear();
    for (int round = 0; round < rounds; ++round) {
        graphicModel->clear();
        QMetaObject::invokeMethod(listModel.get(), "clear");
        QSignalSpy inserted(graphicModel, &QAbstractItemModel::rowsInserted);
        QSignalSpy counted(graphicModel, &QmlGraphicListModel::countChanged);
        QJSValue result;
        ours.push_back(milliseconds([&] { result = appendAll.call({ graphicModelValue, graphics }); }));
        if (result.isError() || graphicModel->rowCount() != rowCount || inserted.count() != 1
            || counted.count() != 1) {
            std::fprintf(stderr, "appendAll: %s, %d rows, %d row insertions, %d count changes\n",
                qPrintable(result.toString()), graphicModel->rowCount(), int(inserted.count()),
                int(counted.count()));
            return 1;
        }
        peer.push_back(milliseconds([&] { result = append.call({ listModelValue, objects }); }));
        if (result.isError() || listModel->rowCount() != rowCount) {
            std::fprintf(stderr, "ListModel.append: %s, %d rows\n", qPrintable(result.toString()),
                listModel->rowCount());
            return 1;
        }
    }
    const Comparison appends { "GraphicListModel.appendAll vs ListModel.append of an array, from a script",
        median(ours), median(peer), 2 };

    // 3. A role of every graphic row (a wrapper per read) against the same role of the ListModel.
    const int listRole = listModel->roleNames().key("zIndex", -1);
    ours.clear();
    peer.clear();
    for (int round = 0; round < rounds; ++round) {
        qint64 a = 0, b = 0;
        ours.push_back(milliseconds([&] { a = readAll(*graphicModel, QmlGraphicListModel::ZIndexRole); }));
        peer.push_back(milliseconds([&] { b = readAll(*listModel, listRole); }));
        if (a != b || a == 0) {
            std::fprintf(stderr, "the graphic model read %lld, the ListModel %lld\n", a, b);
            return 1;
        }
    }
    const Comparison graphicReads { "GraphicListModel role of every row vs ListModel", median(ours),
        median(peer), 20 };

    std::printf("list models: %d rows\n", rowCount);
    for (const Comparison &c : { maneuverReads, appends, graphicReads }) {
        print(c, rounds);
        failed = failed || c.ours / c.peer > c.aim;
    }
    return failed ? 1 : 0;
}

#pragma once

#include "QmlListModel.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QStringList>

#include <type_traits>
#include <utility>

// What Qt's model tester complained about, from any thread. Install once per process; every test takes
// the messages and expects none.
class ModelTesterLog
{
public:
    static void install() { s_previous = qInstallMessageHandler(&ModelTesterLog::handle); }

    static QStringList take()
    {
        QMutexLocker lock(&s_mutex);
        return std::exchange(s_messages, {});
    }

    // A tester in warning mode that lives as long as the model.
    static void attach(QAbstractItemModel *model)
    {
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Warning, model);
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && context.category
            && qstrcmp(context.category, "qt.modeltest") == 0) {
            QMutexLocker lock(&s_mutex);
            s_messages.append(message);
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_messages;
};

// The signals of a list model in the order they came: "+rows 1..2", "-rows 0..0", "move 0..0 before 2",
// "reset", "data 1 [257]", "count", "added 1", "removed 1", "error".
class ModelLog
{
public:
    template<typename Model>
    ModelLog(Model *model, void (Model::*added)(int), void (Model::*removed)(int))
    {
        auto *context = new QObject(model);
        auto note = [this](const QString &entry) { m_entries.append(entry); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, context,
            [note](const QModelIndex &, int first, int last) {
                note(QStringLiteral("+rows %1..%2").arg(first).arg(last));
            });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, context,
            [note](const QModelIndex &, int first, int last) {
                note(QStringLiteral("-rows %1..%2").arg(first).arg(last));
            });
        QObject::connect(model, &QAbstractItemModel::rowsMoved, context,
            [note](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
                note(QStringLiteral("move %1..%2 before %3").arg(first).arg(last).arg(destination));
            });
        QObject::connect(
            model, &QAbstractItemModel::modelReset, context, [note] { note(QStringLiteral("reset")); });
        QObject::connect(model, &QAbstractItemModel::dataChanged, context,
            [note](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
                QStringList names;
                for (int role : roles)
                    names.append(QString::number(role));
                const QString rows = topLeft.row() == bottomRight.row()
                    ? QString::number(topLeft.row())
                    : QStringLiteral("%1..%2").arg(topLeft.row()).arg(bottomRight.row());
                note(QStringLiteral("data %1 [%2]").arg(rows, names.join(QLatin1Char(','))));
            });
        QObject::connect(model, &Model::countChanged, context, [note] { note(QStringLiteral("count")); });
        QObject::connect(
            model, added, context, [note](int index) { note(QStringLiteral("added %1").arg(index)); });
        QObject::connect(
            model, removed, context, [note](int index) { note(QStringLiteral("removed %1").arg(index)); });
        // Models that keep no error have no errorChanged.
        if constexpr (std::is_base_of<QmlListModel, Model>::value)
            QObject::connect(model, &Model::errorChanged, context, [note] { note(QStringLiteral("error")); });
        // The log may outlive the model, never the other way round.
        m_context = context;
    }

    ~ModelLog() { delete m_context.data(); }
    ModelLog(const ModelLog &) = delete;
    ModelLog &operator=(const ModelLog &) = delete;

    // What came since the last take.
    QStringList take() { return std::exchange(m_entries, {}); }

private:
    QStringList m_entries;
    QPointer<QObject> m_context;
};

#pragma once

#include "ErrorImpl.h"
#include "LoadableImpl.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

namespace QGVImpl {

class FeatureTableImpl;
class FeatureTableListImpl;
class GenerateGeodatabaseParametersImpl;
class GenerateOfflineMapParametersImpl;
class LayerImpl;
class LayerListImpl;
class ServiceFeatureTableImpl;

// What the offline map task and its generate job share: how they name tables and report errors, and how a
// generation's export parameters are chosen.

std::shared_ptr<ErrorImpl> omtError(const QString &message);

QList<std::shared_ptr<LayerImpl>> omtLayers(const std::shared_ptr<LayerListImpl> &list);
// The tables of the list, without empty places.
QList<std::shared_ptr<FeatureTableImpl>> omtTables(const std::shared_ptr<FeatureTableListImpl> &list);
// How messages name a table: its name, else its service layer.
QString omtTableName(const std::shared_ptr<FeatureTableImpl> &table);
QString omtLocalTableRefusal(const std::shared_ptr<FeatureTableImpl> &table);

// The layer id a feature service table's URL ends in; -1 for none (also for a layer of no such table).
qint64 omtServiceLayerId(const std::shared_ptr<ServiceFeatureTableImpl> &table);
qint64 omtServiceLayerId(const std::shared_ptr<LayerImpl> &layer);

// A generation's own choice for a feature service: the map's layers and tables of it, within the area,
// with the attachments of the layers the generation asks for.
std::shared_ptr<GenerateGeodatabaseParametersImpl> omtGeodatabaseDefaults(
    const GenerateOfflineMapParametersImpl &generation, const QList<std::shared_ptr<LayerImpl>> &layers,
    const QList<std::shared_ptr<ServiceFeatureTableImpl>> &tables);

// Calls then once the task has loaded, or with the reason it did not.
void omtWhenLoaded(QObject *context, const std::shared_ptr<LoadableImpl> &task,
    const std::function<void(const QString &error)> &then);

// The task's default parameters once it has loaded (ask starts the operation whose completion is the
// signal completed); done gets them, or null with why.
template<typename Task, typename Parameters, typename Done>
void omtDefaults(QObject *context, const std::shared_ptr<Task> &task,
    void (Task::*completed)(const QUuid &, const std::shared_ptr<Parameters> &),
    const std::function<void()> &ask, const Done &done)
{
    auto refusal = std::make_shared<QString>();
    QObject::connect(
        task.get(), &ObjectImpl::errorOccurred, context, [refusal](const std::shared_ptr<ErrorImpl> &error) {
            if (error)
                *refusal = error->message();
        });
    omtWhenLoaded(context, task, [context, task, completed, ask, done, refusal](const QString &error) {
        if (!error.isEmpty()) {
            done(std::shared_ptr<Parameters>(), error);
            return;
        }
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(task.get(), completed, context,
            [context, task, connection, done, refusal](
                const QUuid &, const std::shared_ptr<Parameters> &defaults) {
                QObject::disconnect(*connection);
                // The task lives until its operation has answered, and goes once its signal is over.
                QMetaObject::invokeMethod(
                    context, [task]() { Q_UNUSED(task) }, Qt::QueuedConnection);
                done(defaults,
                    defaults ? QString()
                             : (refusal->isEmpty() ? QStringLiteral("the service gave no default parameters")
                                                   : *refusal));
            });
        ask();
    });
}

} // namespace QGVImpl

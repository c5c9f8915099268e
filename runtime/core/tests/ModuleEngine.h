#pragma once

#include "TestPaths.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

// An engine that imported the mapping module, so the plugin prepared it.
inline std::unique_ptr<QQmlEngine> moduleEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(TestPaths::qmlDir());
    QQmlComponent component(engine.get());
    component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {}", QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errorString();
    return engine;
}

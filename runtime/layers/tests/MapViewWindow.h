#pragma once

// The window the drawing tests grab: 400 x 300 DIPs holding one MapView of its size.
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

// Shown and exposed; null (with the errors warned) when it is not.
inline QQuickWindow *showMapViewWindow(QQmlEngine *engine)
{
    QQmlComponent component(engine);
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                      "Window { width: 400; height: 300; visible: true\n"
                      "property alias view: view\n"
                      "MapView { id: view; width: 400; height: 300 } }",
        QUrl());
    auto *window = qobject_cast<QQuickWindow *>(component.create());
    if (!window) {
        qWarning() << component.errors();
        return nullptr;
    }
    if (!QTest::qWaitForWindowExposed(window)) {
        delete window;
        return nullptr;
    }
    return window;
}

#pragma once

#include "ApiInfo.h"
#include "TerrikRuntimeEnvironmentImpl.h"
#include "TestPaths.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>
#include <QTest>

#include <memory>

// Loads the module in a new engine and checks the API text the core then holds. The core reads the
// application's property when the first engine loads the module, so each case needs a process of its own.
inline void checkApiInfoAfterLoad(const QString &expected)
{
    QQmlEngine engine;
    engine.addImportPath(TestPaths::qmlDir());
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {}", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));

    const QGVImpl::ApiInfo *info = QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject();
    QVERIFY(info);
    QCOMPARE(info->apiInfo(), expected);
}

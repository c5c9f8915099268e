#pragma once
// The build tool's rules library (":/qml/MakeRules.js" of PallbuildCore) in a QML engine of its own,
// with a caller that hands it JSON text parsed as the tool does.
#include "PallbuildTypes.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdio>
#include <cstdlib>

namespace FuzzMakeRules {

inline QObject *&rulesObject()
{
    static QObject *object = nullptr;
    return object;
}

[[noreturn]] inline void fail(const char *target, const char *what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

inline void initialize(int *argc, char ***argv, const QByteArray &functions)
{
    static int qtArgc = 1;
    static char *qtArgv[] = { (*argc > 0 ? (*argv)[0] : const_cast<char *>("fuzz")), nullptr };
    new QCoreApplication(qtArgc, qtArgv);
    registerPallbuildTypes();
    auto engine = new QQmlEngine;
    QQmlComponent component(engine);
    component.setData(
        "import QtQml 2.15\nimport \"qrc:/qml/MakeRules.js\" as Rules\nQtObject {\n" + functions + "\n}\n",
        QUrl(QStringLiteral("qrc:/fuzz/MakeRulesCaller.qml")));
    rulesObject() = component.create();
    if (!rulesObject()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::abort();
    }
}

} // namespace FuzzMakeRules

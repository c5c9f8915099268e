#pragma once

#include <QString>

class CorvalaError;
class QObject;

// Makes the CorvalaError that a portal or package object emits. Inside a QML engine the error belongs
// to the engine's collector, so it lives as long as a script holds it and no longer; without an engine
// it is a child of the emitter.
class PortalError
{
public:
    PortalError() = delete;

    static CorvalaError *create(QObject *emitter, int code, const QString &message, const QString &details);
};

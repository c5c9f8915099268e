#include "ClipboardInterface.h"

ClipboardInterface::ClipboardInterface(QObject *parent)
    : QObject(parent)
{ }

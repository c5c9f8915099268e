/*
 * Supplies the constructor, which just passes the parent on, and the destructor.
 */
#include "QmlGeodatabaseDataset.h"

QmlGeodatabaseDataset::QmlGeodatabaseDataset(QObject *parent)
    : QmlObject(parent)
{ }

QmlGeodatabaseDataset::~QmlGeodatabaseDataset() = default;

/*
 * Declares one QML type for each ready-made basemap, so that a basemap can be chosen by type name
 * alone. The types derive directly from QmlBasemap and not from each other, and the getters behind
 * their properties are inherited. Qt's meta-object compiler handles each class by itself, so the
 * macro and the property lines are written out in every one. A change to the common property set
 * therefore has to be made in all of them.
 */
#pragma once

#include "QmlBasemap.h"

// The named basemaps: each takes its implementation from the core's factory of its name, and its json,
// item, name and url are read-only. They share this file: they differ in nothing else.

class QmlBasemapDarkGrayCanvasVector : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    // Q_INVOKABLE lets the meta-object system construct the type at run time, and explicit stops a
    // plain QObject pointer from turning into a basemap. With the default null parent, the creator
    // has to see to the object's lifetime.
    Q_INVOKABLE explicit QmlBasemapDarkGrayCanvasVector(QObject *parent = nullptr);
    // Virtual through QObject, so deleting the object by a base pointer runs the right destructor.
    ~QmlBasemapDarkGrayCanvasVector() override;
};

// Has no vector sibling here. CONSTANT promises QML that a value stays the same for the object's
// life, so a binding to it is not evaluated again.
class QmlBasemapImagery : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapImagery(QObject *parent = nullptr);
    ~QmlBasemapImagery() override;
};

// The labels are part of the type: there is no property that turns them on in the plain imagery
// basemap.
class QmlBasemapImageryWithLabels : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapImageryWithLabels(QObject *parent = nullptr);
    ~QmlBasemapImageryWithLabels() override;
};

// A sibling of the class above and not a subclass of it, so a qobject_cast from one to the other
// gives null.
class QmlBasemapImageryWithLabelsVector : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapImageryWithLabelsVector(QObject *parent = nullptr);
    ~QmlBasemapImageryWithLabelsVector() override;
};

// Light gray comes in a plain and a vector type, while dark gray has only the vector type in this
// set.
class QmlBasemapLightGrayCanvas : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapLightGrayCanvas(QObject *parent = nullptr);
    ~QmlBasemapLightGrayCanvas() override;
};

// Shows the same four properties as the plain type, so QML code can swap the two without other
// changes.
class QmlBasemapLightGrayCanvasVector : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapLightGrayCanvasVector(QObject *parent = nullptr);
    ~QmlBasemapLightGrayCanvasVector() override;
};

// Has no vector sibling in this set.
class QmlBasemapNationalGeographic : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapNationalGeographic(QObject *parent = nullptr);
    ~QmlBasemapNationalGeographic() override;
};

// Exists only as a vector type here.
class QmlBasemapNavigationVector : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapNavigationVector(QObject *parent = nullptr);
    ~QmlBasemapNavigationVector() override;
};

// Like the others, it takes no setting but the parent; the type name alone decides which basemap
// is made.
class QmlBasemapOceans : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapOceans(QObject *parent = nullptr);
    ~QmlBasemapOceans() override;
};

// The type name carries the whole choice here too, and this basemap has no vector sibling.
class QmlBasemapOpenStreetMap : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapOpenStreetMap(QObject *parent = nullptr);
    ~QmlBasemapOpenStreetMap() override;
};

// The first of four streets types; the night, vector and relief ones each derive from QmlBasemap
// and not from this class.
class QmlBasemapStreets : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapStreets(QObject *parent = nullptr);
    ~QmlBasemapStreets() override;
};

// Has no plain counterpart here, just as the relief type below has none.
class QmlBasemapStreetsNightVector : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapStreetsNightVector(QObject *parent = nullptr);
    ~QmlBasemapStreetsNightVector() override;
};

class QmlBasemapStreetsVector : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapStreetsVector(QObject *parent = nullptr);
    ~QmlBasemapStreetsVector() override;
};

// Relief is part of the type and cannot be switched on in the other streets types.
class QmlBasemapStreetsWithReliefVector : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapStreetsWithReliefVector(QObject *parent = nullptr);
    ~QmlBasemapStreetsWithReliefVector() override;
};

// Both terrain types include labels; this set has no terrain type without them.
class QmlBasemapTerrainWithLabels : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapTerrainWithLabels(QObject *parent = nullptr);
    ~QmlBasemapTerrainWithLabels() override;
};

class QmlBasemapTerrainWithLabelsVector : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapTerrainWithLabelsVector(QObject *parent = nullptr);
    ~QmlBasemapTerrainWithLabelsVector() override;
};

class QmlBasemapTopographic : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapTopographic(QObject *parent = nullptr);
    ~QmlBasemapTopographic() override;
};

// The plain and the vector topographic types are separate, so code that must accept both should
// take a QmlBasemap.
class QmlBasemapTopographicVector : public QmlBasemap
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json CONSTANT)
    Q_PROPERTY(QmlTerrikItem *item READ item CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    Q_INVOKABLE explicit QmlBasemapTopographicVector(QObject *parent = nullptr);
    ~QmlBasemapTopographicVector() override;
};

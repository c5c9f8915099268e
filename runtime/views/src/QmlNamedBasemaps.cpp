/*
 * Builds the ready-made basemaps that QML can create by type. A constructor calls one static
 * factory of the core and passes the result to QmlBasemap, which does the rest; no class here adds
 * state or behaviour. The pairing of class and factory is the only thing that sets them apart. The
 * same base constructor takes the result of any of these factories, so a wrong pairing would still
 * compile and has to be checked by eye.
 */
#include "QmlNamedBasemaps.h"

#include "BasemapImpl.h"

// The factory is called for each object created, before the base class is built, so its result
// must not depend on anything in this object.
QmlBasemapDarkGrayCanvasVector::QmlBasemapDarkGrayCanvasVector(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::darkGrayCanvasVector(), parent)
{ }

// Defaulted here and not in the header, as for the other classes below; nothing of their own has
// to be released.
QmlBasemapDarkGrayCanvasVector::~QmlBasemapDarkGrayCanvasVector() = default;

QmlBasemapImagery::QmlBasemapImagery(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::imagery(), parent)
{ }

QmlBasemapImagery::~QmlBasemapImagery() = default;

QmlBasemapImageryWithLabels::QmlBasemapImageryWithLabels(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::imageryWithLabels(), parent)
{ }

QmlBasemapImageryWithLabels::~QmlBasemapImageryWithLabels() = default;

// Differs from the class above only in the factory it calls; neither type converts to the other.
QmlBasemapImageryWithLabelsVector::QmlBasemapImageryWithLabelsVector(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::imageryWithLabelsVector(), parent)
{ }

QmlBasemapImageryWithLabelsVector::~QmlBasemapImageryWithLabelsVector() = default;

QmlBasemapLightGrayCanvas::QmlBasemapLightGrayCanvas(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::lightGrayCanvas(), parent)
{ }

QmlBasemapLightGrayCanvas::~QmlBasemapLightGrayCanvas() = default;

// Uses its own factory and not that of the plain light gray canvas, so a change to one leaves the
// other as it is.
QmlBasemapLightGrayCanvasVector::QmlBasemapLightGrayCanvasVector(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::lightGrayCanvasVector(), parent)
{ }

QmlBasemapLightGrayCanvasVector::~QmlBasemapLightGrayCanvasVector() = default;

QmlBasemapNationalGeographic::QmlBasemapNationalGeographic(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::nationalGeographic(), parent)
{ }

QmlBasemapNationalGeographic::~QmlBasemapNationalGeographic() = default;

QmlBasemapNavigationVector::QmlBasemapNavigationVector(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::navigationVector(), parent)
{ }

QmlBasemapNavigationVector::~QmlBasemapNavigationVector() = default;

QmlBasemapOceans::QmlBasemapOceans(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::oceans(), parent)
{ }

QmlBasemapOceans::~QmlBasemapOceans() = default;

QmlBasemapOpenStreetMap::QmlBasemapOpenStreetMap(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::openStreetMap(), parent)
{ }

QmlBasemapOpenStreetMap::~QmlBasemapOpenStreetMap() = default;

QmlBasemapStreets::QmlBasemapStreets(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::streets(), parent)
{ }

QmlBasemapStreets::~QmlBasemapStreets() = default;

// The night style is a type of its own and not a setting of the streets basemap, so switching to
// it means creating another object.
QmlBasemapStreetsNightVector::QmlBasemapStreetsNightVector(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::streetsNightVector(), parent)
{ }

QmlBasemapStreetsNightVector::~QmlBasemapStreetsNightVector() = default;

QmlBasemapStreetsVector::QmlBasemapStreetsVector(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::streetsVector(), parent)
{ }

QmlBasemapStreetsVector::~QmlBasemapStreetsVector() = default;

QmlBasemapStreetsWithReliefVector::QmlBasemapStreetsWithReliefVector(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::streetsWithReliefVector(), parent)
{ }

QmlBasemapStreetsWithReliefVector::~QmlBasemapStreetsWithReliefVector() = default;

QmlBasemapTerrainWithLabels::QmlBasemapTerrainWithLabels(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::terrainWithLabels(), parent)
{ }

QmlBasemapTerrainWithLabels::~QmlBasemapTerrainWithLabels() = default;

QmlBasemapTerrainWithLabelsVector::QmlBasemapTerrainWithLabelsVector(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::terrainWithLabelsVector(), parent)
{ }

QmlBasemapTerrainWithLabelsVector::~QmlBasemapTerrainWithLabelsVector() = default;

QmlBasemapTopographic::QmlBasemapTopographic(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::topographic(), parent)
{ }

QmlBasemapTopographic::~QmlBasemapTopographic() = default;

// A new named basemap follows this pattern: a class in the header, and here a constructor that
// calls its factory and a defaulted destructor.
QmlBasemapTopographicVector::QmlBasemapTopographicVector(QObject *parent)
    : QmlBasemap(QGVImpl::BasemapImpl::topographicVector(), parent)
{ }

QmlBasemapTopographicVector::~QmlBasemapTopographicVector() = default;

#pragma once

#include <QImage>

class ImageObject;

// The process's table of live image objects, each with a copy of its current image, shared by the
// image providers of every engine. Guarded by one mutex: the providers read it on Qt Quick's image
// thread while the GUI thread changes it.
class ImageRegistry
{
public:
    ImageRegistry() = delete;

    // Enters the object and returns its id; ids start at 1 and are never reused.
    static quint64 add(ImageObject *object, const QImage &image);
    static void remove(quint64 id);
    static void update(quint64 id, const QImage &image);
    // A copy of the image held for the id; the null image for an id that is not (or no longer) there.
    static QImage image(quint64 id);
};

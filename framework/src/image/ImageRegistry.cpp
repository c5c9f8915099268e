/*
 * Keeps a mutex-guarded hash from id to image, so one thread can replace an object's picture while
 * another fetches it. Images are copied in and out under the lock, which is cheap because QImage
 * shares its pixels.
 */
#include "ImageRegistry.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

struct Entry
{
    ImageObject *object = nullptr;
    QImage image;
};

struct Registry
{
    QMutex mutex;
    QHash<quint64, Entry> entries;
};

Q_GLOBAL_STATIC(Registry, registry)

std::atomic<quint64> nextId { 1 };

} // namespace

quint64 ImageRegistry::add(ImageObject *object, const QImage &image)
{
    // The counter is atomic, so drawing an id needs no lock.
    const quint64 id = nextId++;
    if (Registry *table = registry()) {
        QMutexLocker locker(&table->mutex);
        table->entries.insert(id, Entry { object, image });
    }
    return id;
}

void ImageRegistry::remove(quint64 id)
{
    // Objects that outlive the table at exit have nothing left to leave.
    if (registry.isDestroyed())
        return;
    Registry *table = registry();
    QImage released;
    {
        QMutexLocker locker(&table->mutex);
        auto it = table->entries.find(id);
        if (it == table->entries.end())
            return;
        // Pixels are freed outside the lock.
        released = it->image;
        table->entries.erase(it);
    }
}

void ImageRegistry::update(quint64 id, const QImage &image)
{
    if (registry.isDestroyed())
        return;
    Registry *table = registry();
    QImage previous; // freed after the lock is released
    // Declared after previous and therefore destroyed before it, which is what puts the release of
    // the old pixels outside the lock.
    QMutexLocker locker(&table->mutex);
    auto it = table->entries.find(id);
    if (it == table->entries.end())
        return;
    previous = it->image;
    it->image = image;
}

QImage ImageRegistry::image(quint64 id)
{
    if (registry.isDestroyed())
        return QImage();
    Registry *table = registry();
    QMutexLocker locker(&table->mutex);
    const auto it = table->entries.constFind(id);
    // The result is copied while the lock is still held, so a concurrent update() cannot touch it.
    return it == table->entries.constEnd() ? QImage() : it->image;
}

/*
 * Stores the player as a dynamic property of the application object and reads it back from there.
 * initialize is the strict entry, which ends the process on a second registration, while
 * setAppletsPlayer replaces the stored player freely. appletsPlayer makes a new player when none
 * is alive.
 */
#include "AppletsRuntime.h"

#include "AppletsPlayer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QQmlEngine>

namespace {

const char kPlayerProperty[] = "AppletsPlayer";

// A guarded pointer in the property, so a destroyed player reads as none rather than dangling.
using PlayerPointer = QPointer<AppletsPlayer>;

// Separates two cases that both give a null pointer: never registered (registered is false) and
// registered but since destroyed (registered is true).
PlayerPointer storedPlayer(bool *registered = nullptr)
{
    const QVariant property
        = QCoreApplication::instance() ? QCoreApplication::instance()->property(kPlayerProperty) : QVariant();
    if (registered)
        *registered = property.isValid();
    return property.value<PlayerPointer>();
}

} // namespace

Q_DECLARE_METATYPE(PlayerPointer)

void AppletsRuntime::initialize(AppletsPlayer *player)
{
    bool registered = false;
    storedPlayer(&registered);
    if (registered)
        qFatal("%s AppletsRuntime already initialized", Q_FUNC_INFO);
    setAppletsPlayer(player);
}

void AppletsRuntime::setAppletsPlayer(AppletsPlayer *player)
{
    // Without this the QML collector could delete the player once a script had been handed it.
    QQmlEngine::setObjectOwnership(player, QQmlEngine::CppOwnership);
    qDebug() << Q_FUNC_INFO << "playerProperty=" << player;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->setProperty(
            kPlayerProperty, QVariant::fromValue(PlayerPointer(player)));
}

AppletsPlayer *AppletsRuntime::appletsPlayer()
{
    AppletsPlayer *player = storedPlayer().data();
    qDebug() << Q_FUNC_INFO << "playerProperty=" << player;
    if (player)
        return player;

    qCritical() << Q_FUNC_INFO << "Applet player is NULL, creating default player instance";
    // Removing the dead entry lets a later initialize pass its check instead of stopping in
    // qFatal.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->setProperty(kPlayerProperty, QVariant());
    return new AppletsPlayer();
}

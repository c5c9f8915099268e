<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Aucune erreur</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>L'autorisation de localisation approximative/précise n'est pas activée</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth non disponible</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth est désactivé</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Autorisation de localisation manquante. La recherche est impossible</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> n'est pas un UUID valide.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Impossible de démarrer la surveillance de région</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Impossible d'arrêter la surveillance de région</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Impossible de démarrer la mesure de distance dans la région</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Impossible d'arrêter la mesure de distance dans la région</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Combinaison de paramètres majeur et mineur non prise en charge</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>La création de la session a échoué</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Cette plateforme ne prend actuellement pas en charge la surveillance et la mesure de distance des balises</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>Contrôleur LowEnergy déconnecté</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth non disponible ou désactivé</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>La recherche d'appareils est en cours. Veuillez réessayer une fois qu'elle sera terminée</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>L'adaptateur Bluetooth est éteint, allumez-le avant de lancer la recherche</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Une erreur s'est produite lors de l'écriture ou de la lecture sur l'appareil</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Une erreur inconnue s'est produite</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plateforme non prise en charge</translation>
    </message>
</context>
</TS>

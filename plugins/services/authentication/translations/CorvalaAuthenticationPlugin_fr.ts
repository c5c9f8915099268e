<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Plateforme non prise en charge</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Aucune erreur</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>L'autorisation biométrique n'est pas activée</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Biométrie non disponible</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Biométrie non activée</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Confirmez l'empreinte digitale pour continuer</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Touchez le capteur</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Empreinte digitale non reconnue. Réessayez</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Empreinte digitale reconnue</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Paramètre biométrique non valide</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>La biométrie n'est pas active</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Utilisateur non autorisé dans le domaine</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Échec de l'énumération des unités biométriques</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Authentification</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>Sélectionnez l'unité biométrique, cliquez sur OK et passez le doigt sur le capteur</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Code secret non activé</translation>
    </message>
</context>
</TS>

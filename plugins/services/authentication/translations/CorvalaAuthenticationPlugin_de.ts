<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Plattform nicht unterstützt</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>Biometrische Berechtigung ist nicht aktiviert</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Biometrie nicht verfügbar</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Biometrie nicht aktiviert</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Fingerabdruck bestätigen, um fortzufahren</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Sensor berühren</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Fingerabdruck nicht erkannt. Erneut versuchen</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Fingerabdruck erkannt</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Ungültige biometrische Einstellung</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>Biometrie ist nicht aktiv</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Nicht autorisierter Benutzer in der Domäne</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Auflistung der biometrischen Geräte fehlgeschlagen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Authentifizierung</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>Biometrisches Gerät auswählen, auf OK klicken und Finger über den Sensor ziehen</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Kennwort nicht aktiviert</translation>
    </message>
</context>
</TS>

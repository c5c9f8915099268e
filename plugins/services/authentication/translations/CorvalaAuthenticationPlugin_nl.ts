<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Platform niet ondersteund</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Geen fout</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>Biometrische toestemming is niet ingeschakeld</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Biometrie niet beschikbaar</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Biometrie niet geactiveerd</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Aanmelden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Bevestig vingerafdruk om door te gaan</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Raak de sensor aan</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Vingerafdruk niet herkend. Probeer het opnieuw</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Vingerafdruk herkend</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Ongeldige biometrische instelling</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>Biometrie is niet actief</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Onbevoegde gebruiker in domein</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Opsommen van biometrische eenheden mislukt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Verificatie</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>Selecteer een biometrische eenheid, klik op OK en veeg met uw vinger over de sensor</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Toegangscode niet geactiveerd</translation>
    </message>
</context>
</TS>

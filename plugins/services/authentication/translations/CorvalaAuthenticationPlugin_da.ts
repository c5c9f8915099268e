<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="da">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Platformen understøttes ikke</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Ingen fejl</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>Biometrisk tilladelse er ikke aktiveret</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Biometri er ikke tilgængelig</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Biometri er ikke aktiveret</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Log på</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuller</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Bekræft fingeraftryk for at fortsætte</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Rør ved sensoren</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Fingeraftrykket blev ikke genkendt. Prøv igen</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Fingeraftrykket er genkendt</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Ugyldig biometrisk indstilling</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>Biometri er ikke aktiv</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Uautoriseret bruger i domænet</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Optælling af biometriske enheder mislykkedes</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Godkendelse</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>Vælg biometrisk enhed, klik på OK, og stryg fingeren over sensoren</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Adgangskode er ikke aktiveret</translation>
    </message>
</context>
</TS>

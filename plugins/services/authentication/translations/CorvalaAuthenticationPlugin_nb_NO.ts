<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Plattformen støttes ikke</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Ingen feil</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>Biometrisk tillatelse er ikke aktivert</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Biometri er ikke tilgjengelig</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Biometri er ikke aktivert</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Logg på</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Bekreft fingeravtrykk for å fortsette</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Berør sensoren</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Fingeravtrykket ble ikke gjenkjent. Prøv igjen</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Fingeravtrykket er gjenkjent</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Ugyldig biometrisk innstilling</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>Biometri er ikke aktiv</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Uautorisert bruker i domenet</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Opplisting av biometriske enheter mislyktes</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Autentisering</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>Velg biometrisk enhet, klikk OK og dra fingeren over sensoren</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Passkode er ikke aktivert</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Plattformen stöds inte</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Inget fel</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>Biometrisk behörighet är inte aktiverad</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Biometri är inte tillgänglig</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Biometri är inte aktiverad</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Logga in</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Bekräfta fingeravtryck för att fortsätta</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Rör vid sensorn</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Fingeravtrycket kändes inte igen. Försök igen</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Fingeravtrycket känns igen</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Ogiltig biometrisk inställning</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>Biometri är inte aktiv</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Obehörig användare i domänen</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Uppräkningen av biometriska enheter misslyckades</translation>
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
        <translation>Välj biometrisk enhet, klicka på OK och dra fingret över sensorn</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Lösenkod inte aktiverad</translation>
    </message>
</context>
</TS>

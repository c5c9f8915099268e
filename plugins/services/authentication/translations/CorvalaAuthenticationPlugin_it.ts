<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Piattaforma non supportata</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Nessun errore</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>L'autorizzazione biometrica non è abilitata</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Biometria non disponibile</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Biometria non attivata</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Accedi</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Conferma l'impronta digitale per continuare</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Tocca il sensore</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Impronta digitale non riconosciuta. Riprova</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Impronta digitale riconosciuta</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Impostazione biometrica non valida</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>La biometria non è attiva</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Utente non autorizzato nel dominio</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Enumerazione delle unità biometriche non riuscita</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Autenticazione</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>Seleziona l'unità biometrica, fai clic su OK e passa il dito sul sensore</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Codice non attivato</translation>
    </message>
</context>
</TS>

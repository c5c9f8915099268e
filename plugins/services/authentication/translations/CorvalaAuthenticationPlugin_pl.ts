<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Platforma nieobsługiwana</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Brak błędu</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>Uprawnienie biometryczne nie jest włączone</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Biometria niedostępna</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Biometria nieaktywowana</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Zaloguj się</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Potwierdź odcisk palca, aby kontynuować</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Dotknij czujnika</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Nie rozpoznano odcisku palca. Spróbuj ponownie</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Rozpoznano odcisk palca</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Nieprawidłowe ustawienie biometryczne</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>Biometria nie jest aktywna</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Nieautoryzowany użytkownik w domenie</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Nie udało się wyliczyć urządzeń biometrycznych</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Uwierzytelnianie</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>Wybierz urządzenie biometryczne, kliknij OK i przesuń palcem po czujniku</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Kod dostępu nie jest aktywny</translation>
    </message>
</context>
</TS>

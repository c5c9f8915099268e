<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Brak błędu</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>Uprawnienie do przybliżonej/dokładnej lokalizacji nie jest włączone</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth niedostępny</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth jest wyłączony</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Brak uprawnienia do lokalizacji. Wyszukiwanie nie jest możliwe</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> nie jest prawidłowym UUID.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Nie można uruchomić monitorowania regionu</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Nie można zatrzymać monitorowania regionu</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Nie można uruchomić pomiaru odległości w regionie</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Nie można zatrzymać pomiaru odległości w regionie</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Nieobsługiwana kombinacja parametrów major i minor</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Nie udało się utworzyć sesji</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Ta platforma obecnie nie obsługuje monitorowania i pomiaru odległości beaconów</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>Kontroler LowEnergy rozłączony</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth niedostępny lub wyłączony</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Trwa wyszukiwanie urządzeń. Spróbuj ponownie po jego zakończeniu</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Adapter Bluetooth jest wyłączony. Włącz go przed wyszukiwaniem urządzeń</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Podczas zapisu lub odczytu z urządzenia wystąpił błąd</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Wystąpił nieznany błąd</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Nieobsługiwana platforma</translation>
    </message>
</context>
</TS>

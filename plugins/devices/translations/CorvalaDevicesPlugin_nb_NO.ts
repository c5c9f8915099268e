<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Ingen feil</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>Tillatelse til omtrentlig/nøyaktig posisjon er ikke aktivert</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth er ikke tilgjengelig</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth er slått av</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Posisjonstillatelse mangler. Søk er ikke mulig</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> er ikke en gyldig UUID.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Kan ikke starte regionsovervåking</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Kan ikke stoppe regionsovervåking</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Kan ikke starte avstandsmåling i regionen</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Kan ikke stoppe avstandsmåling i regionen</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Kombinasjonen av major- og minor-parametere støttes ikke</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Oppretting av økt mislyktes</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Denne plattformen støtter for øyeblikket ikke overvåking og avstandsmåling av beacons</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy-kontroller frakoblet</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth er ikke tilgjengelig eller slått av</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Enhetssøk pågår. Prøv igjen når det er ferdig</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Bluetooth-adapteren er slått av. Slå den på før du søker etter enheter</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Det oppstod en feil ved skriving til eller lesing fra enheten</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Det har oppstått en ukjent feil</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plattformen støttes ikke</translation>
    </message>
</context>
</TS>

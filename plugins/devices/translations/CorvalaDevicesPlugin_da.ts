<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="da" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Ingen fejl</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>Tilladelse til omtrentlig/præcis placering er ikke aktiveret</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth er ikke tilgængelig</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth er slået fra</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Placeringstilladelse mangler. Søgning er ikke mulig</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> er ikke et gyldigt UUID.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Kan ikke starte regionsovervågning</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Kan ikke stoppe regionsovervågning</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Kan ikke starte afstandsmåling i regionen</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Kan ikke stoppe afstandsmåling i regionen</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Kombinationen af major- og minor-parametre understøttes ikke</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Oprettelse af session mislykkedes</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Denne platform understøtter i øjeblikket ikke overvågning og afstandsmåling af beacons</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy-controller afbrudt</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth er ikke tilgængelig eller slukket</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Enhedssøgning er i gang. Prøv igen, når den er færdig</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Bluetooth-adapteren er slukket. Tænd den, før du søger efter enheder</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Der opstod en fejl ved skrivning til eller læsning fra enheden</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Der er opstået en ukendt fejl</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Platformen understøttes ikke</translation>
    </message>
</context>
</TS>

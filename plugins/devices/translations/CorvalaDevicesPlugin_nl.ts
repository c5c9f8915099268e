<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Geen fout</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>De toestemming voor globale/nauwkeurige locatie is niet ingeschakeld</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth niet beschikbaar</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth is uitgeschakeld</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Locatietoestemming ontbreekt. Zoeken is niet mogelijk</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> is geen geldige UUID.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Kan regiobewaking niet starten</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Kan regiobewaking niet stoppen</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Kan afstandsbepaling in de regio niet starten</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Kan afstandsbepaling in de regio niet stoppen</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Niet-ondersteunde combinatie van major- en minor-parameters</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Sessie maken mislukt</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Dit platform ondersteunt momenteel geen bewaking en afstandsbepaling van beacons</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy-controller verbroken</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth niet beschikbaar of uitgeschakeld</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Het zoeken naar apparaten is bezig. Probeer het opnieuw wanneer het klaar is</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>De Bluetooth-adapter is uitgeschakeld; schakel hem in voordat u naar apparaten zoekt</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Bij het schrijven naar of lezen van het apparaat is een fout opgetreden</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Er is een onbekende fout opgetreden</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Niet-ondersteund platform</translation>
    </message>
</context>
</TS>

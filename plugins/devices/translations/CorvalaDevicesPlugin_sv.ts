<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Inget fel</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>Behörighet för ungefärlig/exakt plats är inte aktiverad</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth är inte tillgängligt</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth är avstängt</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Platsbehörighet saknas. Sökning är inte möjlig</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> är inte ett giltigt UUID.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Det går inte att starta regionsövervakning</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Det går inte att stoppa regionsövervakning</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Det går inte att starta avståndsmätning i regionen</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Det går inte att stoppa avståndsmätning i regionen</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Kombinationen av major- och minor-parametrar stöds inte</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Det gick inte att skapa sessionen</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Den här plattformen stöder för närvarande inte övervakning och avståndsmätning av beacons</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy-styrenheten är frånkopplad</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth är inte tillgängligt eller avstängt</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Enhetssökning pågår. Försök igen när den är klar</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Bluetooth-adaptern är avstängd. Slå på den innan du söker efter enheter</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Ett fel uppstod vid skrivning till eller läsning från enheten</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Ett okänt fel har uppstått</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plattformen stöds inte</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>Die Berechtigung für den groben/genauen Standort ist nicht aktiviert</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth nicht verfügbar</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth ist ausgeschaltet</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Standortberechtigung fehlt. Die Suche ist nicht möglich</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> ist keine gültige UUID.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Regionsüberwachung kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Regionsüberwachung kann nicht beendet werden</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Regionsentfernungsmessung kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Regionsentfernungsmessung kann nicht beendet werden</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Nicht unterstützte Kombination von Major- und Minor-Parametern</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Sitzung konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Diese Plattform unterstützt derzeit keine Beacon-Überwachung und -Entfernungsmessung</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy-Controller getrennt</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth nicht verfügbar oder ausgeschaltet</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Die Gerätesuche läuft gerade. Bitte versuchen Sie es nach deren Abschluss erneut</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Der Bluetooth-Adapter ist ausgeschaltet. Schalten Sie ihn vor der Gerätesuche ein</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Beim Schreiben auf das Gerät oder Lesen vom Gerät ist ein Fehler aufgetreten</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Ein unbekannter Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Nicht unterstützte Plattform</translation>
    </message>
</context>
</TS>

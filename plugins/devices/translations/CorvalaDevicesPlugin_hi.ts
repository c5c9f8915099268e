<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sl" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Ni napake</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>Coarse/Fine location permission is not enabled</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth ni na voljo</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth je izklopljen</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Missing Location permission. Search is not possible</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> is not a valid UUID.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Cannot start region monitoring</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Cannot stop region monitoring</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Cannot start region ranging</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Cannot stop region ranging</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Unsupported combination of major and minor parameters</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Creating session failed</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>This platform is currently unsupported for beacon monitoring and ranging</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy controller disconnected</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth ni na voljo ali je izklopljen</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Device discovery is currently running. Please try after it completes</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Vmesnik Bluetooth je izklopljen, vklopite ga pred iskanjem naprav</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Pri pisanju v napravo ali branju iz nje je prišlo do napake</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Prišlo je do neznane napake</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Nepodprta platforma</translation>
    </message>
</context>
</TS>

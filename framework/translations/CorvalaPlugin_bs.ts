<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="bs" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Otkaži</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>U redu</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Otvori u </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Odaberite između opcija</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Podijeli putem</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Nepodržan tip podataka</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Nepodržana operacija</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Nepodržana platforma</translation>
    </message>
</context>
</TS>

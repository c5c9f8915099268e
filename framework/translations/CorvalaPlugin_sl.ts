<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sl" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Prekliči</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>V redu</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Odpri v </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Izberite med možnostmi</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Deli prek</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Nepodprta vrsta podatkov</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Nepodprta operacija</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Nepodprta platforma</translation>
    </message>
</context>
</TS>

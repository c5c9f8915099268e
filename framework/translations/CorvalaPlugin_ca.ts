<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>D'acord</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Obre a </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Seleccioneu entre les opcions</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Comparteix via</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Tipus de dades no admès</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Operació no admesa</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plataforma no admesa</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Peruuta</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Avaa sovelluksessa </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Valitse vaihtoehdoista</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Jaa sovelluksella</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Tietotyyppiä ei tueta</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Toimintoa ei tueta</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Alustaa ei tueta</translation>
    </message>
</context>
</TS>

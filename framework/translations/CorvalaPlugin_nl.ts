<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Openen in </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Kiezen uit opties</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Delen via</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Niet-ondersteund gegevenstype</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Niet-ondersteunde bewerking</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Niet-ondersteund platform</translation>
    </message>
</context>
</TS>

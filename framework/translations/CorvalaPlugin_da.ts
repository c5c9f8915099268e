<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="da" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Annuller</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Åbn i </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Vælg blandt mulighederne</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Del via</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Datatypen understøttes ikke</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Handlingen understøttes ikke</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Platformen understøttes ikke</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Otwórz w </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Wybierz spośród opcji</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Udostępnij przez</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Nieobsługiwany typ danych</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Nieobsługiwana operacja</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Nieobsługiwana platforma</translation>
    </message>
</context>
</TS>

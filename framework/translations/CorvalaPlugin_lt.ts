<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="lt" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Atšaukti</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Gerai</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Atidaryti naudojant </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Pasirinkite iš parinkčių</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Bendrinti per</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Nepalaikomas duomenų tipas</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Nepalaikoma operacija</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Nepalaikoma platforma</translation>
    </message>
</context>
</TS>

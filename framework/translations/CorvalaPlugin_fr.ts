<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Ouvrir dans </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Sélectionner parmi les options</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Partager via</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Type de données non pris en charge</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Opération non prise en charge</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plateforme non prise en charge</translation>
    </message>
</context>
</TS>

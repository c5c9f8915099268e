<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Abrir en </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Seleccionar entre las opciones</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Compartir vía</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Tipo de datos no admitido</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Operación no admitida</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plataforma no admitida</translation>
    </message>
</context>
</TS>

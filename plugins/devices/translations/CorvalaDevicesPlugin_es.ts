<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Sin error</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>El permiso de ubicación aproximada/precisa no está habilitado</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth no disponible</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth está desactivado</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Falta el permiso de ubicación. No es posible buscar</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> no es un UUID válido.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>No se puede iniciar la supervisión de la región</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>No se puede detener la supervisión de la región</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>No se puede iniciar la medición de distancia en la región</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>No se puede detener la medición de distancia en la región</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Combinación de parámetros mayor y menor no admitida</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Error al crear la sesión</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Esta plataforma no admite actualmente la supervisión y la medición de distancia de balizas</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>Controlador LowEnergy desconectado</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth no disponible o apagado</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>La búsqueda de dispositivos está en curso. Inténtelo de nuevo cuando termine</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>El adaptador Bluetooth está apagado; enciéndalo antes de buscar dispositivos</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Se ha producido un error al escribir o leer en el dispositivo</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Se ha producido un error desconocido</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plataforma no admitida</translation>
    </message>
</context>
</TS>

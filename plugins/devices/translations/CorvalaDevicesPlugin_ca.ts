<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Cap error</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>El permís d'ubicació aproximada/precisa no està habilitat</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth no disponible</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>El Bluetooth està desactivat</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Falta el permís d'ubicació. No es pot cercar</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> no és un UUID vàlid.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>No es pot iniciar la supervisió de la regió</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>No es pot aturar la supervisió de la regió</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>No es pot iniciar la mesura de distància a la regió</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>No es pot aturar la mesura de distància a la regió</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Combinació de paràmetres major i menor no admesa</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>No s'ha pogut crear la sessió</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Aquesta plataforma no admet actualment la supervisió i la mesura de distància de balises</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>Controlador LowEnergy desconnectat</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth no disponible o apagat</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>La cerca de dispositius està en curs. Torneu-ho a provar quan acabi</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>L'adaptador Bluetooth està apagat; engegueu-lo abans de cercar dispositius</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>S'ha produït un error en escriure o llegir del dispositiu</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>S'ha produït un error desconegut</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plataforma no admesa</translation>
    </message>
</context>
</TS>

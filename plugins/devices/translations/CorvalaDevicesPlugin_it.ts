<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Nessun errore</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>L'autorizzazione alla posizione approssimativa/precisa non è abilitata</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth non disponibile</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Il Bluetooth è disattivato</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Autorizzazione alla posizione mancante. Impossibile effettuare la ricerca</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> non è un UUID valido.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Impossibile avviare il monitoraggio della regione</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Impossibile arrestare il monitoraggio della regione</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Impossibile avviare la misurazione della distanza nella regione</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Impossibile arrestare la misurazione della distanza nella regione</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Combinazione di parametri major e minor non supportata</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Creazione della sessione non riuscita</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Questa piattaforma attualmente non supporta il monitoraggio e la misurazione della distanza dei beacon</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>Controller LowEnergy disconnesso</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth non disponibile o spento</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>La ricerca dei dispositivi è in corso. Riprovare al termine</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>L'adattatore Bluetooth è spento: accenderlo prima di avviare la ricerca</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Si è verificato un errore durante la scrittura o la lettura del dispositivo</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Si è verificato un errore sconosciuto</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Piattaforma non supportata</translation>
    </message>
</context>
</TS>

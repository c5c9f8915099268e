<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Žádná chyba</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>Oprávnění k přibližné/přesné poloze není povoleno</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth není k dispozici</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth je vypnuté</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Chybí oprávnění k poloze. Hledání není možné</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> není platné UUID.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Nelze spustit sledování oblasti</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Nelze zastavit sledování oblasti</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Nelze spustit měření vzdálenosti v oblasti</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Nelze zastavit měření vzdálenosti v oblasti</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Nepodporovaná kombinace parametrů major a minor</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Vytvoření relace se nezdařilo</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Tato platforma v současnosti nepodporuje sledování majáků a měření jejich vzdálenosti</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>Řadič LowEnergy odpojen</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth není k dispozici nebo je vypnuté</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Probíhá hledání zařízení. Zkuste to znovu po jeho dokončení</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Adaptér Bluetooth je vypnutý, před hledáním zařízení jej zapněte</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Při zápisu do zařízení nebo čtení ze zařízení došlo k chybě</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Došlo k neznámé chybě</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Nepodporovaná platforma</translation>
    </message>
</context>
</TS>

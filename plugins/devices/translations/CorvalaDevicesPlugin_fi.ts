<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Ei virhettä</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>Likimääräisen/tarkan sijainnin lupaa ei ole otettu käyttöön</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth ei ole käytettävissä</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth on pois päältä</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Sijaintilupa puuttuu. Haku ei ole mahdollista</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> ei ole kelvollinen UUID.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Alueen valvontaa ei voi käynnistää</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Alueen valvontaa ei voi pysäyttää</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Alueen etäisyysmittausta ei voi käynnistää</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Alueen etäisyysmittausta ei voi pysäyttää</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Major- ja minor-parametrien yhdistelmää ei tueta</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Istunnon luominen epäonnistui</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Tämä alusta ei tällä hetkellä tue majakoiden valvontaa ja etäisyysmittausta</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy-ohjaimen yhteys katkesi</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth ei ole käytettävissä tai se on pois päältä</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Laitehaku on käynnissä. Yritä uudelleen, kun se on valmis</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Bluetooth-sovitin on pois päältä. Kytke se päälle ennen laitehakua</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Laitteeseen kirjoittamisessa tai siitä lukemisessa tapahtui virhe</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Tapahtui tuntematon virhe</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Alustaa ei tueta</translation>
    </message>
</context>
</TS>

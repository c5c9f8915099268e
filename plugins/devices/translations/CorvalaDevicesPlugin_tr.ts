<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Hata yok</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>Yaklaşık/hassas konum izni etkin değil</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth kullanılamıyor</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth kapalı</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Konum izni eksik. Arama yapılamıyor</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> geçerli bir UUID değil.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Bölge izleme başlatılamıyor</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Bölge izleme durdurulamıyor</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Bölge mesafe ölçümü başlatılamıyor</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Bölge mesafe ölçümü durdurulamıyor</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Desteklenmeyen major ve minor parametre birleşimi</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Oturum oluşturulamadı</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Bu platform şu anda işaretçi izleme ve mesafe ölçümünü desteklemiyor</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy denetleyicisinin bağlantısı kesildi</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth kullanılamıyor veya kapalı</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Cihaz keşfi şu anda çalışıyor. Lütfen tamamlandıktan sonra tekrar deneyin</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Bluetooth bağdaştırıcısı kapalı, keşiften önce açın</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Cihaza yazarken veya cihazdan okurken bir hata oluştu</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Bilinmeyen bir hata oluştu</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Desteklenmeyen platform</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>エラーなし</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>おおよその位置情報/正確な位置情報の権限が有効になっていません</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth を使用できません</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth がオフになっています</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>位置情報の権限がありません。検索できません</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> は有効な UUID ではありません。</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>リージョンの監視を開始できません</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>リージョンの監視を停止できません</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>リージョンの距離測定を開始できません</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>リージョンの距離測定を停止できません</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>サポートされていない major と minor のパラメーターの組み合わせです</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>セッションの作成に失敗しました</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>このプラットフォームは現在、ビーコンの監視と距離測定をサポートしていません</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>LowEnergy コントローラーが切断されました</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth を使用できないか、電源がオフになっています</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>デバイスの検出を実行中です。完了してから再度お試しください</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Bluetooth アダプターの電源がオフです。検出を行う前にオンにしてください</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>デバイスへの書き込みまたはデバイスからの読み取りでエラーが発生しました</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>不明なエラーが発生しました</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>サポートされていないプラットフォームです</translation>
    </message>
</context>
</TS>

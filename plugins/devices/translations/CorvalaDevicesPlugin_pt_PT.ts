<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Nenhum erro</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>A permissão de localização aproximada/precisa não está ativada</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth não disponível</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>O Bluetooth está desligado</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Falta a permissão de localização. Não é possível pesquisar</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> não é um UUID válido.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Não é possível iniciar a monitorização da região</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Não é possível parar a monitorização da região</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Não é possível iniciar a medição de distância na região</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Não é possível parar a medição de distância na região</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Combinação de parâmetros principal e secundário não suportada</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Falha ao criar a sessão</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>De momento, esta plataforma não suporta a monitorização e a medição de distância de beacons</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>Controlador LowEnergy desligado</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth indisponível ou desligado</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>A deteção de dispositivos está em curso. Tente novamente quando terminar</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>O adaptador Bluetooth está desligado; ligue-o antes de procurar dispositivos</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>Ocorreu um erro ao escrever ou ler do dispositivo</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Ocorreu um erro desconhecido</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plataforma não suportada</translation>
    </message>
</context>
</TS>

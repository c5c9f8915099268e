<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Plataforma não suportada</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Nenhum erro</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>A permissão biométrica não está ativada</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Biometria não disponível</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Biometria não ativada</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Iniciar sessão</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Confirme a impressão digital para continuar</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Toque no sensor</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Impressão digital não reconhecida. Tente novamente</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Impressão digital reconhecida</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Definição biométrica inválida</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>A biometria não está ativa</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Utilizador não autorizado no domínio</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Falha ao enumerar as unidades biométricas</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Autenticação</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>Selecione a unidade biométrica, clique em OK e passe o dedo no sensor</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Código de acesso não ativado</translation>
    </message>
</context>
</TS>

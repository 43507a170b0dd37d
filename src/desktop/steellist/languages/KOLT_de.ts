<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>KOLT_ModulePlugin</name>
    <message>
        <source>Kolt-Toolbar</source>
        <translation>Kolt-Werkzeugleiste</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Summary File...</source>
        <translation>Summendatei...</translation>
    </message>
    <message>
        <source>its report is held by %1, which is open</source>
        <translation>sein Bericht gehört zur geöffneten Liste %1</translation>
    </message>
    <message>
        <source>Difference File...</source>
        <translation>Differenzdatei...</translation>
    </message>
    <message>
        <source>Batch Processing...</source>
        <translation>Stapelverarbeitung...</translation>
    </message>
</context>
</TS>

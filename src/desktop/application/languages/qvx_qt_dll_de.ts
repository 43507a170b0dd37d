<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>OK</source>
        <comment>Dialog</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>cannot be executed.</source>
        <translation>kann nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>Perhaps a DLL is missing or an other component is corrupted.</source>
        <translation>Vielleicht fehlt eine Bibliothek, oder ein anderer Bestandteil ist beschädigt.</translation>
    </message>
    <message>
        <source>does not exist.</source>
        <translation>existiert nicht.</translation>
    </message>
    <message>
        <source>Please check if the file exists and if the path is correct.</source>
        <translation>Bitte prüfen Sie, ob die Datei existiert und der Pfad stimmt.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>PgrDoc</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Open file for reading failed.</source>
        <translation>Die Datei kann nicht zum Lesen geöffnet werden.</translation>
    </message>
    <message>
        <source>RPQ-Dump</source>
        <translation>RPQ-Dump</translation>
    </message>
    <message>
        <source>RPQ-Dump created:</source>
        <translation>RPQ-Dump erstellt:</translation>
    </message>
    <message>
        <source>Sorry, no RPQ files available.</source>
        <translation>Leider sind keine RPQ-Dateien vorhanden.</translation>
    </message>
</context>
</TS>

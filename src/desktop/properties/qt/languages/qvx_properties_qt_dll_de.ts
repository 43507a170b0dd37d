<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QtInspectorWidget</name>
    <message>
        <source>Property</source>
        <translation>Eigenschaft</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
</context>
<context>
    <name>QtTableView</name>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Bearbeiten...</translation>
    </message>
    <message>
        <source>Insert above selection</source>
        <translation>Über der Auswahl einfügen</translation>
    </message>
    <message>
        <source>Insert below selection</source>
        <translation>Unter der Auswahl einfügen</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Ausgewählte löschen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Activate selected</source>
        <comment>Table View Context Menu</comment>
        <translation>Ausgewählte aktivieren</translation>
    </message>
    <message>
        <source>Deactivate selected</source>
        <comment>Table View Context Menu</comment>
        <translation>Ausgewählte deaktivieren</translation>
    </message>
    <message>
        <source>Invert activation of selected items</source>
        <comment>Table View Context Menu</comment>
        <translation>Aktivierung der Ausgewählten umkehren</translation>
    </message>
    <message>
        <source>Activate all</source>
        <comment>Table View Context Menu</comment>
        <translation>Alle aktivieren</translation>
    </message>
    <message>
        <source>Deactivate all</source>
        <comment>Table View Context Menu</comment>
        <translation>Alle deaktivieren</translation>
    </message>
</context>
</TS>

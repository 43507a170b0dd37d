<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>*VARIES*</source>
        <translation>*VERSCHIEDEN*</translation>
    </message>
    <message>
        <source>Yes</source>
        <comment>property_yes_no</comment>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <comment>property_yes_no</comment>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Reset to default.</source>
        <comment>makeLineEditWithOptionalValue</comment>
        <translation>Auf den Vorgabewert zurücksetzen.</translation>
    </message>
</context>
<context>
    <name>qvx::qt::MultiEditCheckBoxGroup</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
</context>
<context>
    <name>qvx::qt::Toolbar</name>
    <message>
        <source>An exception occurred:
%1</source>
        <translation>Ein Ausnahmefehler ist aufgetreten:
%1</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
</context>
</TS>

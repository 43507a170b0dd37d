<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>qvx::project::SelectPathDialog</name>
    <message>
        <source>Location of the Project Database</source>
        <translation>Ort der Projektdatenbank</translation>
    </message>
    <message>
        <source>Create the project database &quot;%1&quot; in the folder:</source>
        <translation>Die Projektdatenbank &quot;%1&quot; anlegen im Ordner:</translation>
    </message>
</context>
</TS>

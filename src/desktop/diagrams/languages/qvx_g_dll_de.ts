<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CQvxCntrlDlg</name>
    <message>
        <source>Quorvex color palettes</source>
        <translation>Quorvex-Farbpaletten</translation>
    </message>
    <message>
        <source>Screen black</source>
        <translation>Bildschirm schwarz</translation>
    </message>
    <message>
        <source>Screen white</source>
        <translation>Bildschirm weiß</translation>
    </message>
    <message>
        <source>Printer color</source>
        <translation>Drucker farbig</translation>
    </message>
    <message>
        <source>Printer colors to line thickness</source>
        <translation>Druckerfarben als Linienstärken</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Default values</source>
        <translation>Standardwerte</translation>
    </message>
</context>
</TS>

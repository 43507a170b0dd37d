<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QVX_H_LineEdit</name>
    <message>
        <source>*VARIES*</source>
        <translation>*VERSCHIEDEN*</translation>
    </message>
    <message>
        <source>default</source>
        <translation>Vorgabe</translation>
    </message>
    <message>
        <source>value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>the 1st value</source>
        <translation>der 1. Wert</translation>
    </message>
    <message>
        <source>the 2nd value</source>
        <translation>der 2. Wert</translation>
    </message>
    <message>
        <source>the %1th value</source>
        <translation>der %1. Wert</translation>
    </message>
    <message>
        <source>is ok</source>
        <translation>ist in Ordnung</translation>
    </message>
    <message>
        <source>was not changed</source>
        <translation>wurde nicht geändert</translation>
    </message>
    <message>
        <source>the input is empty</source>
        <translation>die Eingabe ist leer</translation>
    </message>
    <message>
        <source> is not an integer!&#10;Please input an integer.</source>
        <translation> ist keine ganze Zahl!&#10;Bitte eine ganze Zahl eingeben.</translation>
    </message>
    <message>
        <source> is not a number!&#10;Please input a number.</source>
        <translation> ist keine Zahl!&#10;Bitte eine Zahl eingeben.</translation>
    </message>
    <message>
        <source> is too small!</source>
        <translation> ist zu klein!</translation>
    </message>
    <message>
        <source> is too big!&#10;</source>
        <translation> ist zu groß!&#10;</translation>
    </message>
    <message>
        <source>and was adapted to the limits&#10;</source>
        <translation>und wurde an die Grenzen angepasst&#10;</translation>
    </message>
    <message>
        <source>Invalid input &apos;%1&apos; :&#10;</source>
        <translation>Ungültige Eingabe &apos;%1&apos; :&#10;</translation>
    </message>
    <message>
        <source>Input &apos;%1&apos; :&#10;</source>
        <translation>Eingabe &apos;%1&apos; :&#10;</translation>
    </message>
    <message>
        <source>Please input </source>
        <translation>Bitte eingeben: </translation>
    </message>
    <message>
        <source>a number from %1 to %2</source>
        <translation>eine Zahl von %1 bis %2</translation>
    </message>
    <message>
        <source>an integer from %1 to %2</source>
        <translation>eine ganze Zahl von %1 bis %2</translation>
    </message>
    <message>
        <source>a number %1 than %2</source>
        <translation>eine Zahl %1 als %2</translation>
    </message>
    <message>
        <source>an integer %1 than %2</source>
        <translation>eine ganze Zahl %1 als %2</translation>
    </message>
    <message>
        <source>greater</source>
        <translation>größer</translation>
    </message>
    <message>
        <source>less</source>
        <translation>kleiner</translation>
    </message>
    <message>
        <source>empty text is invalid!&#10;Please input a not empty text.</source>
        <translation>leerer Text ist ungültig!&#10;Bitte einen nicht leeren Text eingeben.</translation>
    </message>
    <message>
        <source>Formula is invalid</source>
        <translation>Die Formel ist ungültig</translation>
    </message>
    <message>
        <source>Variable is not defined</source>
        <translation>Die Variable ist nicht definiert</translation>
    </message>
    <message>
        <source>too many values</source>
        <translation>zu viele Werte</translation>
    </message>
    <message>
        <source>too few values</source>
        <translation>zu wenige Werte</translation>
    </message>
    <message>
        <source>Unit %1</source>
        <translation>Einheit %1</translation>
    </message>
    <message>
        <source>unit is compatible with</source>
        <translation>Einheit ist kompatibel mit</translation>
    </message>
    <message>
        <source>Edit variables</source>
        <translation>Variablen bearbeiten</translation>
    </message>
    <message>
        <source>possible input failure</source>
        <translation>möglicher Eingabefehler</translation>
    </message>
</context>
<context>
    <name>QVX_H_VariablesWidget</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Functions</source>
        <translation>Funktionen</translation>
    </message>
</context>
<context>
    <name>QVX_H_InputDialog</name>
    <message>
        <source>Error!</source>
        <translation>Fehler!</translation>
    </message>
</context>
<context>
    <name>QVX_H_NewNumberDialog</name>
    <message>
        <source>New number:</source>
        <translation>Neue Nummer:</translation>
    </message>
    <message>
        <source>Already used</source>
        <translation>Bereits vergeben</translation>
    </message>
    <message>
        <source>This number is already used! Please choose another one.</source>
        <translation>Diese Nummer ist bereits vergeben! Bitte wählen Sie eine andere.</translation>
    </message>
</context>
<context>
    <name>QVX_H_ComboDefault</name>
    <message>
        <source>default</source>
        <translation>Vorgabe</translation>
    </message>
</context>
<context>
    <name>QVX_H_ComboStiff</name>
    <message>
        <source>Material default</source>
        <translation>Materialvorgabe</translation>
    </message>
</context>
</TS>

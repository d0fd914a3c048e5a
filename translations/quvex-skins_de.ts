<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutPanel</name>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Skins for QUVEX</source>
        <translation>Skins für QUVEX</translation>
    </message>
    <message>
        <source>Version 2</source>
        <translation>Version 2</translation>
    </message>
    <message>
        <source>By the quvex-skins developers</source>
        <translation>Von den Entwicklern von quvex-skins</translation>
    </message>
    <message>
        <source>QUVEX simulator by its authors</source>
        <translation>QUVEX-Simulator von seinen Autoren</translation>
    </message>
</context>
<context>
    <name>Accessibility</name>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Skin preview</source>
        <translation>Skin-Vorschau</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>About QUVEX Skins</source>
        <translation>Über QUVEX Skins</translation>
    </message>
    <message>
        <source>Close About</source>
        <translation>Über schließen</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Porträt</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
</context>
<context>
    <name>app::ChooserWindow</name>
    <message numerus="yes">
        <source>Adding %n skin archives</source>
        <translation>
            <numerusform>%n Skin-Archiv wird hinzugefügt</numerusform>
            <numerusform>%n Skin-Archive werden hinzugefügt</numerusform>
        </translation>
    </message>
    <message>
        <source>Adding %1</source>
        <translation>%1 wird hinzugefügt</translation>
    </message>
    <message>
        <source>Add skins from ZIP archives</source>
        <translation>Skins aus ZIP-Archiven hinzufügen</translation>
    </message>
    <message>
        <source>Skin archives (*.zip *.ZIP *.Zip)</source>
        <translation>Skin-Archive (*.zip *.ZIP *.Zip)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>no drive holds it</source>
        <translation>es liegt auf keinem Laufwerk</translation>
    </message>
    <message>
        <source>These skin archives were not added:
%1</source>
        <translation>Diese Skin-Archive wurden nicht hinzugefügt:
%1</translation>
    </message>
    <message>
        <source>Drive %1: is not available.
%2</source>
        <translation>Laufwerk %1: ist nicht verfügbar.
%2</translation>
    </message>
    <message>
        <source>The folder cannot be opened.
%1</source>
        <translation>Der Ordner kann nicht geöffnet werden.
%1</translation>
    </message>
    <message>
        <source>Applying %1</source>
        <translation>%1 wird angewendet</translation>
    </message>
    <message>
        <source>The look this skin replaces cannot be kept in %1 (%2), so it could not be brought back with OK later.
Nothing has been changed yet.</source>
        <translation>Das Aussehen, das dieser Skin ersetzt, kann nicht in %1 aufbewahrt werden (%2), daher ließe es sich später nicht mit OK zurückholen.
Noch wurde nichts geändert.</translation>
    </message>
    <message>
        <source>&amp;Apply without keeping the look</source>
        <translation>Ohne Aufbewahren &amp;trotzdem anwenden</translation>
    </message>
    <message>
        <source>The look cannot be kept</source>
        <translation>Das Aussehen kann nicht aufbewahrt werden</translation>
    </message>
    <message>
        <source>The simulator&apos;s bitmap folder is not known, so no skin can be applied.
Put skins.ini beside this program or install it in the simulator&apos;s skins folder.</source>
        <translation>Der Bitmap-Ordner des Simulators ist nicht bekannt, daher kann kein Skin angewendet werden.
Legen Sie skins.ini neben dieses Programm oder installieren Sie es im Skins-Ordner des Simulators.</translation>
    </message>
    <message>
        <source>The skin was not applied; the simulator&apos;s bitmaps are unchanged.
%1 is a name this program keeps its own files under, and what is there now is not one it can use (%2).
Remove %1, then apply the skin again.</source>
        <translation>Der Skin wurde nicht angewendet; die Bitmaps des Simulators sind unverändert.
Unter dem Namen %1 legt dieses Programm eigene Dateien ab, und was dort jetzt liegt, kann es nicht verwenden (%2).
Entfernen Sie %1 und wenden Sie den Skin dann erneut an.</translation>
    </message>
    <message>
        <source>The skin was not applied; the simulator&apos;s bitmaps are unchanged.
%1</source>
        <translation>Der Skin wurde nicht angewendet; die Bitmaps des Simulators sind unverändert.
%1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Unpacking %1</source>
        <translation>%1 wird entpackt</translation>
    </message>
</context>
<context>
    <name>app::JobProgressDialog</name>
    <message numerus="yes">
        <source>%1 of %n files</source>
        <translation>
            <numerusform>%1 von %n Datei</numerusform>
            <numerusform>%1 von %n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>files, bytes</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Wird abgebrochen…</translation>
    </message>
    <message>
        <source>an unknown failure</source>
        <translation>ein unbekannter Fehler</translation>
    </message>
    <message>
        <source>KiB</source>
        <translation>KiB</translation>
    </message>
    <message>
        <source>MiB</source>
        <translation>MiB</translation>
    </message>
    <message>
        <source>GiB</source>
        <translation>GiB</translation>
    </message>
    <message>
        <source>TiB</source>
        <translation>TiB</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Byte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>app::errorText</name>
    <message>
        <source>%1: %2</source>
        <comment>what failed: where</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>what failed (why)</comment>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>controls::DirList</name>
    <message>
        <source>the folder does not exist</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>the drive is not ready</source>
        <translation>das Laufwerk ist nicht bereit</translation>
    </message>
    <message>
        <source>the name is not one Windows can use</source>
        <translation>Windows kann diesen Namen nicht verwenden</translation>
    </message>
</context>
<context>
    <name>controls::DirModel</name>
    <message>
        <source>parent folder</source>
        <translation>übergeordneter Ordner</translation>
    </message>
    <message>
        <source>open folder</source>
        <translation>geöffneter Ordner</translation>
    </message>
    <message>
        <source>subfolder</source>
        <translation>Unterordner</translation>
    </message>
</context>
<context>
    <name>controls::DriveList</name>
    <message>
        <source>there is no such drive</source>
        <translation>dieses Laufwerk gibt es nicht</translation>
    </message>
</context>
<context>
    <name>platform::Error</name>
    <message>
        <source>Path not found</source>
        <translation>Pfad nicht gefunden</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Device unavailable</source>
        <translation>Gerät nicht verfügbar</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>File in use</source>
        <translation>Datei wird verwendet</translation>
    </message>
    <message>
        <source>Bad file name</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Bad archive</source>
        <translation>Beschädigtes Archiv</translation>
    </message>
    <message>
        <source>Already exists</source>
        <translation>Existiert bereits</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Not set up</source>
        <translation>Nicht eingerichtet</translation>
    </message>
    <message>
        <source>Not written by this program</source>
        <translation>Nicht von diesem Programm geschrieben</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>The looks cannot be kept</source>
        <translation>Das Aussehen kann nicht aufbewahrt werden</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
</TS>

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
    <name>CheckText</name>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message numerus="yes">
        <source>%1, %2 and %n more</source>
        <translation>
            <numerusform>%1, %2 und %n weitere</numerusform>
            <numerusform>%1, %2 und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 × %2, %3-bit with a palette</source>
        <translation>%1 × %2, %3 Bit mit Palette</translation>
    </message>
    <message>
        <source>%1 × %2, %3-bit</source>
        <translation>%1 × %2, %3 Bit</translation>
    </message>
    <message>
        <source>%1 differs in size or colours</source>
        <translation>%1 weicht in Größe oder Farben ab</translation>
    </message>
    <message>
        <source>%1 differ in size or colours</source>
        <translation>%1 weichen in Größe oder Farben ab</translation>
    </message>
    <message>
        <source>%1 differs in size</source>
        <translation>%1 weicht in der Größe ab</translation>
    </message>
    <message>
        <source>%1 differ in size</source>
        <translation>%1 weichen in der Größe ab</translation>
    </message>
    <message>
        <source>%1 differs in colours</source>
        <translation>%1 weicht in den Farben ab</translation>
    </message>
    <message>
        <source>%1 differ in colours</source>
        <translation>%1 weichen in den Farben ab</translation>
    </message>
    <message>
        <source>OK is refused: %1 does not decode as a bitmap</source>
        <translation>OK abgelehnt: %1 lässt sich nicht als Bitmap lesen</translation>
    </message>
    <message>
        <source>OK is refused: %1 do not decode as bitmaps</source>
        <translation>OK abgelehnt: %1 lassen sich nicht als Bitmaps lesen</translation>
    </message>
    <message>
        <source>Copies 1 bitmap</source>
        <translation>Kopiert 1 Bitmap</translation>
    </message>
    <message numerus="yes">
        <source>Copies %n bitmaps</source>
        <translation>
            <numerusform>Kopiert %n Bitmap</numerusform>
            <numerusform>Kopiert %n Bitmaps</numerusform>
        </translation>
    </message>
    <message>
        <source>Adds 1 bitmap</source>
        <translation>Fügt 1 Bitmap hinzu</translation>
    </message>
    <message numerus="yes">
        <source>Adds %n bitmaps</source>
        <translation>
            <numerusform>Fügt %n Bitmap hinzu</numerusform>
            <numerusform>Fügt %n Bitmaps hinzu</numerusform>
        </translation>
    </message>
    <message>
        <source>Replaces 1 bitmap</source>
        <translation>Ersetzt 1 Bitmap</translation>
    </message>
    <message numerus="yes">
        <source>Replaces %n bitmaps</source>
        <translation>
            <numerusform>Ersetzt %n Bitmap</numerusform>
            <numerusform>Ersetzt %n Bitmaps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, adds %n</source>
        <translation>
            <numerusform>%1, fügt %n hinzu</numerusform>
            <numerusform>%1, fügt %n hinzu</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1 Keeps 1 bitmap of the current look.</source>
        <translation>%1 Behält 1 Bitmap des jetzigen Aussehens.</translation>
    </message>
    <message numerus="yes">
        <source>%1 Keeps %n bitmaps of the current look.</source>
        <translation>
            <numerusform>%1 Behält %n Bitmap des jetzigen Aussehens.</numerusform>
            <numerusform>%1 Behält %n Bitmaps des jetzigen Aussehens.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: %2, replacing %3</source>
        <translation>%1: %2, ersetzt %3</translation>
    </message>
    <message>
        <source>Added: %1</source>
        <translation>Hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Kept from the current look: %1</source>
        <translation>Vom jetzigen Aussehen behalten: %1</translation>
    </message>
    <message>
        <source>The skin was not applied; nothing has been written.
These bitmaps do not decode as Windows bitmaps, and the simulator would show a hole where each goes:</source>
        <translation>Der Skin wurde nicht angewendet; nichts wurde geschrieben.
Diese Bitmaps lassen sich nicht als Windows-Bitmaps lesen, und der Simulator zeigte an ihrer Stelle ein Loch:</translation>
    </message>
    <message>
        <source>These bitmaps differ from the ones they replace, so the simulator may show cut or misplaced keys:</source>
        <translation>Diese Bitmaps weichen von denen ab, die sie ersetzen; der Simulator kann daher abgeschnittene oder verschobene Tasten zeigen:</translation>
    </message>
    <message>
        <source>%1: %2 in this skin, %3 now</source>
        <translation>%1: %2 in diesem Skin, jetzt %3</translation>
    </message>
    <message>
        <source>Nothing has been changed yet.</source>
        <translation>Noch wurde nichts geändert.</translation>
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
        <translation>&amp;Anwenden, ohne das Aussehen aufzubewahren</translation>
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
    <message>
        <source>Remove none of this program&apos;s hidden files: they may hold the bitmaps that apply replaced.</source>
        <translation>Entfernen Sie keine der versteckten Dateien dieses Programms; sie können die Bitmaps enthalten, die der abgebrochene Vorgang ersetzt hat.</translation>
    </message>
    <message>
        <source>The bitmaps that apply replaced are in %1, under hidden names that only its journal records: remove none of this program&apos;s hidden files.</source>
        <translation>Die Bitmaps, die der abgebrochene Vorgang ersetzt hat, liegen in %1 unter versteckten Namen, die nur sein Journal verzeichnet: Entfernen Sie keine der versteckten Dateien dieses Programms.</translation>
    </message>
    <message>
        <source>The skin was not applied. An earlier apply was stopped half-way and this program cannot finish or undo it, so the simulator&apos;s bitmaps may not all be in place.
%1 is a name this program keeps its own files under, and what is there now is not one it can use (%2).
%3</source>
        <translation>Der Skin wurde nicht angewendet. Ein früheres Anwenden wurde mittendrin abgebrochen, und dieses Programm kann es weder abschließen noch rückgängig machen; die Bitmaps des Simulators sind daher vielleicht nicht alle an ihrem Platz.
Unter dem Namen %1 legt dieses Programm eigene Dateien ab, und was dort jetzt liegt, kann es nicht verwenden (%2).
%3</translation>
    </message>
    <message>
        <source>&amp;Apply anyway</source>
        <translation>&amp;Trotzdem anwenden</translation>
    </message>
    <message>
        <source>Bitmaps differ from the current ones</source>
        <translation>Bitmaps weichen von den jetzigen ab</translation>
    </message>
    <message>
        <source>The skin was not applied. An earlier apply was stopped half-way and this program could not finish or undo it now, so the simulator&apos;s bitmaps may not all be in place.
%1
Remove none of this program&apos;s hidden files: the next start tries again.</source>
        <translation>Der Skin wurde nicht angewendet. Ein früheres Anwenden wurde mittendrin abgebrochen, und dieses Programm konnte es jetzt weder abschließen noch rückgängig machen; die Bitmaps des Simulators sind daher vielleicht nicht alle an ihrem Platz.
%1
Entfernen Sie keine der versteckten Dateien dieses Programms: Der nächste Start versucht es erneut.</translation>
    </message>
    <message>
        <source>The skin was applied. The simulator is running: it shows the new look once it is restarted.</source>
        <translation>Der Skin wurde angewendet. Der Simulator läuft: Er zeigt das neue Aussehen, sobald er neu gestartet wird.</translation>
    </message>
    <message>
        <source>The skin was not applied; the simulator&apos;s bitmaps are unchanged.
%1 is in use by another program: close it, then apply the skin again.</source>
        <translation>Der Skin wurde nicht angewendet; die Bitmaps des Simulators sind unverändert.
%1 wird von einem anderen Programm verwendet: Schließen Sie es, und wenden Sie den Skin dann erneut an.</translation>
    </message>
    <message>
        <source>The skin was not applied, and what it had done could not be undone, so the simulator&apos;s bitmaps may not all be in place.
%1
%2 The next apply or start puts them back.</source>
        <translation>Der Skin wurde nicht angewendet, und was dabei schon geschehen war, konnte nicht rückgängig gemacht werden; die Bitmaps des Simulators sind daher vielleicht nicht alle an ihrem Platz.
%1
%2 Das nächste Anwenden oder der nächste Start stellt sie wieder her.</translation>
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
    <message>
        <source>%1; set aside in %2</source>
        <comment>what failed; where the replaced files lie</comment>
        <translation>%1; abgelegt in %2</translation>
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
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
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
    <message>
        <source>An earlier apply was stopped half-way</source>
        <translation>Ein früheres Anwenden wurde mittendrin abgebrochen</translation>
    </message>
    <message>
        <source>An earlier apply could not be finished</source>
        <translation>Ein früheres Anwenden konnte nicht abgeschlossen werden</translation>
    </message>
    <message>
        <source>The apply could not be undone</source>
        <translation>Das Anwenden konnte nicht rückgängig gemacht werden</translation>
    </message>
</context>
<context>
    <name>platform::Reason</name>
    <message>
        <source>the width is not positive</source>
        <translation>die Breite ist nicht positiv</translation>
    </message>
    <message>
        <source>the height is zero</source>
        <translation>die Höhe ist null</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>das Bild ist zu groß</translation>
    </message>
    <message>
        <source>the plane count is not 1</source>
        <translation>die Anzahl der Ebenen ist nicht 1</translation>
    </message>
    <message>
        <source>unsupported colour depth for an old header</source>
        <translation>nicht unterstützte Farbtiefe für einen alten Header</translation>
    </message>
    <message>
        <source>RLE8 compression needs 8 bits per pixel</source>
        <translation>RLE8-Kompression braucht 8 Bit pro Pixel</translation>
    </message>
    <message>
        <source>RLE4 compression needs 4 bits per pixel</source>
        <translation>RLE4-Kompression braucht 4 Bit pro Pixel</translation>
    </message>
    <message>
        <source>bit fields need 16 or 32 bits per pixel</source>
        <translation>Bitfelder brauchen 16 oder 32 Bit pro Pixel</translation>
    </message>
    <message>
        <source>a compressed picture cannot be top-down</source>
        <translation>ein komprimiertes Bild kann nicht von oben nach unten gespeichert sein</translation>
    </message>
    <message>
        <source>the palette is too large</source>
        <translation>die Palette ist zu groß</translation>
    </message>
    <message>
        <source>the colour table runs past the end of the file</source>
        <translation>die Farbtabelle reicht über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>the pixel data overlaps the headers</source>
        <translation>die Pixeldaten überlappen die Header</translation>
    </message>
    <message>
        <source>the pixel data lies past the end of the file</source>
        <translation>die Pixeldaten liegen hinter dem Dateiende</translation>
    </message>
    <message>
        <source>the pixel data is cut short</source>
        <translation>die Pixeldaten sind abgeschnitten</translation>
    </message>
    <message>
        <source>too short for a bitmap</source>
        <translation>zu kurz für eine Bitmap</translation>
    </message>
    <message>
        <source>not a bitmap (no BM signature)</source>
        <translation>keine Bitmap (keine BM-Signatur)</translation>
    </message>
    <message>
        <source>the bitmap header is cut short</source>
        <translation>der Bitmap-Header ist abgeschnitten</translation>
    </message>
    <message>
        <source>the compressed pixel data is cut short</source>
        <translation>die komprimierten Pixeldaten sind abgeschnitten</translation>
    </message>
    <message>
        <source>a run passes the right edge of the picture</source>
        <translation>ein Lauf reicht über den rechten Bildrand hinaus</translation>
    </message>
    <message>
        <source>a run passes the last row of the picture</source>
        <translation>ein Lauf reicht über die letzte Bildzeile hinaus</translation>
    </message>
    <message>
        <source>a folder, link or device where this program keeps a file</source>
        <translation>ein Ordner, eine Verknüpfung oder ein Gerät, wo dieses Programm eine Datei ablegt</translation>
    </message>
    <message>
        <source>this program may not read it</source>
        <translation>dieses Programm darf sie nicht lesen</translation>
    </message>
    <message>
        <source>it was replaced while it was read</source>
        <translation>sie wurde ersetzt, während sie gelesen wurde</translation>
    </message>
    <message>
        <source>this program did not write it</source>
        <translation>dieses Programm hat sie nicht geschrieben</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>a folder, link or device named like a file of ours</source>
        <translation>ein Ordner, eine Verknüpfung oder ein Gerät mit dem Namen einer unserer Dateien</translation>
    </message>
    <message>
        <source>a file, link or device named like a folder of ours</source>
        <translation>eine Datei, eine Verknüpfung oder ein Gerät mit dem Namen eines unserer Ordner</translation>
    </message>
    <message>
        <source>the apply was cancelled</source>
        <translation>das Anwenden wurde abgebrochen</translation>
    </message>
    <message>
        <source>another skin is being applied to this folder</source>
        <translation>gerade wird ein anderer Skin auf diesen Ordner angewendet</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>not a regular file but a device, pipe or socket</source>
        <translation>keine normale Datei, sondern ein Gerät, eine Pipe oder ein Socket</translation>
    </message>
    <message>
        <source>not a plain file name</source>
        <translation>kein einfacher Dateiname</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>die Datei ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the file was replaced while the skin was applied</source>
        <translation>die Datei wurde ersetzt, während der Skin angewendet wurde</translation>
    </message>
    <message>
        <source>the file got shorter while it was copied</source>
        <translation>die Datei wurde beim Kopieren kürzer</translation>
    </message>
    <message>
        <source>no such drive</source>
        <translation>dieses Laufwerk gibt es nicht</translation>
    </message>
    <message>
        <source>the drive&apos;s folder is missing or unreadable</source>
        <translation>der Ordner des Laufwerks fehlt oder ist nicht lesbar</translation>
    </message>
    <message>
        <source>the file is shorter than when it was opened</source>
        <translation>die Datei ist kürzer als beim Öffnen</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine normale Datei</translation>
    </message>
    <message>
        <source>the file is larger than allowed</source>
        <translation>die Datei ist größer als erlaubt</translation>
    </message>
    <message>
        <source>the name holds a character Windows forbids</source>
        <translation>der Name enthält ein Zeichen, das Windows verbietet</translation>
    </message>
    <message>
        <source>a name is too long for the host</source>
        <translation>ein Name ist für das System zu lang</translation>
    </message>
    <message>
        <source>the current folder is not a full path</source>
        <translation>der aktuelle Ordner ist kein vollständiger Pfad</translation>
    </message>
    <message>
        <source>the path is empty</source>
        <translation>der Pfad ist leer</translation>
    </message>
    <message>
        <source>network paths are not supported</source>
        <translation>Netzwerkpfade werden nicht unterstützt</translation>
    </message>
    <message>
        <source>an entry name is unreadable</source>
        <translation>ein Eintragsname ist nicht lesbar</translation>
    </message>
    <message>
        <source>links are not extracted</source>
        <translation>Verknüpfungen werden nicht entpackt</translation>
    </message>
    <message>
        <source>not a file or a folder</source>
        <translation>weder Datei noch Ordner</translation>
    </message>
    <message>
        <source>the entry is encrypted</source>
        <translation>der Eintrag ist verschlüsselt</translation>
    </message>
    <message>
        <source>larger than any bitmap (64 MB)</source>
        <translation>größer als jede Bitmap (64 MB)</translation>
    </message>
    <message>
        <source>a link is in the way</source>
        <translation>eine Verknüpfung steht im Weg</translation>
    </message>
    <message>
        <source>a file is in the way</source>
        <translation>eine Datei steht im Weg</translation>
    </message>
    <message>
        <source>something is in the way</source>
        <translation>etwas steht im Weg</translation>
    </message>
    <message>
        <source>a folder is in the way</source>
        <translation>ein Ordner steht im Weg</translation>
    </message>
    <message>
        <source>the archive library cannot be loaded</source>
        <translation>die Archivbibliothek kann nicht geladen werden</translation>
    </message>
    <message>
        <source>the archive library lacks a function</source>
        <translation>der Archivbibliothek fehlt eine Funktion</translation>
    </message>
    <message>
        <source>a folder of that name is there already</source>
        <translation>ein Ordner dieses Namens ist schon da</translation>
    </message>
    <message>
        <source>the unpacking was cancelled</source>
        <translation>das Entpacken wurde abgebrochen</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>keine Datei</translation>
    </message>
    <message>
        <source>the name leads out of the folder</source>
        <translation>der Name führt aus dem Ordner hinaus</translation>
    </message>
    <message>
        <source>the name ends in a dot or a space</source>
        <translation>der Name endet mit einem Punkt oder Leerzeichen</translation>
    </message>
    <message>
        <source>the name is a device name</source>
        <translation>der Name ist ein Gerätename</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>der Name ist leer</translation>
    </message>
    <message>
        <source>the name is absolute</source>
        <translation>der Name ist absolut</translation>
    </message>
    <message>
        <source>the name has a drive letter</source>
        <translation>der Name hat einen Laufwerksbuchstaben</translation>
    </message>
    <message>
        <source>the simulator&apos;s bitmap folder is not known</source>
        <translation>der Bitmap-Ordner des Simulators ist nicht bekannt</translation>
    </message>
    <message>
        <source>every variant of the name is taken</source>
        <translation>jede Abwandlung des Namens ist vergeben</translation>
    </message>
    <message>
        <source>it holds no bitmap (*.bmp)</source>
        <translation>es enthält keine Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>adding the skins was cancelled</source>
        <translation>das Hinzufügen der Skins wurde abgebrochen</translation>
    </message>
    <message>
        <source>the picture file is too large</source>
        <translation>die Bilddatei ist zu groß</translation>
    </message>
    <message>
        <source>longer than its own records say</source>
        <translation>länger, als ihre eigenen Einträge angeben</translation>
    </message>
    <message>
        <source>it is a link, not a folder</source>
        <translation>es ist eine Verknüpfung, kein Ordner</translation>
    </message>
    <message>
        <source>it is not a plain file (a link, folder or device), so it is not replaced</source>
        <translation>es ist keine gewöhnliche Datei (eine Verknüpfung, ein Ordner oder ein Gerät) und wird daher nicht ersetzt</translation>
    </message>
    <message>
        <source>the name is one this program keeps for its own files</source>
        <translation>der Name ist den eigenen Dateien dieses Programms vorbehalten</translation>
    </message>
    <message>
        <source>it is read-only, so it is not replaced</source>
        <translation>es ist schreibgeschützt und wird daher nicht ersetzt</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutPanel</name>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>Skins for QUVEX</source>
        <translation>Habillages pour QUVEX</translation>
    </message>
    <message>
        <source>Version 2</source>
        <translation>Version 2</translation>
    </message>
    <message>
        <source>By the quvex-skins developers</source>
        <translation>Par les développeurs de quvex-skins</translation>
    </message>
    <message>
        <source>QUVEX simulator by its authors</source>
        <translation>Simulateur QUVEX par ses auteurs</translation>
    </message>
</context>
<context>
    <name>Accessibility</name>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Skin preview</source>
        <translation>Aperçu de l&apos;habillage</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>About QUVEX Skins</source>
        <translation>À propos de QUVEX Skins</translation>
    </message>
    <message>
        <source>Close About</source>
        <translation>Fermer À propos</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
</context>
<context>
    <name>CheckText</name>
    <message>
        <source>%1 and %2</source>
        <translation>%1 et %2</translation>
    </message>
    <message numerus="yes">
        <source>%1, %2 and %n more</source>
        <translation>
            <numerusform>%1, %2 et %n autre</numerusform>
            <numerusform>%1, %2 et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 × %2, %3-bit with a palette</source>
        <translation>%1 × %2, %3 bits avec palette</translation>
    </message>
    <message>
        <source>%1 × %2, %3-bit</source>
        <translation>%1 × %2, %3 bits</translation>
    </message>
    <message>
        <source>%1 differs in size or colours</source>
        <translation>%1 diffère en taille ou en couleurs</translation>
    </message>
    <message>
        <source>%1 differ in size or colours</source>
        <translation>%1 diffèrent en taille ou en couleurs</translation>
    </message>
    <message>
        <source>%1 differs in size</source>
        <translation>%1 diffère en taille</translation>
    </message>
    <message>
        <source>%1 differ in size</source>
        <translation>%1 diffèrent en taille</translation>
    </message>
    <message>
        <source>%1 differs in colours</source>
        <translation>%1 diffère en couleurs</translation>
    </message>
    <message>
        <source>%1 differ in colours</source>
        <translation>%1 diffèrent en couleurs</translation>
    </message>
    <message>
        <source>OK is refused: %1 does not decode as a bitmap</source>
        <translation>OK refusé : %1 ne se lit pas comme bitmap</translation>
    </message>
    <message>
        <source>OK is refused: %1 do not decode as bitmaps</source>
        <translation>OK refusé : %1 ne se lisent pas comme bitmaps</translation>
    </message>
    <message>
        <source>Copies 1 bitmap</source>
        <translation>Copie 1 bitmap</translation>
    </message>
    <message numerus="yes">
        <source>Copies %n bitmaps</source>
        <translation>
            <numerusform>Copie %n bitmap</numerusform>
            <numerusform>Copie %n bitmaps</numerusform>
        </translation>
    </message>
    <message>
        <source>Adds 1 bitmap</source>
        <translation>Ajoute 1 bitmap</translation>
    </message>
    <message numerus="yes">
        <source>Adds %n bitmaps</source>
        <translation>
            <numerusform>Ajoute %n bitmap</numerusform>
            <numerusform>Ajoute %n bitmaps</numerusform>
        </translation>
    </message>
    <message>
        <source>Replaces 1 bitmap</source>
        <translation>Remplace 1 bitmap</translation>
    </message>
    <message numerus="yes">
        <source>Replaces %n bitmaps</source>
        <translation>
            <numerusform>Remplace %n bitmap</numerusform>
            <numerusform>Remplace %n bitmaps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, adds %n</source>
        <translation>
            <numerusform>%1, en ajoute %n</numerusform>
            <numerusform>%1, en ajoute %n</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1 ; %2</translation>
    </message>
    <message>
        <source>%1 Keeps 1 bitmap of the current look.</source>
        <translation>%1 Garde 1 bitmap de l’apparence actuelle.</translation>
    </message>
    <message numerus="yes">
        <source>%1 Keeps %n bitmaps of the current look.</source>
        <translation>
            <numerusform>%1 Garde %n bitmap de l’apparence actuelle.</numerusform>
            <numerusform>%1 Garde %n bitmaps de l’apparence actuelle.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1: %2, replacing %3</source>
        <translation>%1 : %2, remplace %3</translation>
    </message>
    <message>
        <source>Added: %1</source>
        <translation>Ajoutés : %1</translation>
    </message>
    <message>
        <source>Kept from the current look: %1</source>
        <translation>Gardés de l’apparence actuelle : %1</translation>
    </message>
    <message>
        <source>The skin was not applied; nothing has been written.
These bitmaps do not decode as Windows bitmaps, and the simulator would show a hole where each goes:</source>
        <translation>Le skin n’a pas été appliqué ; rien n’a été écrit.
Ces bitmaps ne se lisent pas comme bitmaps Windows, et le simulateur montrerait un trou à la place de chacune :</translation>
    </message>
    <message>
        <source>These bitmaps differ from the ones they replace, so the simulator may show cut or misplaced keys:</source>
        <translation>Ces bitmaps diffèrent de celles qu’elles remplacent ; le simulateur peut donc montrer des touches coupées ou décalées :</translation>
    </message>
    <message>
        <source>%1: %2 in this skin, %3 now</source>
        <translation>%1 : %2 dans ce skin, %3 actuellement</translation>
    </message>
    <message>
        <source>Nothing has been changed yet.</source>
        <translation>Rien n’a encore été modifié.</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
</context>
<context>
    <name>app::ChooserWindow</name>
    <message numerus="yes">
        <source>Adding %n skin archives</source>
        <translation>
            <numerusform>Ajout de %n archive d&apos;habillages</numerusform>
            <numerusform>Ajout de %n archives d&apos;habillages</numerusform>
        </translation>
    </message>
    <message>
        <source>Adding %1</source>
        <translation>Ajout de %1</translation>
    </message>
    <message>
        <source>Add skins from ZIP archives</source>
        <translation>Ajouter des habillages depuis des archives ZIP</translation>
    </message>
    <message>
        <source>Skin archives (*.zip *.ZIP *.Zip)</source>
        <translation>Archives d&apos;habillages (*.zip *.ZIP *.Zip)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>no drive holds it</source>
        <translation>aucun lecteur ne le contient</translation>
    </message>
    <message>
        <source>These skin archives were not added:
%1</source>
        <translation>Ces archives d&apos;habillages n&apos;ont pas été ajoutées :
%1</translation>
    </message>
    <message>
        <source>Drive %1: is not available.
%2</source>
        <translation>Le lecteur %1: n&apos;est pas disponible.
%2</translation>
    </message>
    <message>
        <source>The folder cannot be opened.
%1</source>
        <translation>Le dossier ne peut pas être ouvert.
%1</translation>
    </message>
    <message>
        <source>Applying %1</source>
        <translation>Application de %1</translation>
    </message>
    <message>
        <source>The look this skin replaces cannot be kept in %1 (%2), so it could not be brought back with OK later.
Nothing has been changed yet.</source>
        <translation>L&apos;apparence que cet habillage remplace ne peut pas être conservée dans %1 (%2) ; elle ne pourrait donc pas être rétablie plus tard avec OK.
Rien n&apos;a encore été modifié.</translation>
    </message>
    <message>
        <source>&amp;Apply without keeping the look</source>
        <translation>&amp;Appliquer sans conserver l&apos;apparence</translation>
    </message>
    <message>
        <source>The look cannot be kept</source>
        <translation>L&apos;apparence ne peut pas être conservée</translation>
    </message>
    <message>
        <source>The simulator&apos;s bitmap folder is not known, so no skin can be applied.
Put skins.ini beside this program or install it in the simulator&apos;s skins folder.</source>
        <translation>Le dossier des bitmaps du simulateur est inconnu ; aucun habillage ne peut donc être appliqué.
Placez skins.ini à côté de ce programme ou installez celui-ci dans le dossier des habillages du simulateur.</translation>
    </message>
    <message>
        <source>The skin was not applied; the simulator&apos;s bitmaps are unchanged.
%1 is a name this program keeps its own files under, and what is there now is not one it can use (%2).
Remove %1, then apply the skin again.</source>
        <translation>L&apos;habillage n&apos;a pas été appliqué ; les bitmaps du simulateur sont inchangés.
%1 est un nom sous lequel ce programme range ses propres fichiers, et ce qui s&apos;y trouve maintenant ne lui est pas utilisable (%2).
Supprimez %1, puis appliquez de nouveau l&apos;habillage.</translation>
    </message>
    <message>
        <source>The skin was not applied; the simulator&apos;s bitmaps are unchanged.
%1</source>
        <translation>L&apos;habillage n&apos;a pas été appliqué ; les bitmaps du simulateur sont inchangés.
%1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Unpacking %1</source>
        <translation>Décompression de %1</translation>
    </message>
    <message>
        <source>Remove none of this program&apos;s hidden files: they may hold the bitmaps that apply replaced.</source>
        <translation>Ne supprimez aucun des fichiers cachés de ce programme : ils peuvent contenir les bitmaps que cette application a remplacés.</translation>
    </message>
    <message>
        <source>The bitmaps that apply replaced are in %1, under hidden names that only its journal records: remove none of this program&apos;s hidden files.</source>
        <translation>Les bitmaps que cette application a remplacés sont dans %1, sous des noms cachés que seul son journal consigne : ne supprimez aucun des fichiers cachés de ce programme.</translation>
    </message>
    <message>
        <source>The skin was not applied. An earlier apply was stopped half-way and this program cannot finish or undo it, so the simulator&apos;s bitmaps may not all be in place.
%1 is a name this program keeps its own files under, and what is there now is not one it can use (%2).
%3</source>
        <translation>L&apos;habillage n&apos;a pas été appliqué. Une application précédente a été interrompue en cours de route et ce programme ne peut ni l&apos;achever ni l&apos;annuler ; les bitmaps du simulateur ne sont donc peut-être pas tous en place.
%1 est un nom sous lequel ce programme range ses propres fichiers, et ce qui s&apos;y trouve maintenant ne lui est pas utilisable (%2).
%3</translation>
    </message>
    <message>
        <source>&amp;Apply anyway</source>
        <translation>&amp;Appliquer quand même</translation>
    </message>
    <message>
        <source>Bitmaps differ from the current ones</source>
        <translation>Des bitmaps diffèrent des actuelles</translation>
    </message>
    <message>
        <source>The skin was not applied. An earlier apply was stopped half-way and this program could not finish or undo it now, so the simulator&apos;s bitmaps may not all be in place.
%1
Remove none of this program&apos;s hidden files: the next start tries again.</source>
        <translation>L&apos;habillage n&apos;a pas été appliqué. Une application précédente a été interrompue en cours de route et ce programme n&apos;a pu ni l&apos;achever ni l&apos;annuler pour l&apos;instant ; les bitmaps du simulateur ne sont donc peut-être pas tous en place.
%1
Ne supprimez aucun des fichiers cachés de ce programme : le prochain démarrage réessaiera.</translation>
    </message>
    <message>
        <source>The skin was applied. The simulator is running: it shows the new look once it is restarted.</source>
        <translation>L&apos;habillage a été appliqué. Le simulateur est en cours d&apos;exécution : il affichera la nouvelle apparence une fois redémarré.</translation>
    </message>
    <message>
        <source>The skin was not applied; the simulator&apos;s bitmaps are unchanged.
%1 is in use by another program: close it, then apply the skin again.</source>
        <translation>L&apos;habillage n&apos;a pas été appliqué ; les bitmaps du simulateur sont inchangés.
%1 est utilisé par un autre programme : fermez-le, puis appliquez de nouveau l&apos;habillage.</translation>
    </message>
    <message>
        <source>The skin was not applied, and what it had done could not be undone, so the simulator&apos;s bitmaps may not all be in place.
%1
%2 The next apply or start puts them back.</source>
        <translation>L&apos;habillage n&apos;a pas été appliqué, et ce qui avait déjà été fait n&apos;a pas pu être annulé ; les bitmaps du simulateur ne sont donc peut-être pas tous en place.
%1
%2 La prochaine application ou le prochain démarrage les remet en place.</translation>
    </message>
</context>
<context>
    <name>app::JobProgressDialog</name>
    <message numerus="yes">
        <source>%1 of %n files</source>
        <translation>
            <numerusform>%1 sur %n fichier</numerusform>
            <numerusform>%1 sur %n fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n fichier</numerusform>
            <numerusform>%n fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>files, bytes</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Annulation…</translation>
    </message>
    <message>
        <source>an unknown failure</source>
        <translation>une erreur inconnue</translation>
    </message>
    <message>
        <source>KiB</source>
        <translation>Kio</translation>
    </message>
    <message>
        <source>MiB</source>
        <translation>Mio</translation>
    </message>
    <message>
        <source>GiB</source>
        <translation>Gio</translation>
    </message>
    <message>
        <source>TiB</source>
        <translation>Tio</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n octet</numerusform>
            <numerusform>%n octets</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>app::errorText</name>
    <message>
        <source>%1: %2</source>
        <comment>what failed: where</comment>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>what failed (why)</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1; set aside in %2</source>
        <comment>what failed; where the replaced files lie</comment>
        <translation>%1 ; mis de côté dans %2</translation>
    </message>
</context>
<context>
    <name>controls::DirList</name>
    <message>
        <source>the folder does not exist</source>
        <translation>le dossier n&apos;existe pas</translation>
    </message>
    <message>
        <source>the drive is not ready</source>
        <translation>le lecteur n&apos;est pas prêt</translation>
    </message>
    <message>
        <source>the name is not one Windows can use</source>
        <translation>Windows ne peut pas utiliser ce nom</translation>
    </message>
</context>
<context>
    <name>controls::DirModel</name>
    <message>
        <source>parent folder</source>
        <translation>dossier parent</translation>
    </message>
    <message>
        <source>open folder</source>
        <translation>dossier ouvert</translation>
    </message>
    <message>
        <source>subfolder</source>
        <translation>sous-dossier</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1 ; %2</translation>
    </message>
</context>
<context>
    <name>controls::DriveList</name>
    <message>
        <source>there is no such drive</source>
        <translation>ce lecteur n&apos;existe pas</translation>
    </message>
</context>
<context>
    <name>platform::Error</name>
    <message>
        <source>Path not found</source>
        <translation>Chemin introuvable</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Device unavailable</source>
        <translation>Périphérique indisponible</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Accès refusé</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disque plein</translation>
    </message>
    <message>
        <source>File in use</source>
        <translation>Fichier en cours d&apos;utilisation</translation>
    </message>
    <message>
        <source>Bad file name</source>
        <translation>Nom de fichier incorrect</translation>
    </message>
    <message>
        <source>Bad archive</source>
        <translation>Archive endommagée</translation>
    </message>
    <message>
        <source>Already exists</source>
        <translation>Existe déjà</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Erreur d&apos;entrée/sortie</translation>
    </message>
    <message>
        <source>Not set up</source>
        <translation>Non configuré</translation>
    </message>
    <message>
        <source>Not written by this program</source>
        <translation>Non écrit par ce programme</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>The looks cannot be kept</source>
        <translation>Les apparences ne peuvent pas être conservées</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>An earlier apply was stopped half-way</source>
        <translation>Une application précédente a été interrompue en cours de route</translation>
    </message>
    <message>
        <source>An earlier apply could not be finished</source>
        <translation>Une application précédente n&apos;a pas pu être achevée</translation>
    </message>
    <message>
        <source>The apply could not be undone</source>
        <translation>L&apos;application n&apos;a pas pu être annulée</translation>
    </message>
</context>
<context>
    <name>platform::Reason</name>
    <message>
        <source>the width is not positive</source>
        <translation>la largeur n&apos;est pas positive</translation>
    </message>
    <message>
        <source>the height is zero</source>
        <translation>la hauteur est nulle</translation>
    </message>
    <message>
        <source>the picture is too large</source>
        <translation>l&apos;image est trop grande</translation>
    </message>
    <message>
        <source>the plane count is not 1</source>
        <translation>le nombre de plans n&apos;est pas 1</translation>
    </message>
    <message>
        <source>unsupported colour depth for an old header</source>
        <translation>profondeur de couleur non prise en charge pour un ancien en-tête</translation>
    </message>
    <message>
        <source>RLE8 compression needs 8 bits per pixel</source>
        <translation>la compression RLE8 demande 8 bits par pixel</translation>
    </message>
    <message>
        <source>RLE4 compression needs 4 bits per pixel</source>
        <translation>la compression RLE4 demande 4 bits par pixel</translation>
    </message>
    <message>
        <source>bit fields need 16 or 32 bits per pixel</source>
        <translation>les champs de bits demandent 16 ou 32 bits par pixel</translation>
    </message>
    <message>
        <source>a compressed picture cannot be top-down</source>
        <translation>une image compressée ne peut pas être stockée de haut en bas</translation>
    </message>
    <message>
        <source>the palette is too large</source>
        <translation>la palette est trop grande</translation>
    </message>
    <message>
        <source>the colour table runs past the end of the file</source>
        <translation>la table des couleurs dépasse la fin du fichier</translation>
    </message>
    <message>
        <source>the pixel data overlaps the headers</source>
        <translation>les données de pixels chevauchent les en-têtes</translation>
    </message>
    <message>
        <source>the pixel data lies past the end of the file</source>
        <translation>les données de pixels sont au-delà de la fin du fichier</translation>
    </message>
    <message>
        <source>the pixel data is cut short</source>
        <translation>les données de pixels sont tronquées</translation>
    </message>
    <message>
        <source>too short for a bitmap</source>
        <translation>trop court pour un bitmap</translation>
    </message>
    <message>
        <source>not a bitmap (no BM signature)</source>
        <translation>pas un bitmap (pas de signature BM)</translation>
    </message>
    <message>
        <source>the bitmap header is cut short</source>
        <translation>l&apos;en-tête du bitmap est tronqué</translation>
    </message>
    <message>
        <source>the compressed pixel data is cut short</source>
        <translation>les données de pixels compressées sont tronquées</translation>
    </message>
    <message>
        <source>a run passes the right edge of the picture</source>
        <translation>une séquence dépasse le bord droit de l&apos;image</translation>
    </message>
    <message>
        <source>a run passes the last row of the picture</source>
        <translation>une séquence dépasse la dernière ligne de l&apos;image</translation>
    </message>
    <message>
        <source>a folder, link or device where this program keeps a file</source>
        <translation>un dossier, un lien ou un périphérique là où ce programme range un fichier</translation>
    </message>
    <message>
        <source>this program may not read it</source>
        <translation>ce programme n&apos;a pas le droit de le lire</translation>
    </message>
    <message>
        <source>it was replaced while it was read</source>
        <translation>il a été remplacé pendant sa lecture</translation>
    </message>
    <message>
        <source>this program did not write it</source>
        <translation>ce programme ne l&apos;a pas écrit</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>ce n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>a folder, link or device named like a file of ours</source>
        <translation>un dossier, un lien ou un périphérique nommé comme l&apos;un de nos fichiers</translation>
    </message>
    <message>
        <source>a file, link or device named like a folder of ours</source>
        <translation>un fichier, un lien ou un périphérique nommé comme l&apos;un de nos dossiers</translation>
    </message>
    <message>
        <source>the apply was cancelled</source>
        <translation>l&apos;application a été annulée</translation>
    </message>
    <message>
        <source>another skin is being applied to this folder</source>
        <translation>un autre habillage est en cours d&apos;application dans ce dossier</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>not a regular file but a device, pipe or socket</source>
        <translation>pas un fichier ordinaire mais un périphérique, un tube ou un socket</translation>
    </message>
    <message>
        <source>not a plain file name</source>
        <translation>pas un simple nom de fichier</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>le fichier est en lecture seule</translation>
    </message>
    <message>
        <source>the file was replaced while the skin was applied</source>
        <translation>le fichier a été remplacé pendant l&apos;application de l&apos;habillage</translation>
    </message>
    <message>
        <source>the file got shorter while it was copied</source>
        <translation>le fichier a raccourci pendant sa copie</translation>
    </message>
    <message>
        <source>no such drive</source>
        <translation>ce lecteur n&apos;existe pas</translation>
    </message>
    <message>
        <source>the drive&apos;s folder is missing or unreadable</source>
        <translation>le dossier du lecteur est absent ou illisible</translation>
    </message>
    <message>
        <source>the file is shorter than when it was opened</source>
        <translation>le fichier est plus court qu&apos;à son ouverture</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>the file is larger than allowed</source>
        <translation>le fichier est plus grand que permis</translation>
    </message>
    <message>
        <source>the name holds a character Windows forbids</source>
        <translation>le nom contient un caractère que Windows interdit</translation>
    </message>
    <message>
        <source>a name is too long for the host</source>
        <translation>un nom est trop long pour le système</translation>
    </message>
    <message>
        <source>the current folder is not a full path</source>
        <translation>le dossier courant n&apos;est pas un chemin complet</translation>
    </message>
    <message>
        <source>the path is empty</source>
        <translation>le chemin est vide</translation>
    </message>
    <message>
        <source>network paths are not supported</source>
        <translation>les chemins réseau ne sont pas pris en charge</translation>
    </message>
    <message>
        <source>an entry name is unreadable</source>
        <translation>un nom d&apos;entrée est illisible</translation>
    </message>
    <message>
        <source>links are not extracted</source>
        <translation>les liens ne sont pas extraits</translation>
    </message>
    <message>
        <source>not a file or a folder</source>
        <translation>ni un fichier ni un dossier</translation>
    </message>
    <message>
        <source>the entry is encrypted</source>
        <translation>l&apos;entrée est chiffrée</translation>
    </message>
    <message>
        <source>larger than any bitmap (64 MB)</source>
        <translation>plus grand que tout bitmap (64 Mo)</translation>
    </message>
    <message>
        <source>a link is in the way</source>
        <translation>un lien occupe déjà la place</translation>
    </message>
    <message>
        <source>a file is in the way</source>
        <translation>un fichier occupe déjà la place</translation>
    </message>
    <message>
        <source>something is in the way</source>
        <translation>quelque chose occupe déjà la place</translation>
    </message>
    <message>
        <source>a folder is in the way</source>
        <translation>un dossier occupe déjà la place</translation>
    </message>
    <message>
        <source>the archive library cannot be loaded</source>
        <translation>la bibliothèque d&apos;archives ne peut pas être chargée</translation>
    </message>
    <message>
        <source>the archive library lacks a function</source>
        <translation>il manque une fonction à la bibliothèque d&apos;archives</translation>
    </message>
    <message>
        <source>a folder of that name is there already</source>
        <translation>un dossier de ce nom existe déjà</translation>
    </message>
    <message>
        <source>the unpacking was cancelled</source>
        <translation>la décompression a été annulée</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>pas un fichier</translation>
    </message>
    <message>
        <source>the name leads out of the folder</source>
        <translation>le nom mène hors du dossier</translation>
    </message>
    <message>
        <source>the name ends in a dot or a space</source>
        <translation>le nom se termine par un point ou une espace</translation>
    </message>
    <message>
        <source>the name is a device name</source>
        <translation>le nom est un nom de périphérique</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>le nom est vide</translation>
    </message>
    <message>
        <source>the name is absolute</source>
        <translation>le nom est absolu</translation>
    </message>
    <message>
        <source>the name has a drive letter</source>
        <translation>le nom contient une lettre de lecteur</translation>
    </message>
    <message>
        <source>the simulator&apos;s bitmap folder is not known</source>
        <translation>le dossier des bitmaps du simulateur est inconnu</translation>
    </message>
    <message>
        <source>every variant of the name is taken</source>
        <translation>toutes les variantes du nom sont prises</translation>
    </message>
    <message>
        <source>it holds no bitmap (*.bmp)</source>
        <translation>il ne contient aucun bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>adding the skins was cancelled</source>
        <translation>l&apos;ajout des habillages a été annulé</translation>
    </message>
    <message>
        <source>the picture file is too large</source>
        <translation>le fichier d&apos;image est trop grand</translation>
    </message>
    <message>
        <source>longer than its own records say</source>
        <translation>plus longue que ce que disent ses propres entrées</translation>
    </message>
    <message>
        <source>it is a link, not a folder</source>
        <translation>c&apos;est un lien, pas un dossier</translation>
    </message>
    <message>
        <source>it is not a plain file (a link, folder or device), so it is not replaced</source>
        <translation>ce n&apos;est pas un fichier ordinaire (un lien, un dossier ou un périphérique), il n&apos;est donc pas remplacé</translation>
    </message>
    <message>
        <source>the name is one this program keeps for its own files</source>
        <translation>le nom est réservé aux fichiers propres de ce programme</translation>
    </message>
    <message>
        <source>it is read-only, so it is not replaced</source>
        <translation>il est en lecture seule, il n&apos;est donc pas remplacé</translation>
    </message>
</context>
</TS>

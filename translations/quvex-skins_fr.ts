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
        <translation>A&amp;ppliquer sans conserver l&apos;apparence</translation>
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
</context>
<context>
    <name>app::JobProgressDialog</name>
    <message numerus="yes">
        <source>%1 of %n files</source>
        <translation>
            <numerusform>%1 fichier sur %n</numerusform>
            <numerusform>%1 fichiers sur %n</numerusform>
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
</context>
</TS>

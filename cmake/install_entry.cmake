# Run by `cmake --install`: skins.ini when missing, then the menu entry in
# $XDG_DATA_HOME (default ~/.local/share): applications/quvex-skins.desktop
# and the icon in the hicolor theme.
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
# EXISTS follows a link: a dangling one would be written through, to
# wherever it points.
if(IS_SYMLINK "${folder}/skins.ini" AND NOT EXISTS "${folder}/skins.ini")
    file(READ_SYMLINK "${folder}/skins.ini" target)
    message(WARNING "Not written: ${folder}/skins.ini is a link to ${target}, which does not "
        "exist; remove the link or make its target, then install again")
elseif(NOT EXISTS "${folder}/skins.ini")
    message(STATUS "Writing: ${folder}/skins.ini")
    file(WRITE "${folder}/skins.ini" "[Directories]\r\nquvex=bmps\r\nskins=skins\r\n")
else()
    message(STATUS "Kept: ${folder}/skins.ini")
endif()

set(data "$ENV{XDG_DATA_HOME}")
if(data STREQUAL "" OR NOT IS_ABSOLUTE "${data}")
    set(data "$ENV{HOME}/.local/share")
endif()
set(data "$ENV{DESTDIR}${data}")

# Exec's argument is quoted, with the characters the desktop file format
# reserves inside quotes escaped; a drive table other than ~/.wine goes along.
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${CMAKE_INSTALL_PREFIX}/quvex-skins")
set(exec "\"${program}\"")
if(NOT "$ENV{WINEPREFIX}" STREQUAL "")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" wineprefix "$ENV{WINEPREFIX}")
    set(exec "env \"WINEPREFIX=${wineprefix}\" ${exec}")
endif()
string(REPLACE "%" "%%" exec "${exec}")
# The desktop file format then escapes every backslash once more.
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\\" "\\\\" path "${CMAKE_INSTALL_PREFIX}")

set(entry "${data}/applications/quvex-skins.desktop")
message(STATUS "Installing: ${entry}")
file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=QUVEX Skins
GenericName=Skin chooser
Comment=Choose the look of the QUVEX calculator simulator
Exec=${exec}
Path=${path}
Icon=quvex-skins
Terminal=false
Categories=Utility;
StartupWMClass=quvex-skins
")
file(INSTALL "${QS_ICON_PNG}" DESTINATION "${data}/icons/hicolor/48x48/apps"
     RENAME quvex-skins.png)

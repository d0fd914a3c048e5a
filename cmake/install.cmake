# `cmake --install <build> --prefix <the simulator's skins folder>` puts the
# chooser where it belongs: the program, skins.zip, the licence and the
# notices in that folder, skins.ini only when there is none (the user's own
# settings stay), and a menu entry for the user who runs it. Nothing in the
# skins is touched, so running it again only updates what it put there.
install(TARGETS quvex-skins RUNTIME DESTINATION .)
install(FILES ${QS_SKIN_PACK} ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt DESTINATION .)
install(CODE "set(QS_ICON_PNG \"${QS_ICON_PNG}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_entry.cmake)

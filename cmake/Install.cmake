# Installation under a prefix (cmake --install BUILD --prefix PREFIX):
#   bin/velmora                       the launcher, which runs the game from the player's folder
#   libexec/velmora/velmora           the game itself (and velmora-script, the scripted runner)
#   share/velmora/data/               properties.xml, images/, sounds/, music/ (never player.dat)
#   share/applications/velmora.desktop, share/icons/hicolor/.../velmora.{png,svg}
include(GNUInstallDirs)

set(VELMORA_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/velmora)
set(VELMORA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/velmora/data)

# Where the launcher finds the program and the data: relative to bin/ when the folders are
# relative to the prefix (so the installed tree may move), as given when they are absolute.
function(velmora_launcher_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(path "${dir}")
  elseif(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
  else()
    file(RELATIVE_PATH path "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${dir}")
  endif()
  if(path MATCHES "'")
    message(FATAL_ERROR "install folder ${dir} must not contain a single quote")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
velmora_launcher_path(VELMORA_LAUNCHER_LIBEXEC "${VELMORA_INSTALL_LIBEXECDIR}")
velmora_launcher_path(VELMORA_LAUNCHER_DATA "${VELMORA_INSTALL_DATADIR}")
configure_file(${CMAKE_SOURCE_DIR}/scripts/velmora-launcher.sh ${CMAKE_BINARY_DIR}/velmora-launcher @ONLY)

install(PROGRAMS ${CMAKE_BINARY_DIR}/velmora-launcher DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME velmora)
install(TARGETS velmora RUNTIME DESTINATION ${VELMORA_INSTALL_LIBEXECDIR})
if(TARGET velmora-script)
  install(TARGETS velmora-script RUNTIME DESTINATION ${VELMORA_INSTALL_LIBEXECDIR})
endif()

install(FILES ${CMAKE_SOURCE_DIR}/data/properties.xml DESTINATION ${VELMORA_INSTALL_DATADIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/images ${CMAKE_SOURCE_DIR}/data/sounds ${CMAKE_SOURCE_DIR}/data/music
        DESTINATION ${VELMORA_INSTALL_DATADIR}
        PATTERN "player.dat*" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/assets/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/images/velmora.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/data/images/velmora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps OPTIONAL)

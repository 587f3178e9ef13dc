# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installation under a prefix (cmake --install BUILD --prefix PREFIX). VELMORA_LAYOUT chooses the
# folders:
#                       prefix (the default)   debian (what debian/rules builds)
#   the launcher        bin/velmora            games/velmora
#   the game            libexec/velmora/       lib/games/velmora/
#   velmora-script      libexec/velmora/       not installed
#   the game's data     share/velmora/data/    share/games/velmora/
# The data is whatever data/ holds but the player's record; the desktop entry, the AppStream
# metadata, the icons and the manual page go where the desktop looks for them. The scripted
# runner is a tool for tests and benchmarks, not for players, so the player's package leaves it
# out; debhelper installs that package's copyright and changelog.
include(GNUInstallDirs)

set(VELMORA_LAYOUT prefix CACHE STRING "Install layout: prefix or debian")
set_property(CACHE VELMORA_LAYOUT PROPERTY STRINGS prefix debian)
if(VELMORA_LAYOUT STREQUAL "debian")
  set(VELMORA_INSTALL_BINDIR games)
  set(VELMORA_INSTALL_LIBEXECDIR lib/games/velmora)
  set(VELMORA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/velmora)
elseif(VELMORA_LAYOUT STREQUAL "prefix")
  set(VELMORA_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(VELMORA_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/velmora)
  set(VELMORA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/velmora/data)
else()
  message(FATAL_ERROR "VELMORA_LAYOUT is prefix or debian, not ${VELMORA_LAYOUT}")
endif()

# Where the launcher finds the program and the data: relative to its own folder when the folders
# are relative to the prefix (so the installed tree may move), as given when they are absolute.
function(velmora_launcher_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(path "${dir}")
  elseif(IS_ABSOLUTE "${VELMORA_INSTALL_BINDIR}")
    set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
  else()
    file(RELATIVE_PATH path "/prefix/${VELMORA_INSTALL_BINDIR}" "/prefix/${dir}")
  endif()
  if(path MATCHES "'")
    message(FATAL_ERROR "install folder ${dir} must not contain a single quote")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
velmora_launcher_path(VELMORA_LAUNCHER_LIBEXEC "${VELMORA_INSTALL_LIBEXECDIR}")
velmora_launcher_path(VELMORA_LAUNCHER_DATA "${VELMORA_INSTALL_DATADIR}")
# Where the programs find the catalogues when no locale/ lies beside them (as in the build tree).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LOCALEDIR}" OR IS_ABSOLUTE "${VELMORA_INSTALL_LIBEXECDIR}")
  set(VELMORA_CATALOGUES_FROM_PROGRAM "${CMAKE_INSTALL_FULL_LOCALEDIR}")
else()
  file(RELATIVE_PATH VELMORA_CATALOGUES_FROM_PROGRAM "/prefix/${VELMORA_INSTALL_LIBEXECDIR}"
       "/prefix/${CMAKE_INSTALL_LOCALEDIR}")
endif()
foreach(program velmora velmora-script)
  if(TARGET ${program})
    target_compile_definitions(${program} PRIVATE VELMORA_CATALOGUES_FROM_PROGRAM="${VELMORA_CATALOGUES_FROM_PROGRAM}")
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/scripts/velmora-launcher.sh ${CMAKE_BINARY_DIR}/velmora-launcher @ONLY)

install(PROGRAMS ${CMAKE_BINARY_DIR}/velmora-launcher DESTINATION ${VELMORA_INSTALL_BINDIR} RENAME velmora)
install(TARGETS velmora RUNTIME DESTINATION ${VELMORA_INSTALL_LIBEXECDIR})
if(TARGET velmora-script AND VELMORA_LAYOUT STREQUAL "prefix")
  install(TARGETS velmora-script RUNTIME DESTINATION ${VELMORA_INSTALL_LIBEXECDIR})
endif()
if(VELMORA_LAYOUT STREQUAL "prefix")
  install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${VELMORA_INSTALL_DATADIR}
        PATTERN "player.dat*" EXCLUDE)

# The desktop's files. The desktop entry and the metadata are named by the game's id.
set(VELMORA_APP_ID org.example.velmora)
set(VELMORA_HOMEPAGE "https://velmora.example.org/" CACHE STRING
    "The game's web page, named in its AppStream metadata; its screenshots/ holds the pictures")
set(VELMORA_RELEASE_DATE 2026-12-18)
# Where the manual page says the data lies: the package's fixed folder, or, since
# cmake --install may choose another prefix, the folder under whatever prefix was chosen.
if(IS_ABSOLUTE "${VELMORA_INSTALL_DATADIR}")
  set(VELMORA_INSTALLED_DATA "${VELMORA_INSTALL_DATADIR}")
elseif(VELMORA_LAYOUT STREQUAL "debian")
  set(VELMORA_INSTALLED_DATA "${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_DATADIR}")
else()
  set(VELMORA_INSTALLED_DATA "PREFIX/${VELMORA_INSTALL_DATADIR}")
  set(VELMORA_DATA_NOTE " (PREFIX is where the game was installed)")
endif()
# The metadata is XML: a name from the settings goes in with its markup characters escaped.
string(REPLACE "&" "&amp;" VELMORA_DEVELOPER_XML "${VELMORA_PROGRAMMER}")
string(REPLACE "<" "&lt;" VELMORA_DEVELOPER_XML "${VELMORA_DEVELOPER_XML}")
string(REPLACE ">" "&gt;" VELMORA_DEVELOPER_XML "${VELMORA_DEVELOPER_XML}")
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)
# The metadata as configured, before po/ adds every language's lines to it.
configure_file(${packaging}/${VELMORA_APP_ID}.metainfo.xml.in ${generated}/untranslated/${VELMORA_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/velmora.6.in ${generated}/velmora.6 @ONLY)

install(FILES ${generated}/${VELMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${VELMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(lang ${VELMORA_LINGUAS})
  install(FILES ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/velmora.mo
          DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${packaging}/icons/${size}x${size}/velmora.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/images/velmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page, compressed as Debian keeps them, without a time stamp inside.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${generated}/velmora.6.gz
                   COMMAND ${GZIP} -9 -n -c ${generated}/velmora.6 > ${generated}/velmora.6.gz
                   DEPENDS ${generated}/velmora.6)
add_custom_target(velmora-manpage ALL DEPENDS ${generated}/velmora.6.gz)
install(FILES ${generated}/velmora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Screenshots of the start screen and of play, made by the scripted runner on a fixed seed and
# date; they go with the documentation, to be put up under the web page's screenshots/.
if(TARGET velmora-script)
  set(shots ${generated}/screenshots)
  file(MAKE_DIRECTORY ${shots})
  file(GLOB_RECURSE shipped_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  list(FILTER shipped_data EXCLUDE REGEX "/player\\.dat")
  add_custom_command(OUTPUT ${shots}/start.png ${shots}/play.png
                     COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${shots}/data
                     COMMAND ${CMAKE_COMMAND} -E rm -f ${shots}/data/player.dat
                     COMMAND velmora-script --no-audio --seed 7 --date ${VELMORA_RELEASE_DATE}
                             ${packaging}/screenshots.script > ${shots}/run.log
                     WORKING_DIRECTORY ${shots}
                     DEPENDS velmora-script ${packaging}/screenshots.script ${shipped_data}
                     COMMENT "Taking the screenshots")
  add_custom_target(velmora-screenshots ALL DEPENDS ${shots}/start.png ${shots}/play.png)
  install(FILES ${shots}/start.png ${shots}/play.png DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora/screenshots)
endif()

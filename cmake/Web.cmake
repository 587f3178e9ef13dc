# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build (Emscripten): the game with the web backend and the stb decoders, the data
# packed beside it, and the page, all in ${CMAKE_BINARY_DIR}/site/. `make web` runs it.
#
# The music is rendered ahead from the module by VELMORA_MUSIC_LOOP_TOOL, a native program of
# the desktop build (libopenmpt has no browser build), into one Ogg Vorbis loop.
set(VELMORA_MUSIC_LOOP_TOOL "" CACHE FILEPATH "The native velmora-music-loop program")
set(VELMORA_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf")
find_program(VELMORA_OGGENC oggenc REQUIRED)
if(NOT EXISTS "${VELMORA_MUSIC_LOOP_TOOL}")
  message(FATAL_ERROR "VELMORA_MUSIC_LOOP_TOOL must name the native velmora-music-loop (make web builds it)")
endif()

set(site ${CMAKE_BINARY_DIR}/site)
set(music_wav ${CMAKE_BINARY_DIR}/music/game-loop.wav)
set(music_ogg ${CMAKE_BINARY_DIR}/music/game-loop.ogg)
add_custom_command(
  OUTPUT ${music_ogg}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/music
  COMMAND ${VELMORA_MUSIC_LOOP_TOOL} ${CMAKE_SOURCE_DIR}/data/music/game.mod ${music_wav}
  COMMAND ${VELMORA_OGGENC} --quiet -q 1 -o ${music_ogg} ${music_wav}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/music/game.mod ${VELMORA_MUSIC_LOOP_TOOL}
  COMMENT "Rendering the music into one loop")
add_custom_target(web_music DEPENDS ${music_ogg})


file(GLOB data_images CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/images/*)
file(GLOB data_sounds CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/sounds/*)
set(web_sources ${CMAKE_SOURCE_DIR}/web/library.js ${CMAKE_SOURCE_DIR}/web/storage.js)
add_executable(velmora_web ${CMAKE_SOURCE_DIR}/web/main.cpp)
add_dependencies(velmora_web web_music)
set_target_properties(velmora_web PROPERTIES OUTPUT_NAME velmora SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site}
                      LINK_DEPENDS "${web_sources};${music_ogg};${data_images};${data_sounds};${CMAKE_SOURCE_DIR}/data/properties.xml")
target_link_libraries(velmora_web PRIVATE vm_app vm_backend_web vm_backend_stb vm_context)
# The 5 MiB stack older Emscripten releases gave by default (Debian 12's; TOTAL_STACK, which later
# ones read as STACK_SIZE): the 64 KiB that later ones give is too small for the game, whose
# stack then ran over the data below it (Debian 13's; the page aborted at its second font).
string(JOIN " " web_link_options
  -sTOTAL_STACK=5242880 -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072
  "-sASYNCIFY_IMPORTS=[\"velmora_web_wait_frame\",\"velmora_web_wait_event\",\"velmora_web_halt\"]"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_velmora_web_event\",\"_velmora_web_render_audio\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\"]"
  --js-library ${CMAKE_SOURCE_DIR}/web/library.js --pre-js ${CMAKE_SOURCE_DIR}/web/storage.js
  --preload-file ${CMAKE_SOURCE_DIR}/data/properties.xml@/data/properties.xml
  --preload-file ${CMAKE_SOURCE_DIR}/data/images@/data/images
  --preload-file ${CMAKE_SOURCE_DIR}/data/sounds@/data/sounds
  --preload-file ${CMAKE_SOURCE_DIR}/data/about.html@/data/about.html
  --preload-file ${CMAKE_SOURCE_DIR}/data/about.css@/data/about.css
  --preload-file ${music_ogg}@/data/music/game.mod
  --preload-file ${VELMORA_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf
  --preload-file ${VELMORA_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf)
set_target_properties(velmora_web PROPERTIES LINK_FLAGS "${web_link_options}")

# The page around the game.
set(page_files index.html page.js page.css)
foreach(file ${page_files})
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${site}/${file} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/data/about.html ${site}/about.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/about.css ${site}/about.css COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/icons/64x64/velmora.png ${site}/icon.png COPYONLY)

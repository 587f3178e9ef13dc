# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (cpack -G DEB in a build configured with VELMORA_LAYOUT=debian and the
# prefix /usr; scripts/package.sh does both). Depends comes from the shared libraries the
# programs link (dpkg-shlibdeps).
set(VELMORA_MAINTAINER "The Velmora team <velmora@example.org>" CACHE STRING "The package's maintainer")

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velmora team")
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "winter arcade game: help the rabbit catch the falling gifts")
set(CPACK_PACKAGE_DESCRIPTION
    "A rabbit stands at the bottom of a snowy field cut into ten lanes; gifts fall
lane by lane, and the rabbit hops toward the mouse pointer to catch them.
Chains of catches earn growing points, a missed gift costs a point, and ten
levels make the gifts fall ever faster. The last level shows a secret codeword.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time rather than linked: a font for the texts, and xdg-open for the web page.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELMORA_HOMEPAGE}")

# What Debian asks of every package's documentation folder.
execute_process(COMMAND date -R -u -d ${VELMORA_RELEASE_DATE} OUTPUT_VARIABLE VELMORA_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)
add_custom_command(OUTPUT ${generated}/changelog.gz
                   COMMAND ${GZIP} -9 -n -c ${generated}/changelog > ${generated}/changelog.gz
                   DEPENDS ${generated}/changelog)
add_custom_target(velmora-changelog ALL DEPENDS ${generated}/changelog.gz)
install(FILES ${packaging}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

# As Debian's own packaging does, the stripped programs also lose the compiler's banner (the
# C runtime's start files bring one in even when our code is built without it).
if(VELMORA_LAYOUT STREQUAL "debian" AND CMAKE_OBJCOPY)
  foreach(program velmora velmora-script)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_LIBEXECDIR}/${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()

include(CPack)

# Installs Ombrix as a desktop application (program, menu entry, icon in the hicolor
# theme, AppStream description) and describes its Debian package for CPack.
# ombrix-convert, its manual page and its completion install themselves from tools/.
include(GNUInstallDirs)

set(OMBRIX_APP_ID org.ombrix.Ombrix)

install(TARGETS ombrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/ombrix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence, where a Debian system keeps each package's copyright.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ombrix RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/data/ombrix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${OMBRIX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The menu icon is the window icon, enlarged at build time by a small Qt helper so that
# the two can never drift apart and the build needs no image tool besides Qt.
set(OMBRIX_WINDOW_ICON ${PROJECT_SOURCE_DIR}/images/windowicon.xpm)
set(OMBRIX_ICON_SIZES 32 64 128)
set(OMBRIX_ICON_DIR ${PROJECT_BINARY_DIR}/icons)

add_executable(ombrix-icon-export tools/ombrix-icon-export.cpp)
target_link_libraries(ombrix-icon-export PRIVATE ombrix_defaults Qt6::Gui)

set(ombrix_icon_arguments)
set(ombrix_icon_files)
foreach(size IN LISTS OMBRIX_ICON_SIZES)
  set(png ${OMBRIX_ICON_DIR}/ombrix-${size}.png)
  list(APPEND ombrix_icon_arguments ${size} ${png})
  list(APPEND ombrix_icon_files ${png})
  install(FILES ${png}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ombrix.png)
endforeach()

list(JOIN OMBRIX_ICON_SIZES ", " ombrix_icon_size_list)
add_custom_command(
  OUTPUT ${ombrix_icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${OMBRIX_ICON_DIR}
  COMMAND ombrix-icon-export ${OMBRIX_WINDOW_ICON} ${ombrix_icon_arguments}
  DEPENDS ombrix-icon-export ${OMBRIX_WINDOW_ICON}
  COMMENT "Icônes de l'application (${ombrix_icon_size_list} px)"
  VERBATIM)
add_custom_target(ombrix_icons ALL DEPENDS ${ombrix_icon_files})

# Debian package: `cpack -G DEB` in the build directory (or the `package` target) writes
# ombrix_<version>_<arch>.deb, installed under /usr.
set(OMBRIX_PACKAGE_MAINTAINER "Ombrix <ombrix@example.org>"
    CACHE STRING "Maintainer field of the Debian package: name <e-mail>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombrix)
set(CPACK_PACKAGE_VENDOR Ombrix)
set(CPACK_PACKAGE_CONTACT "${OMBRIX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "picture <-> frame converter for 122x32 graphic LCDs")
# In English, then in French, the language of the application.
set(CPACK_PACKAGE_DESCRIPTION [=[
Ombrix turns 122 x 32 BMP or PNG pictures into the 488-byte frames a
monochrome graphic LCD shows, and back. It browses .bin files of up to
67 frames as pictures and hexadecimal dumps, and exports a frame as C,
PIC assembler or BASIC source text. The user interface is in French.
ombrix-convert does the same conversions from the command line.

Ombrix convertit des images BMP ou PNG de 122 x 32 points en trames de
488 octets pour afficheur LCD graphique monochrome, et inversement. Il
affiche les fichiers .bin de 67 trames au plus en image et en vidage
hexadécimal, et exporte une trame en source C, assembleur PIC ou BASIC.
ombrix-convert fait les mêmes conversions en ligne de commande.]=])
# Strips the debug information that a Debug build directory would otherwise ship.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# dpkg-shlibdeps (dpkg-dev) finds the libraries the programs link; what it cannot see is
# added by hand: Qt's platform plugins, without which no window opens, the icon theme the
# icons go into, and Qt's French catalogue, which puts Qt's own dialogs in French.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, hicolor-icon-theme, qt6-translations-l10n")

include(CPack)

# The Debian package of the three programs, made by `cpack -G DEB` over the install rules with the
# prefix /usr (./run.sh package). Its version is the project's with a Debian revision after it;
# its dependencies come from the programs themselves (dpkg-shlibdeps).
set(KENDO_DEB_NAME orvante)
set(KENDO_DEB_REVISION 1)
set(KENDO_DEB_VERSION ${PROJECT_VERSION}-${KENDO_DEB_REVISION})
set(KENDO_DEB_MAINTAINER "ORVANTE team <orvante@example.org>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KENDO_DEB_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KENDO_DEB_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${KENDO_DEB_MAINTAINER})
# Debian's games section would put the launchers in /usr/games; they are in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The manual pages need man to be read; a minimal system has none, and apt installs what a
# package recommends.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS man-db)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive 3D kendo animation in OpenGL")
set(CPACK_PACKAGE_DESCRIPTION
    "An armoured, articulated swordsman stands in a dojo that opens onto a garden
with a gate; from the keyboard he turns, walks, runs and performs the strike
shomen uchi, while the camera orbits and zooms around him.

Three programs, each with a menu entry and a manual page that lists its keys:
kendo_scene, the textured dojo and garden; kendo_plain, the untextured build in
a plain room; kendo_poser, a posing stand for one leg and the sword arm.")
include(CPack)

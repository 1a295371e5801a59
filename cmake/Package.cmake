# The Debian package (scripts/package.sh): what `cmake --install` lays out,
# under /usr, with the Qt 6 runtime packages the programs need.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantelor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Vantelor maintainers <maintainers@vantelor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control station for a serial pan/tilt positioner with two cameras")
set(CPACK_PACKAGE_DESCRIPTION
  "A desktop station that drives a pan/tilt positioner carrying two cameras over a serial line.\n"
  "It polls the unit every 100 ms, shows position, limits and faults live, jogs and moves the\n"
  "platform, zooms and focuses the cameras, and reads and writes the unit's presets, tours and\n"
  "configuration. A built-in simulated unit (also as vantelor-sim on a pseudo-terminal) lets it\n"
  "be tried without hardware.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
# The libraries come from dpkg-shlibdeps; the window system's platform plugin
# is loaded at run time, so no library names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)

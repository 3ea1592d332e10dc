# The Debian package, made by cpack from the install rules (scripts/package.sh drives it).
set(CPACK_PACKAGE_NAME sovrek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sovrek")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "satellite set-top box channel database editor")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Sovrek opens, edits and saves the channel database (.UDB) of a satellite\n"
    "set-top box and talks to the box over a serial line: it reads and writes\n"
    "the database, flashes its images and recovers it through the boot loader.\n"
    "sovrek-cli does the same from scripts.")
set(SOVREK_MAINTAINER "Sovrek maintainers <maintainers@users.noreply.c-seed-2452de68.example>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SOVREK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Korean needs a font with Hangul; Qt's own dialogs take their translations from the system.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-nanum | fonts-noto-cjk, qt6-translations-l10n")
# sovrek_<version>_<arch>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

# Where an installation puts the programs, the desktop integration and the documentation.
include(GNUInstallDirs)

install(TARGETS sovrek sovrek-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The helpers are found by the application in ../libexec/sovrek beside its own folder.
install(TARGETS menc stb-sim RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/sovrek)

set(SOVREK_RES ${PROJECT_SOURCE_DIR}/res)
foreach(size 16 32 48 64 128 256)
  install(FILES ${SOVREK_RES}/icons/sovrek-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME sovrek.png)
endforeach()
install(FILES ${SOVREK_RES}/icons/sovrek.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${SOVREK_RES}/sovrek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SOVREK_RES}/sovrek-udb.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME sovrek.xml)
# AppStream finds the metadata by the component id.
configure_file(${SOVREK_RES}/sovrek.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/share/metainfo/org.example.sovrek.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/share/metainfo/org.example.sovrek.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# udev reads rules from /usr/lib/udev/rules.d whatever the prefix of the rest.
set(SOVREK_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Folder for the serial adapters' udev rule, relative to the prefix")
install(FILES ${SOVREK_RES}/70-sovrek-serial.rules DESTINATION ${SOVREK_UDEV_RULES_DIR})

# Debian wants the changelog compressed without a time stamp, and the copyright file beside it.
set(SOVREK_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/share/doc/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/share/doc)
add_custom_command(OUTPUT ${SOVREK_CHANGELOG_GZ}
  COMMAND gzip -9n -c ${SOVREK_RES}/changelog > ${SOVREK_CHANGELOG_GZ}
  DEPENDS ${SOVREK_RES}/changelog VERBATIM)
add_custom_target(sovrek_changelog ALL DEPENDS ${SOVREK_CHANGELOG_GZ})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${SOVREK_RES}/copyright ${SOVREK_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sovrek)

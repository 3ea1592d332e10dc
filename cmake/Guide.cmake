# The user guide the application shows (Help > User Guide): docs/guide.md with its pictures
# (docs/guide/), its Korean edition docs/guide.ko.md with the Korean window's pictures
# (docs/guide-ko/), and the command line's document they link to. The build tree keeps a copy in
# share/sovrek/guide, where an installation puts it too: the application finds it there,
# relative to its own folder.
set(SOVREK_GUIDE_SOURCES ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/docs/guide.ko.md
                         ${PROJECT_SOURCE_DIR}/docs/cli.md)
file(GLOB SOVREK_GUIDE_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide/*.png)
file(GLOB SOVREK_GUIDE_KO_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide-ko/*.png)
set(SOVREK_GUIDE_BUILD_DIR ${PROJECT_BINARY_DIR}/share/sovrek/guide)

set(SOVREK_GUIDE_COPIES)
foreach(source ${SOVREK_GUIDE_SOURCES} ${SOVREK_GUIDE_PICTURES} ${SOVREK_GUIDE_KO_PICTURES})
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/docs ${source})
  set(copy ${SOVREK_GUIDE_BUILD_DIR}/${relative})
  add_custom_command(OUTPUT ${copy}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copy}
                     DEPENDS ${source}
                     COMMENT "Copying the user guide's ${relative}")
  list(APPEND SOVREK_GUIDE_COPIES ${copy})
endforeach()
add_custom_target(sovrek_guide ALL DEPENDS ${SOVREK_GUIDE_COPIES})
# Whatever runs the window (the application, its tests) finds the guide's copy up to date.
add_dependencies(sovrek_ui sovrek_guide)
# The guide's test checks that what it quotes is in the program's sources.
if(TARGET sovrek_ui_GuideTest)
  target_compile_definitions(sovrek_ui_GuideTest PRIVATE SOVREK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()

include(GNUInstallDirs)
install(FILES ${SOVREK_GUIDE_SOURCES} DESTINATION ${CMAKE_INSTALL_DATADIR}/sovrek/guide)
install(FILES ${SOVREK_GUIDE_PICTURES} DESTINATION ${CMAKE_INSTALL_DATADIR}/sovrek/guide/guide)
install(FILES ${SOVREK_GUIDE_KO_PICTURES} DESTINATION ${CMAKE_INSTALL_DATADIR}/sovrek/guide/guide-ko)

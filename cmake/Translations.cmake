# The window's translations: translations/sovrek_<language>.ts, kept in the repository and
# brought up to date with `cmake --build BUILD --target update_translations` (lupdate over the
# window's sources), are compiled to .qm files and built into the application's resources
# (":/i18n"), so the program finds them wherever it runs from. Qt's own translations
# (qtbase_<language>.qm) come from the system's Qt.
find_package(Qt6 REQUIRED COMPONENTS Core LinguistTools)

set(SOVREK_TS_FILES ${CMAKE_SOURCE_DIR}/translations/sovrek_ko.ts)

# The window's sources, and the core's, whose messages are marked with SOVREK_TEXT
# (common/Message.h), which lupdate reads as QT_TRANSLATE_NOOP.
file(GLOB_RECURSE SOVREK_TRANSLATED_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/common/*.cpp ${CMAKE_SOURCE_DIR}/src/common/*.h
  ${CMAKE_SOURCE_DIR}/src/db/*.cpp ${CMAKE_SOURCE_DIR}/src/db/*.h
  ${CMAKE_SOURCE_DIR}/src/link/*.cpp ${CMAKE_SOURCE_DIR}/src/link/*.h
  ${CMAKE_SOURCE_DIR}/src/prep/*.cpp ${CMAKE_SOURCE_DIR}/src/prep/*.h
  ${CMAKE_SOURCE_DIR}/src/uibase/*.cpp ${CMAKE_SOURCE_DIR}/src/uibase/*.h
  ${CMAKE_SOURCE_DIR}/src/document/*.cpp ${CMAKE_SOURCE_DIR}/src/document/*.h
  ${CMAKE_SOURCE_DIR}/src/editor/*.cpp ${CMAKE_SOURCE_DIR}/src/editor/*.h
  ${CMAKE_SOURCE_DIR}/src/boxui/*.cpp ${CMAKE_SOURCE_DIR}/src/boxui/*.h
  ${CMAKE_SOURCE_DIR}/src/app/*.cpp ${CMAKE_SOURCE_DIR}/src/app/*.h)

# update_translations: lupdate without line numbers (smaller diffs) and without obsolete
# entries.
qt6_add_lupdate(sovrek_ui TS_FILES ${SOVREK_TS_FILES} SOURCES ${SOVREK_TRANSLATED_SOURCES}
               OPTIONS -no-obsolete -locations none
                       -tr-function-alias QT_TRANSLATE_NOOP+=SOVREK_TEXT)
qt6_add_lrelease(sovrek_ui TS_FILES ${SOVREK_TS_FILES} QM_FILES_OUTPUT_VARIABLE SOVREK_QM_FILES)
# The .qm files go into a library of their own made here, where they are built; the window's
# code registers them (Q_INIT_RESOURCE(sovrek_translations)).
set(SOVREK_QRC ${CMAKE_CURRENT_BINARY_DIR}/sovrek_translations.qrc)
set(qrc_text "<RCC><qresource prefix=\"/i18n\">\n")
foreach(qm ${SOVREK_QM_FILES})
  get_filename_component(qm_name ${qm} NAME)
  string(APPEND qrc_text "<file alias=\"${qm_name}\">${qm}</file>\n")
endforeach()
string(APPEND qrc_text "</qresource></RCC>\n")
file(CONFIGURE OUTPUT ${SOVREK_QRC} CONTENT "${qrc_text}")
qt6_add_resources(SOVREK_QRC_SOURCES ${SOVREK_QRC})
add_library(sovrek_translations STATIC ${SOVREK_QRC_SOURCES})
target_link_libraries(sovrek_ui PUBLIC sovrek_translations)

# No text of the window without its translation, placeholders and accelerators kept.
add_test(NAME translations_complete
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/translations.sh $<TARGET_FILE:Qt6::lupdate>
                 ${CMAKE_SOURCE_DIR})

# The manual pages (gzipped, as Debian installs them) and sovrek-cli's bash completion, which
# the built sovrek-cli prints, so it lists the commands and options of this very build.
include(GNUInstallDirs)

find_program(SOVREK_GZIP gzip REQUIRED)
set(SOVREK_MAN_PAGES sovrek sovrek-cli menc stb-sim)
set(SOVREK_DOCS_OUT ${PROJECT_BINARY_DIR}/docs)
set(SOVREK_DOCS_FILES)
foreach(page ${SOVREK_MAN_PAGES})
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.1)
  set(gzipped ${SOVREK_DOCS_OUT}/man1/${page}.1.gz)
  # -n leaves the name and time out of the header: the same page gives the same bytes.
  add_custom_command(OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SOVREK_DOCS_OUT}/man1
    COMMAND sh -c "\"$1\" -9n -c \"$2\" > \"$3\"" sh ${SOVREK_GZIP} ${source} ${gzipped}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND SOVREK_DOCS_FILES ${gzipped})
endforeach()

set(SOVREK_BASH_COMPLETION ${SOVREK_DOCS_OUT}/bash-completion/sovrek-cli)
add_custom_command(OUTPUT ${SOVREK_BASH_COMPLETION}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOVREK_DOCS_OUT}/bash-completion
  COMMAND sh -c "\"$1\" completion bash > \"$2\"" sh $<TARGET_FILE:sovrek-cli>
          ${SOVREK_BASH_COMPLETION}
  DEPENDS sovrek-cli
  COMMENT "Writing sovrek-cli's bash completion"
  VERBATIM)
list(APPEND SOVREK_DOCS_FILES ${SOVREK_BASH_COMPLETION})

add_custom_target(sovrek_docs ALL DEPENDS ${SOVREK_DOCS_FILES})

foreach(page ${SOVREK_MAN_PAGES})
  install(FILES ${SOVREK_DOCS_OUT}/man1/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${SOVREK_BASH_COMPLETION}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

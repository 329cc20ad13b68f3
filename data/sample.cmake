# The sample database: navimport run on the cut-down published data of California and
# Nevada, with the light-aircraft file beside it, in ${ZELM_SAMPLE_DB}.
set(SAMPLE_SRC ${CMAKE_CURRENT_SOURCE_DIR})
set(SAMPLE_INPUTS
  ${SAMPLE_SRC}/xplane/apt.dat ${SAMPLE_SRC}/xplane/nav.dat ${SAMPLE_SRC}/xplane/fix.dat
  ${SAMPLE_SRC}/xplane/awy.dat ${SAMPLE_SRC}/xplane/metar.dat ${SAMPLE_SRC}/WXL.txt)
add_custom_command(
  OUTPUT ${ZELM_SAMPLE_DB}/airfile.dat ${ZELM_SAMPLE_DB}/C172.dat ${ZELM_SAMPLE_DB}/C172.wb
  COMMAND navimport --xplane ${SAMPLE_SRC}/xplane --wxl ${SAMPLE_SRC}/WXL.txt
          --box 32,-125,42.1,-114 --out ${ZELM_SAMPLE_DB}
  COMMAND ${CMAKE_COMMAND} -E copy ${SAMPLE_SRC}/C172.dat ${ZELM_SAMPLE_DB}/C172.dat
  COMMAND ${CMAKE_COMMAND} -E copy ${SAMPLE_SRC}/C172.wb ${ZELM_SAMPLE_DB}/C172.wb
  DEPENDS navimport ${SAMPLE_INPUTS} ${SAMPLE_SRC}/C172.dat ${SAMPLE_SRC}/C172.wb
  COMMENT "Importing the sample database into ${ZELM_SAMPLE_DB}"
  VERBATIM)
add_custom_target(sample_db ALL DEPENDS ${ZELM_SAMPLE_DB}/airfile.dat ${ZELM_SAMPLE_DB}/C172.dat)

# Installed beside the programs: `cmake --install` puts the sample database and the
# aircraft file in share/zelm/.
install(DIRECTORY ${ZELM_SAMPLE_DB}/ DESTINATION share/zelm)

# Sessions on the real program: kinemax driven by the scripts in program/
# through run-session.sh (kx_e2e_session in CMakeLists.txt; the PNG
# comparison is built in windows.cmake).
#
# Each session runs at a fixed path, /tmp/kinemax-program-SESSION, which is
# also HOME, so that the file dialog's path line shows the same on every
# machine; KINEMAX_DIR_ORDER=name keeps its lists in name order. The model
# files a session needs are copied there first (BEFORE), and the files it
# leaves are compared with expected ones (EXPECT file=expected, relative to
# program/), after the commands of AFTER have run (e.g. a batch run of a
# saved model, or a second start of the program).
#
# Sessions whose pictures hold texts have reference images in both
# languages: kx_NAME_N.png in the English build, and the same shots compared
# with kx_greek_NAME_N.png in the Greek one (GREEK). The others run in the
# English build only.

# kx_program_session(NAME [GREEK] [STATUS n] [ARGS a...] [BEFORE cmd...]
#                    [AFTER cmd...] [EXPECT file=expected...] SHOTS shot...)
function(kx_program_session name)
  cmake_parse_arguments(S "GREEK" "STATUS" "ARGS;BEFORE;AFTER;EXPECT;SHOTS" ${ARGN})
  if(NOT KINEMAX_LANG EQUAL 0 AND NOT S_GREEK)
    return()
  endif()
  if(NOT DEFINED S_STATUS)
    set(S_STATUS 1)
  endif()
  set(tree /tmp/kinemax-program-${name})
  set(extra --status ${S_STATUS} --fixture-dir ${tree} --env HOME=${tree}
            --env KINEMAX_DIR_ORDER=name)
  foreach(a ${S_ARGS})
    list(APPEND extra --arg ${a})
  endforeach()
  foreach(c ${S_BEFORE})
    list(APPEND extra --before ${c})
  endforeach()
  foreach(c ${S_AFTER})
    list(APPEND extra --after ${c})
  endforeach()
  foreach(e ${S_EXPECT})
    list(APPEND extra --expect-file ${e})
  endforeach()
  if(KINEMAX_LANG EQUAL 1)
    list(APPEND extra --golden-rename kx_=kx_greek_)
  endif()
  kx_e2e_session(program ${name} kinemax ${extra} ${S_SHOTS})
endfunction()

set(copy "cp @DATA@/orbit.kmx @DATA@/strobe.kmx @DATA@/error.kmx .")

kx_program_session(run GREEK ARGS orbit.kmx BEFORE ${copy}
                   SHOTS kx_run_1.png kx_run_2.png kx_run_3.png kx_run_3_still.png=kx_run_3.png
                         kx_run_4.png kx_run_5.png)
kx_program_session(view GREEK ARGS orbit.kmx BEFORE ${copy}
                   SHOTS kx_view_1.png kx_view_2.png kx_view_3.png kx_view_4.png kx_view_5.png
                         kx_view_6.png kx_view_6_still.png=kx_view_6.png kx_view_7.png)
kx_program_session(strobe GREEK ARGS strobe.kmx BEFORE ${copy} SHOTS kx_strobe_1.png)
kx_program_session(error GREEK ARGS error.kmx BEFORE ${copy}
                   SHOTS kx_error_1.png kx_error_2.png kx_error_3.png)
kx_program_session(files GREEK BEFORE ${copy} "mkdir models"
                   AFTER "@PROGRAM@ --headless --script @DATA@/reload.script || test $? = 1"
                         "mv kx_files_6.png kx_files_7.png @WORK@/"
                   EXPECT kinema.srt=files_kinema.srt models/saved.kmx=files_saved.kmx
                   SHOTS kx_files_1.png kx_files_2.png kx_files_3.png kx_files_4.png
                         kx_files_5.png kx_files_6.png kx_files_7.png)

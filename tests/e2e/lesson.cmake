# Sessions of a first lesson with the program, scripts in lesson/: the
# question before a changed model is left, values typed under a blank name,
# a long message, and what the command line says. Each runs at a fixed
# path, /tmp/kinemax-lesson-SESSION, which is also HOME. Sessions marked
# GREEK compare their shots lesson_NAME_N.png with lesson_greek_NAME_N.png
# in the Greek build.

# kx_lesson_session(NAME [GREEK] [options of kx_kinemax_session...])
function(kx_lesson_session name)
  cmake_parse_arguments(S "GREEK" "" "" ${ARGN})
  if(NOT KINEMAX_LANG EQUAL 0 AND NOT S_GREEK)
    return()
  endif()
  kx_home_runner(runner lesson ${name} lesson_)
  kx_kinemax_session(lesson ${name} ${runner} ${S_UNPARSED_ARGUMENTS})
endfunction()

set(orbit "cp @DATA@/orbit.kmx .")

# A changed model: Escape asks; Escape again goes back; QUIT ends (status 1)
# without saving, before the script's last screenshot.
kx_lesson_session(quit GREEK ARGS orbit.kmx BEFORE ${orbit}
                  AFTER "test ! -e late.png" "test ! -e kinema.srt"
                  SHOTS lesson_quit_1.png lesson_quit_2.png lesson_quit_3.png=lesson_quit_1.png
                        lesson_quit_4.png=lesson_quit_2.png)
# The script runs out while the question is open: the program ends all the
# same, with status 1.
kx_lesson_session(openatend GREEK ARGS orbit.kmx BEFORE ${orbit}
                  SHOTS lesson_openatend_1.png=lesson_quit_2.png)
# Nothing changed: Escape ends at once, as it always has.
kx_lesson_session(unchanged ARGS orbit.kmx BEFORE ${orbit} AFTER "test ! -e late.png"
                  SHOTS lesson_unchanged_1.png)
# EXIT, SAVE, a name: saved, the start file written, the program ended.
kx_lesson_session(savefirst GREEK ARGS orbit.kmx BEFORE ${orbit}
                  AFTER "test ! -e late.png" "grep -qx ball orbit.kmx"
                  EXPECT kinema.srt=savefirst_kinema.srt
                  SHOTS lesson_savefirst_1.png=lesson_quit_2.png lesson_savefirst_2.png)
kx_lesson_session(noname GREEK SHOTS lesson_noname_1.png lesson_noname_2.png
                                     lesson_noname_3.png)
kx_lesson_session(strobe GREEK SHOTS lesson_strobe_1.png)

# A batch run's words in the wrong order are named as that, whatever comes
# before --batch.
add_test(NAME lesson_batch_must_come_first
         COMMAND bash -c "err=$($<TARGET_FILE:kinemax> --steps 5 --batch m.kmx 2>&1) && exit 1
           grep -q -- '--batch must be the first word' <<<\"$err\" || { echo \"$err\"; exit 1; }
           ! grep -q 'unknown option' <<<\"$err\" || { echo \"$err\"; exit 1; }")

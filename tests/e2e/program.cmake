# Sessions on the real program: kinemax driven by the scripts in program/
# through run-session.sh (kx_kinemax_session in CMakeLists.txt; the PNG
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
  kx_home_runner(runner program ${name} kx_)
  kx_kinemax_session(program ${name} ${runner} STATUS ${S_STATUS} ARGS ${S_ARGS}
                     BEFORE ${S_BEFORE} AFTER ${S_AFTER} EXPECT ${S_EXPECT} SHOTS ${S_SHOTS})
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
kx_program_session(where GREEK ARGS where.kmx BEFORE "cp @DATA@/where.kmx ."
                   SHOTS kx_where_1.png kx_where_2.png)
kx_program_session(files GREEK BEFORE ${copy} "mkdir models"
                   AFTER "@PROGRAM@ --headless --script @DATA@/reload.script || test $? = 1"
                         "mv kx_files_6.png kx_files_7.png @WORK@/"
                   EXPECT kinema.srt=files_kinema.srt models/saved.kmx=files_saved.kmx
                   SHOTS kx_files_1.png kx_files_2.png kx_files_3.png kx_files_4.png
                         kx_files_5.png kx_files_6.png kx_files_7.png)
# SAVE over a model with a second hard link (the saver the program
# installs): both names hold the saved model and stay one file.
kx_program_session(savelinks ARGS orbit.kmx BEFORE ${copy} "ln orbit.kmx second.kmx"
                   AFTER "test orbit.kmx -ef second.kmx"
                   EXPECT second.kmx=savelinks_second.kmx
                   SHOTS kx_savelinks_1.png)
kx_program_session(build GREEK BEFORE ${copy}
                   AFTER "@PROGRAM@ --headless --script @DATA@/rebuild.script || test $? = 1"
                         "mv kx_build_13.png kx_build_14.png kx_build_15.png @WORK@/"
                         "@PROGRAM@ --batch twobody.kmx --steps 20 --every 10 --particles >batch.csv"
                   EXPECT kinema.srt=build_kinema.srt twobody.kmx=build_twobody.kmx
                          batch.csv=build_batch.csv
                   SHOTS kx_build_1.png kx_build_2.png kx_build_3.png kx_build_4.png
                         kx_build_5.png kx_build_6.png kx_build_7.png kx_build_8.png
                         kx_build_9.png kx_build_10.png kx_build_11.png kx_build_12.png
                         kx_build_13.png kx_build_14.png kx_build_15.png)

# Every example model opens in the program and runs with trails on: one
# session each, e2e_program_example_NAME, from a script made here with the
# example's own screenshot names (kx_example_NAME_1.png, _2.png).
file(GLOB examples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.kmx)
if(KINEMAX_LANG EQUAL 0)
  foreach(example ${examples})
    get_filename_component(name ${example} NAME_WE)
    file(READ ${CMAKE_CURRENT_SOURCE_DIR}/program/example.script text)
    string(REPLACE "kx_example_" "kx_example_${name}_" text "${text}")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/program-examples/${name}.script)
    file(WRITE ${script} "${text}")
    add_test(NAME e2e_program_example_${name}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-session.sh
                     --program $<TARGET_FILE:kinemax> --script ${script}
                     --golden ${CMAKE_CURRENT_SOURCE_DIR}/golden
                     --compare $<TARGET_FILE:pngcompare>
                     --keep ${CMAKE_CURRENT_BINARY_DIR}/program-differ
                     --arg ${example}
                     kx_example_${name}_1.png kx_example_${name}_2.png)
  endforeach()
endif()

# The first sight without a display: the demonstration (English texts).
if(KINEMAX_LANG EQUAL 0)
  add_test(NAME e2e_program_first_sight
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/first-sight.sh $<TARGET_FILE:kinemax>
                   $<TARGET_FILE:pngcompare> ${CMAKE_CURRENT_SOURCE_DIR}/golden)
  # The same with TMPDIR ending in lines of script commands: the same
  # demonstration and pictures.
  add_test(NAME e2e_program_first_sight_odd_tmpdir
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/first-sight.sh $<TARGET_FILE:kinemax>
                   $<TARGET_FILE:pngcompare> ${CMAKE_CURRENT_SOURCE_DIR}/golden odd)
endif()
kx_program_session(engine GREEK ARGS orbit.kmx BEFORE ${copy}
                   SHOTS kx_engine_1.png kx_engine_2.png kx_engine_3.png)

# The window system on the program's own windows (the model without graphs,
# so the palette and the world window): dragging, resizing, the size
# buttons, Tab, click-to-raise, a modal message and held buttons. Moments
# that must look alike share one reference image.
kx_program_session(win_drag ARGS orbit.kmx BEFORE ${copy}
                   SHOTS kx_win_drag_1.png kx_win_drag_2.png kx_win_drag_3.png)
kx_program_session(win_resize ARGS orbit.kmx BEFORE ${copy}
                   SHOTS kx_win_resize_1.png kx_win_resize_2.png kx_win_resize_3.png)
kx_program_session(win_tab ARGS orbit.kmx BEFORE ${copy}
                   SHOTS kx_win_tab_0.png kx_win_tab_1.png kx_win_tab_2.png=kx_win_tab_0.png)
kx_program_session(win_raise ARGS orbit.kmx BEFORE ${copy}
                   SHOTS kx_win_raise_1.png=kx_win_tab_1.png kx_win_raise_2.png=kx_win_tab_0.png)
kx_program_session(win_modal ARGS orbit.kmx BEFORE ${copy}
                   SHOTS kx_win_modal_1.png kx_win_modal_2.png=kx_win_modal_1.png
                         kx_win_modal_3.png=kx_win_modal_1.png kx_win_modal_4.png=kx_win_tab_0.png
                         kx_win_modal_5.png=kx_win_tab_1.png)
kx_program_session(win_sizes ARGS orbit.kmx BEFORE ${copy}
                   SHOTS kx_win_sizes_1.png kx_win_sizes_2.png=kx_win_tab_1.png kx_win_sizes_3.png)
kx_program_session(win_buttons ARGS orbit.kmx BEFORE ${copy}
                   SHOTS kx_win_buttons_1.png kx_win_buttons_2.png)
kx_program_session(race GREEK ARGS race.kmx BEFORE "cp @DATA@/race.kmx ."
                   SHOTS kx_race_1.png kx_race_2.png kx_race_3.png)
kx_program_session(dialogs GREEK SHOTS kx_dialogs_1.png kx_dialogs_2.png kx_dialogs_3.png)
kx_program_session(missing GREEK ARGS missing.kmx SHOTS kx_missing_1.png)

# kinemax --help names every option of the program, the platform's and the
# batch run's.
add_test(NAME program_help_lists_every_option
         COMMAND bash -c "out=$($<TARGET_FILE:kinemax> --help) || exit 1
           for o in --headless --script --record --passes-per-second --scale --help --batch \
                    --steps --every --particles --method --dt MODEL; do
             grep -q -- \"$o\" <<<\"$out\" || { echo \"--help does not name $o\"; exit 1; }
           done")

# What the program cannot take from its command line: it says so and ends
# with a failure status before opening anything.
add_test(NAME program_refuses_what_it_cannot_take
         COMMAND bash -c "k=$<TARGET_FILE:kinemax> s=$(mktemp) || exit 1
           trap 'rm -f $s' EXIT
           err=$($k --headless --script $s --bogus 2>&1) && exit 1
           grep -q 'unknown option --bogus' <<<\"$err\" || { echo \"$err\"; exit 1; }
           err=$($k --headless --script $s one.kmx two.kmx 2>&1) && exit 1
           grep -q 'one model file at a time' <<<\"$err\" || { echo \"$err\"; exit 1; }
           d=$(mktemp -d) || exit 1
           trap 'rm -f $s; rm -rf $d' EXIT
           err=$(TMPDIR=$d $k --record $d/r.script --bogus 2>&1) && exit 1
           test \"$err\" = 'kinemax: unknown option --bogus (kinemax --help lists them)' ||
             { echo \"$err\"; exit 1; }
           test -z \"$(ls -A $d)\" || { echo left: $(ls -A $d); exit 1; }
           err=$($k --headless --script $s --threads 2 --batch m.kmx --steps 5 2>&1) && exit 1
           grep -q -- '--batch must be the first word' <<<\"$err\" || { echo \"$err\"; exit 1; }
           exit 0")

# The stop condition typed in the engine dialog, a run that stops on the
# ground with its message, RUN going on from there, RESET stopping again;
# and the two symplectic methods chosen in the dialog on the orbit example.
kx_program_session(stop GREEK ARGS stop.kmx BEFORE "cp @DATA@/stop.kmx ."
                   SHOTS kx_stop_1.png kx_stop_2.png kx_stop_3.png kx_stop_4.png
                         kx_stop_5.png)
kx_program_session(methods GREEK ARGS ${CMAKE_SOURCE_DIR}/examples/orbit.kmx
                   SHOTS kx_methods_1.png kx_methods_2.png kx_methods_3.png kx_methods_4.png)

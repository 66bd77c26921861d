# Sessions of a first lesson on the real program, with the scripts and
# models in lesson/: a monitor's grid switched on and off over two curves,
# the world view and its read-outs going on under another window, and
# drawings that stay inside their views (a turned stage, a trail switched
# off). Each runs in a temporary directory of its own with a copy of its
# model. The pictures hold the interface texts: the Greek build compares
# the same shots with lesson_greek_NAME_N.png.

# kx_lesson_session(NAME MODEL shot...)
function(kx_lesson_session name model)
  set(runner)
  if(KINEMAX_LANG EQUAL 1)
    set(runner --golden-rename lesson_=lesson_greek_)
  endif()
  kx_kinemax_session(lesson ${name} ${runner} ARGS ${model} BEFORE "cp @DATA@/${model} ."
                     SHOTS ${ARGN})
endfunction()

kx_lesson_session(grid methods.kmx lesson_grid_1.png lesson_grid_2.png
                  lesson_grid_3.png=lesson_grid_1.png)
kx_lesson_session(covered orbit.kmx lesson_covered_1.png lesson_covered_2.png
                  lesson_covered_3.png)
kx_lesson_session(slips orbit.kmx lesson_slips_1.png lesson_slips_2.png lesson_slips_3.png)

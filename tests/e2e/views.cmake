# Sessions of a first lesson on the real program, with the scripts and
# models in views/: a monitor's grid switched on and off over two curves,
# the world view and its read-outs going on under another window, and
# drawings that stay inside their views (a turned stage, a trail switched
# off, a monitor resized over another, a resize outline over a running
# view). Each runs in a temporary directory of its own with a copy of its
# model. The pictures hold the interface texts: the Greek build compares
# the same shots with views_greek_NAME_N.png.

# kx_views_session(NAME MODEL shot...)
function(kx_views_session name model)
  set(runner)
  if(KINEMAX_LANG EQUAL 1)
    set(runner --golden-rename views_=views_greek_)
  endif()
  kx_kinemax_session(views ${name} ${runner} ARGS ${model} BEFORE "cp @DATA@/${model} ."
                     SHOTS ${ARGN})
endfunction()

kx_views_session(grid methods.kmx views_grid_1.png views_grid_2.png
                  views_grid_3.png=views_grid_1.png)
kx_views_session(covered orbit.kmx views_covered_1.png views_covered_2.png
                  views_covered_3.png)
kx_views_session(slips orbit.kmx views_slips_1.png views_slips_2.png views_slips_3.png)
kx_views_session(resized orbit.kmx views_resized_1.png views_resized_2.png
                  views_resized_3.png=views_resized_2.png)
kx_views_session(outline orbit.kmx views_outline_1.png)

# Sessions of everyday use on the real program, with the scripts in usage/:
# a layout kept through minimised and maximised windows, and the world
# view's picture over a run (arrows switched off, a minimised window, a
# model loaded over a run). Each runs at a fixed path, /tmp/kinemax-usage-
# SESSION, which is also HOME, so that the file dialog's path line is the
# same on every machine. The pictures hold English texts: English build only.

if(KINEMAX_LANG EQUAL 0)
  function(kx_usage_session name)
    set(tree /tmp/kinemax-usage-${name})
    kx_kinemax_session(usage ${name} --fixture-dir ${tree} --env HOME=${tree}
                       --env KINEMAX_DIR_ORDER=name ${ARGN})
  endfunction()

  kx_usage_session(layout ARGS orbit.kmx BEFORE "cp @DATA@/orbit.kmx ."
                   EXPECT layout.kmx=layout_saved.kmx
                   SHOTS kx_usage_layout_1.png kx_usage_layout_2.png)
  kx_usage_session(world ARGS arrows.kmx BEFORE "cp @DATA@/arrows.kmx ."
                   SHOTS kx_usage_world_1.png kx_usage_world_2.png kx_usage_world_3.png
                         kx_usage_world_4.png)
endif()

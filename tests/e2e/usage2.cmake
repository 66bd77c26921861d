# More sessions of everyday use on the real program, with the scripts in
# usage2/: the strobe switched on while the model runs. Each runs at a
# fixed path, /tmp/kinemax-usage2-SESSION, which is also HOME. The pictures
# hold English texts: English build only.

if(KINEMAX_LANG EQUAL 0)
  function(kx_usage2_session name)
    set(tree /tmp/kinemax-usage2-${name})
    kx_kinemax_session(usage2 ${name} --fixture-dir ${tree} --env HOME=${tree}
                       --env KINEMAX_DIR_ORDER=name ${ARGN})
  endfunction()

  kx_usage2_session(strobe ARGS orbit.kmx BEFORE "cp @DATA@/orbit.kmx ."
                    SHOTS kx_usage2_strobe_1.png)
endif()

# More sessions of everyday use on the real program, with the scripts in
# usage2/: the strobe switched on while the model runs. Each runs at a
# fixed path, /tmp/kinemax-usage2-SESSION, which is also HOME. The pictures
# hold English texts: English build only.

if(KINEMAX_LANG EQUAL 0)
  kx_kinemax_session(usage2 strobe --fixture-dir /tmp/kinemax-usage2-strobe
                     --env HOME=/tmp/kinemax-usage2-strobe ARGS orbit.kmx
                     BEFORE "cp @DATA@/orbit.kmx ." SHOTS kx_usage2_strobe_1.png)
endif()

# Sessions of the program meeting odd files in its directory, with the
# scripts in usage3/: a FIFO where the start file kinema.srt belongs. Each
# runs at a fixed path, /tmp/kinemax-usage3-SESSION, which is also HOME, so
# that the file dialog's path line is the same on every machine. The
# pictures hold English texts: English build only.

if(KINEMAX_LANG EQUAL 0)
  function(kx_usage3_session name)
    set(tree /tmp/kinemax-usage3-${name})
    kx_kinemax_session(usage3 ${name} --fixture-dir ${tree} --env HOME=${tree}
                       --env KINEMAX_DIR_ORDER=name ${ARGN})
  endfunction()

  # A FIFO named kinema.srt: the dialogs start on the pattern, LOAD and SAVE
  # work, and EXIT ends the program (it used to wait for ever for a reader)
  # and leaves the FIFO as it was.
  kx_usage3_session(exitfifo BEFORE "cp @DATA@/orbit.kmx ." "mkfifo kinema.srt"
                    AFTER "test -p kinema.srt"
                    EXPECT saved.kmx=exitfifo_saved.kmx
                    SHOTS kx_usage3_exitfifo_1.png kx_usage3_exitfifo_2.png)
endif()

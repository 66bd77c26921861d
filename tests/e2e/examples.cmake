# Every example model opens in the real program: kinemax EXAMPLE.kmx, the
# first picture as the file lays out the windows, then a run with trails,
# driven by the scripts in examples/ through run-session.sh
# (kx_e2e_session_script in CMakeLists.txt). The model is copied into the
# session's directory and named on the command line, as a user in a shell
# would; the two screenshots are renamed after the example before they are
# compared.
#
# The monitor titles come from the model files, the rest from the English
# column of the text table: these sessions run in the English build.
if(NOT KINEMAX_LANG EQUAL 0)
  return()
endif()

# kx_example_session(NAME SCRIPT): examples/NAME.kmx played with
# examples/SCRIPT.script; shots kx_example_NAME_1.png and _2.png.
function(kx_example_session name script)
  set(shot kx_example_${name})
  kx_e2e_session_script(examples ${name} ${script} kinemax
                        --before "cp ${CMAKE_SOURCE_DIR}/examples/${name}.kmx ."
                        --arg ${name}.kmx
                        --after "mv loaded.png ${shot}_1.png && mv running.png ${shot}_2.png"
                        ${shot}_1.png ${shot}_2.png)
endfunction()

foreach(name coulomb drag figure8 kepler magnetic methods nbody orbit oscillator pendulum
             projectile spring threebody twobody)
  kx_example_session(${name} run)
endforeach()
# Its stroboscope draws once per period of the drive, about every 420 steps.
kx_example_session(driven strobe)

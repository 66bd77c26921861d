# Runs one file-dialog session (cmake -P): builds the fixture tree, plays the
# script in fdlgdemo on the headless presenter and compares every screenshot
# pixel for pixel with its reference image in GOLDEN.
#   -DPROGRAM=fdlgdemo -DDIFF=pngdiff -DSCRIPT=file.script -DGOLDEN=dir
#   -DWORK=scratch directory -DNAME=session name
# With KINEMAX_UPDATE_GOLDEN=1 in the environment the screenshots become the
# new reference images instead.
#
# The tree is made afresh in a fixed order. Its listing order is made
# independent of the file system with KINEMAX_DIR_ORDER=name, and HOME is the
# tree's root, so the path line reads "~..." wherever the build lives.

file(REMOVE_RECURSE ${WORK})
set(home ${WORK}/home)
set(shots ${WORK}/shots)
file(MAKE_DIRECTORY ${home} ${shots})

foreach(d Models Models/Orbits Data)
  file(MAKE_DIRECTORY ${home}/${d})
endforeach()
foreach(f README pendulum.mdl spring.mdl .profile Models/earth.mdl Models/moon.mdl
          Models/Orbits/halley.mdl)
  file(WRITE ${home}/${f} "fixture\n")
endforeach()
foreach(i RANGE 1 20)
  string(LENGTH "${i}" n)
  if(n EQUAL 1)
    set(i "0${i}")
  endif()
  file(WRITE ${home}/Data/run${i}.dat "fixture\n")
endforeach()
file(GLOB_RECURSE before LIST_DIRECTORIES true RELATIVE ${home} ${home}/*)

file(READ ${SCRIPT} text)
string(REPLACE "@SHOTS@" "${shots}" text "${text}")
file(WRITE ${WORK}/session.script "${text}")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${home} KINEMAX_DIR_ORDER=name
          ${PROGRAM} --headless --script ${WORK}/session.script
  WORKING_DIRECTORY ${home}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# The script ends with the escape key, the program's normal way out.
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "${NAME}: exit status ${rc}, expected 1\n${out}\n${err}")
endif()

# The dialog only names files: the tree must be exactly as it was made.
file(GLOB_RECURSE after LIST_DIRECTORIES true RELATIVE ${home} ${home}/*)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "${NAME}: the session changed the tree:\n${before}\n${after}")
endif()

file(GLOB taken RELATIVE ${shots} ${shots}/*.png)
file(GLOB expected RELATIVE ${GOLDEN} ${GOLDEN}/${NAME}_*.png)
if(NOT taken)
  message(FATAL_ERROR "${NAME}: no screenshots were taken\n${out}\n${err}")
endif()
if("$ENV{KINEMAX_UPDATE_GOLDEN}" STREQUAL "1")
  foreach(old ${expected})
    file(REMOVE ${GOLDEN}/${old})
  endforeach()
  foreach(shot ${taken})
    file(COPY ${shots}/${shot} DESTINATION ${GOLDEN})
  endforeach()
  return()
endif()
if(NOT taken STREQUAL expected)
  message(FATAL_ERROR "${NAME}: screenshots ${taken}, reference images ${expected}")
endif()
set(failed "")
foreach(shot ${taken})
  execute_process(COMMAND ${DIFF} ${GOLDEN}/${shot} ${shots}/${shot}
                  RESULT_VARIABLE d OUTPUT_VARIABLE why)
  if(NOT d EQUAL 0)
    string(APPEND failed "${shot}: ${why}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${NAME}: screenshots differ from the reference images in ${shots}\n${failed}")
endif()

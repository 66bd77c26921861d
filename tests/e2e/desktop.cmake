# The window system among the real program's windows with a model that has
# monitors: the orbit example's palette, world window and two monitor
# windows. What program.cmake shows on the palette and the world window
# alone is not repeated here: a tab in the middle of a drag, the size
# buttons of a monitor through every state, and the escape key's ending,
# which leaves kinema.srt alone. Scripts in desktop/ (kx_kinemax_session in
# CMakeLists.txt).
#
# The orbit example keeps the palette at (0, 0), the world window at
# (120, 0) and its monitors "orbit" at (421, 0), on top, and "distance" at
# (421, 240); its first picture is that of the example's session. The
# reference images hold English texts: these sessions run in the English
# build.
if(NOT KINEMAX_LANG EQUAL 0)
  return()
endif()

# kx_desktop_session(NAME [kx_kinemax_session words...]): with the orbit
# example named on the command line.
function(kx_desktop_session name)
  kx_kinemax_session(desktop ${name} ARGS orbit.kmx
                     BEFORE "cp ${CMAKE_SOURCE_DIR}/examples/orbit.kmx ." ${ARGN})
endfunction()

kx_desktop_session(dragtab SHOTS desk_dragtab.png)
kx_desktop_session(sizes SHOTS desk_start.png=kx_example_orbit_1.png desk_sizes_max.png
                   desk_sizes_restored.png desk_sizes_min.png
                   desk_sizes_min_max.png=desk_sizes_max.png desk_sizes_max_min.png
                   desk_sizes_tabbed.png desk_sizes_back.png=desk_sizes_restored.png)
# The escape key ends the program with status 1 and leaves kinema.srt as
# it was: only EXIT writes it.
kx_desktop_session(escape BEFORE "echo old.kmx >kinema.srt" EXPECT kinema.srt=escape_kinema.srt)

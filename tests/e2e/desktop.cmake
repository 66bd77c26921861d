# The window system at work in the real program: the world window, the
# control palette and the two monitor windows of the orbit example moved,
# resized, minimised, maximised, cycled and raised, a monitor's close
# button, picture and text buttons held, a modal message blocking the others, and the escape key's ending, driven by
# the scripts in desktop/ (kx_kinemax_session in CMakeLists.txt).
#
# The orbit example keeps the palette at (0, 0), the world window at
# (120, 0) and its monitors "orbit" at (421, 0), on top, and "distance" at
# (421, 240); the first picture is that of the examples session. The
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

kx_desktop_session(drag SHOTS desk_drag_outline.png desk_drag_edge.png desk_drag_landed.png)
# The drag cancelled by a tab leaves exactly the picture of one tab.
kx_desktop_session(dragtab SHOTS desk_dragtab.png=desk_tab_2.png)
kx_desktop_session(resize SHOTS desk_resize_outline.png desk_resize_min.png
                   desk_resize_small.png desk_resize_grown.png)
kx_desktop_session(sizes SHOTS desk_start.png=kx_example_orbit_1.png desk_sizes_max.png
                   desk_sizes_restored.png desk_sizes_min.png
                   desk_sizes_min_max.png=desk_sizes_max.png desk_sizes_max_min.png
                   desk_sizes_tabbed.png desk_sizes_back.png=desk_sizes_restored.png)
kx_desktop_session(tab SHOTS desk_tab_1.png desk_tab_2.png desk_tab_3.png
                   desk_tab_4.png=kx_example_orbit_1.png)
# A click on a lower window gives the same stack as the tabs that bring it
# up.
kx_desktop_session(raise SHOTS desk_raise_world.png=desk_tab_1.png
                   desk_raise_palette.png=desk_tab_2.png desk_raise_monitor.png=desk_tab_3.png)
kx_desktop_session(close SHOTS desk_close_held.png desk_close.png=kx_example_orbit_1.png
                   desk_close_run.png)
kx_desktop_session(buttons SHOTS desk_buttons_picture_held.png desk_buttons_text_held.png
                   desk_buttons_after.png)
# The escape key ends the program with status 1 and leaves kinema.srt as
# it was: only EXIT writes it.
kx_desktop_session(escape BEFORE "echo old.kmx >kinema.srt" EXPECT kinema.srt=escape_kinema.srt)
# A model that is not there: the message comes up over the two windows at
# start, and while it is open nothing else can be brought up.
kx_kinemax_session(desktop modal ARGS nosuch.kmx
                   SHOTS desk_modal_open.png desk_modal_click.png=desk_modal_open.png
                         desk_modal_tab.png=desk_modal_open.png desk_modal_closed.png
                         desk_modal_raised.png)

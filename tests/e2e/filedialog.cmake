# File dialog sessions: fdlgdemo, a window with text fields and a button that
# opens the file dialog, driven by the scripts in fdlg/ through run-session.sh
# (kx_e2e_session in CMakeLists.txt; the PNG comparison is in windows.cmake).
#
# Each session runs in a tree made afresh by fdlg/fixture.sh at a fixed path,
# /tmp/kinemax-fdlg-SESSION, which is also HOME (the "a" button), so that the
# path line shows the same real paths on every machine. KINEMAX_DIR_ORDER=name
# makes the lists independent of the file system's order. The dialog only
# names files: the tree must be exactly as it was made when the session ends.
add_executable(fdlgdemo ${CMAKE_CURRENT_SOURCE_DIR}/fdlgdemo.cpp)
target_link_libraries(fdlgdemo PRIVATE kx_dialog kx_toolkit kx_model kx_titles kx_platform)

# kx_fdlg_session(NAME shot...)
function(kx_fdlg_session name)
  set(tree /tmp/kinemax-fdlg-${name})
  kx_e2e_session(fdlg ${name} fdlgdemo
                 --fixture-dir ${tree}
                 --fixture ${CMAKE_CURRENT_SOURCE_DIR}/fdlg/fixture.sh
                 --unchanged
                 --env HOME=${tree} --env KINEMAX_DIR_ORDER=name
                 --all-shots fdlg_${name}_
                 ${ARGN})
endfunction()

# The reference images hold the English texts.
if(KINEMAX_LANG EQUAL 0)
  kx_fdlg_session(typing fdlg_typing_1.png fdlg_typing_2.png fdlg_typing_3.png
                  fdlg_typing_4.png fdlg_typing_5.png fdlg_typing_6.png)
  kx_fdlg_session(focus fdlg_focus_1.png fdlg_focus_2.png fdlg_focus_3.png fdlg_focus_4.png
                  fdlg_focus_5.png)
  kx_fdlg_session(scroll fdlg_scroll_1.png fdlg_scroll_2.png fdlg_scroll_3.png
                  fdlg_scroll_4.png fdlg_scroll_5.png fdlg_scroll_6.png)
  kx_fdlg_session(walk fdlg_walk_1.png fdlg_walk_2.png fdlg_walk_3.png fdlg_walk_4.png
                  fdlg_walk_5.png fdlg_walk_6.png)
  kx_fdlg_session(ok fdlg_ok_1.png fdlg_ok_2.png fdlg_ok_3.png)
  kx_fdlg_session(exit fdlg_exit_1.png fdlg_exit_2.png)
endif()

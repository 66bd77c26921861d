# File dialog sessions: walking, scrolling and EXIT in the real program's
# LOAD dialog (scripts in loaddlg/), and fdlgdemo, a window with text fields
# and a button that opens the file dialog, for what the real program does
# not show: several text fields of one window (typing, focus) and the name
# and directories the dialog reports (ok), driven by the scripts in fdlg/
# through run-session.sh (kx_e2e_session in CMakeLists.txt; the PNG
# comparison is in windows.cmake).
#
# Each session runs in a tree made afresh by fdlg/fixture.sh at a fixed path,
# /tmp/kinemax-GROUP-SESSION, which is also HOME (the "a" button), so that the
# path line shows the same real paths on every machine. KINEMAX_DIR_ORDER=name
# makes the lists independent of the file system's order. The dialog only
# names files: the tree must be exactly as it was made when the session ends.
add_executable(fdlgdemo ${CMAKE_CURRENT_SOURCE_DIR}/fdlgdemo.cpp)
target_link_libraries(fdlgdemo PRIVATE kx_dialog kx_toolkit kx_model kx_titles kx_platform)

# kx_tree_session(GROUP PROGRAM PREFIX NAME shot...): PROGRAM with the script
# GROUP/NAME.script in the tree at /tmp/kinemax-GROUP-NAME; the session
# writes no PNG but its shots, and every reference image PREFIX_NAME_*.png
# is one of them.
function(kx_tree_session group program prefix name)
  set(tree /tmp/kinemax-${group}-${name})
  kx_e2e_session(${group} ${name} ${program}
                 --fixture-dir ${tree}
                 --fixture ${CMAKE_CURRENT_SOURCE_DIR}/fdlg/fixture.sh
                 --unchanged
                 --env HOME=${tree} --env KINEMAX_DIR_ORDER=name
                 --all-shots ${prefix}_${name}_
                 ${ARGN})
endfunction()

# kx_fdlg_session(NAME shot...): the demo, scripts in fdlg/.
function(kx_fdlg_session name)
  kx_tree_session(fdlg fdlgdemo fdlg ${name} ${ARGN})
endfunction()

# kx_load_dialog_session(NAME shot...): the real program, whose palette's
# LOAD opens the dialog at the same place as the demo; scripts in loaddlg/.
function(kx_load_dialog_session name)
  kx_tree_session(loaddlg kinemax ldlg ${name} ${ARGN})
endfunction()

# The reference images hold the English texts.
if(KINEMAX_LANG EQUAL 0)
  kx_fdlg_session(typing fdlg_typing_1.png fdlg_typing_2.png fdlg_typing_3.png
                  fdlg_typing_4.png fdlg_typing_5.png fdlg_typing_6.png)
  kx_fdlg_session(focus fdlg_focus_1.png fdlg_focus_2.png fdlg_focus_3.png fdlg_focus_4.png
                  fdlg_focus_5.png)
  kx_fdlg_session(ok fdlg_ok_1.png fdlg_ok_2.png fdlg_ok_3.png)
  kx_load_dialog_session(scroll ldlg_scroll_1.png ldlg_scroll_2.png ldlg_scroll_3.png
                         ldlg_scroll_4.png ldlg_scroll_5.png ldlg_scroll_6.png)
  # Back up in Models the dialog looks as when it first came there.
  kx_load_dialog_session(walk ldlg_walk_1.png ldlg_walk_2.png ldlg_walk_3.png
                         ldlg_walk_4.png=ldlg_walk_2.png ldlg_walk_5.png ldlg_walk_6.png)
  kx_load_dialog_session(exit ldlg_exit_1.png ldlg_exit_2.png ldlg_exit_3.png)
endif()

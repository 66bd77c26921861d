# Window-system sessions: windemo, three framed windows with labels, buttons
# and pictures, driven by the scripts in windows/ on the headless presenter.
# Every session runs through run-session.sh (kx_e2e_session in CMakeLists.txt).
add_executable(windemo ${CMAKE_CURRENT_SOURCE_DIR}/windemo.cpp)
target_link_libraries(windemo PRIVATE kx_dialog kx_toolkit kx_model kx_titles kx_platform)
find_package(PNG REQUIRED)
add_executable(pngcompare ${CMAKE_CURRENT_SOURCE_DIR}/pngcompare.cpp)
target_link_libraries(pngcompare PRIVATE PNG::PNG)

# kx_window_session(NAME [STATUS n] [ARGS program arguments...] SHOTS shot[=reference]...)
function(kx_window_session name)
  cmake_parse_arguments(S "" "STATUS" "ARGS;SHOTS" ${ARGN})
  if(NOT DEFINED S_STATUS)
    set(S_STATUS 1)
  endif()
  set(extra)
  foreach(a ${S_ARGS})
    list(APPEND extra --arg ${a})
  endforeach()
  kx_e2e_session(windows ${name} windemo --status ${S_STATUS} ${extra} ${S_SHOTS})
endfunction()

# The reference images hold the texts of one language.
if(KINEMAX_LANG EQUAL 0)
  kx_window_session(start SHOTS win_start.png)
  kx_window_session(drag SHOTS win_drag_outline.png win_drag_edge.png win_drag_landed.png)
  kx_window_session(dragtab SHOTS win_dragtab.png)
  kx_window_session(tabalone ARGS --alone SHOTS win_tabalone_outline.png win_tabalone_landed.png)
  kx_window_session(resize SHOTS win_resize_outline.png win_resize_min.png
                    win_resize_small.png win_resize_grown.png)
  kx_window_session(sizes SHOTS win_sizes_max.png win_sizes_restored.png=win_start.png
                    win_sizes_min.png win_sizes_min_max.png=win_sizes_max.png
                    win_sizes_max_min.png win_sizes_tabbed.png win_sizes_back.png=win_start.png)
  kx_window_session(tab SHOTS win_tab_1.png win_tab_2.png win_tab_3.png=win_start.png)
  kx_window_session(raise SHOTS win_raise_world.png win_raise_palette.png win_raise_monitor.png)
  kx_window_session(modal SHOTS win_modal_open.png win_modal_click.png=win_modal_open.png
                    win_modal_tab.png=win_modal_open.png win_modal_closed.png
                    win_modal_raised.png=win_raise_world.png)
  kx_window_session(escape ARGS --final-shot win_escape.png SHOTS win_escape.png)
  kx_window_session(exitbutton ARGS --final-shot win_exit.png SHOTS win_exit.png=win_escape.png)
  kx_window_session(close SHOTS win_close.png)
  kx_window_session(buttons SHOTS win_buttons_picture_held.png win_buttons_text_held.png
                    win_buttons_after.png)
elseif(KINEMAX_LANG EQUAL 1)
  kx_window_session(greek SHOTS win_greek_start.png win_greek_message.png)
endif()

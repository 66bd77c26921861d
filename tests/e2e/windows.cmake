# Window-system sessions: windemo, three framed windows with labels, buttons
# and pictures, driven by the scripts in windows/ on the headless presenter.
# It keeps what the program cannot show: the label placements, a tab in the
# middle of a drag and of a press with one window alone, the screen the
# escape key leaves (--final-shot) and a close button that closes at once.
# Dragging, resizing, the size buttons, Tab, raising, the modal message and
# held buttons are shown on the program itself (program.cmake), and so are
# a tab in the middle of a drag and a monitor's size buttons (desktop.cmake).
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
  kx_window_session(tabalone ARGS --alone SHOTS win_tabalone_outline.png win_tabalone_landed.png)
  kx_window_session(escape ARGS --final-shot win_escape.png SHOTS win_escape.png)
  kx_window_session(exitbutton ARGS --final-shot win_exit.png SHOTS win_exit.png=win_escape.png)
  kx_window_session(close SHOTS win_close.png)
elseif(KINEMAX_LANG EQUAL 1)
  kx_window_session(greek SHOTS win_greek_start.png win_greek_message.png)
endif()

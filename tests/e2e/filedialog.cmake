# File dialog sessions: fdlgdemo, a window with text fields and a button that
# opens the file dialog, driven by the scripts in fdlg/ on a fixture tree.
add_executable(fdlgdemo ${CMAKE_CURRENT_SOURCE_DIR}/fdlgdemo.cpp)
target_link_libraries(fdlgdemo PRIVATE kx_dialog kx_toolkit kx_model kx_titles kx_platform)
add_executable(fdlgpngdiff ${CMAKE_CURRENT_SOURCE_DIR}/fdlg/pngdiff.cpp)
target_link_libraries(fdlgpngdiff PRIVATE kx_platform)

foreach(session typing focus scroll walk ok exit)
  add_test(NAME e2e_fdlg_${session}
           COMMAND ${CMAKE_COMMAND}
                   -DPROGRAM=$<TARGET_FILE:fdlgdemo>
                   -DDIFF=$<TARGET_FILE:fdlgpngdiff>
                   -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/fdlg/${session}.script
                   -DGOLDEN=${CMAKE_CURRENT_SOURCE_DIR}/golden
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/fdlg/${session}
                   -DNAME=fdlg_${session}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/fdlg/session.cmake)
endforeach()

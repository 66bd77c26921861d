# Plot sessions: plotdemo, a falling-ball model with a control window, whose
# graphs are made in the graph dialog and drawn into monitor windows while it
# runs; driven by the scripts in plots/ through run-session.sh (kx_e2e_session
# in CMakeLists.txt; the PNG comparison is in windows.cmake).
add_executable(plotdemo ${CMAKE_CURRENT_SOURCE_DIR}/plotdemo.cpp)
target_link_libraries(plotdemo PRIVATE kx_dialog kx_toolkit kx_model kx_titles kx_platform)

# kx_plot_session(NAME [runner arguments...] shot...): the Greek build
# compares the shots plots_NAME_N.png with plots_greek_NAME_N.png.
function(kx_plot_session name)
  set(language)
  if(KINEMAX_LANG EQUAL 1)
    set(language --golden-rename plots_=plots_greek_)
  endif()
  kx_e2e_session(plots ${name} plotdemo ${language} ${ARGN})
endfunction()

# The storing sessions show the file dialog, so they run at a fixed path
# (as the file-dialog sessions do); the data file they leave there must be
# plots/store.dat byte for byte.
function(kx_store_session name)
  kx_plot_session(${name} --fixture-dir /tmp/kinemax-plots-${name}
                  --env KINEMAX_DIR_ORDER=name
                  --expect-file ball.dat=store.dat ${ARGN})
endfunction()

kx_plot_session(graph plots_graph_1.png plots_graph_2.png plots_graph_3.png plots_graph_4.png)
kx_plot_session(share plots_share_1.png plots_share_2.png)
kx_plot_session(cover plots_cover_1.png plots_cover_2.png=plots_graph_4.png)
kx_plot_session(rescale plots_rescale_1.png plots_rescale_2.png plots_rescale_3.png)
kx_store_session(store plots_store_1.png plots_store_2.png plots_store_3.png)
kx_store_session(storeexit)
kx_plot_session(close plots_close_1.png plots_close_2.png=plots_close_1.png
                plots_close_3.png plots_close_4.png)

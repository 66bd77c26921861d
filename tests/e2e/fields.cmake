# Sessions of editing text fields on the real program, with the scripts in
# fields/: the cursor put by a click, Home, End and Delete, and a double
# click or Ctrl+A selecting a field's whole text for typing over. Each runs
# at a fixed path, /tmp/kinemax-fields-SESSION, which is also HOME, so that
# the file dialog's path line is the same on every machine. The pictures
# hold texts: kx_fields_NAME_N.png in the English build, compared with
# kx_greek_fields_NAME_N.png in the Greek one.

function(kx_fields_session name)
  kx_home_runner(runner fields ${name} kx_)
  kx_kinemax_session(fields ${name} ${runner} ${ARGN})
endfunction()

# A particle named, placed and scaled by editing its fields, then saved
# under a name typed over the offered "*.*".
kx_fields_session(editing EXPECT myspring.kmx=editing_myspring.kmx
                  SHOTS kx_fields_editing_1.png kx_fields_editing_2.png kx_fields_editing_3.png
                        kx_fields_editing_4.png kx_fields_editing_5.png kx_fields_editing_6.png
                        kx_fields_editing_7.png kx_fields_editing_8.png kx_fields_editing_9.png)

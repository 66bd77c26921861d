# Fills the current directory with the tree the file-dialog sessions walk:
# three subdirectories, a few model files, a hidden file that must not be
# listed, and twenty data files, enough for a list with a scroll bar.
set -e
mkdir Models Models/Orbits Data
for f in README pendulum.mdl spring.mdl .profile Models/earth.mdl Models/moon.mdl \
         Models/Orbits/halley.mdl; do
  echo fixture >"$f"
done
for i in $(seq -w 1 20); do
  echo fixture >"Data/run$i.dat"
done

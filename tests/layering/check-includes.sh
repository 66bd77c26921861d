#!/usr/bin/env bash
# The layering of src/ as a check: the model includes nothing outside
# src/model but the standard library, the platform nothing of the tree
# outside src/platform, and the toolkit nothing of the dialogs, the model,
# the converter driver or the main window (src/main*, src/user1*). Only the
# platform includes system or library headers (SDL, POSIX, libpng): above
# it, in the toolkit, the dialogs, the converter driver and the files at the
# top of src/, a header in angle brackets is one of the standard library.
# An include is resolved as the compiler does: a quoted name beside the
# including file first, then below src/ (the include path).
#   check-includes.sh SRC_DIR   prints each violation; fails if any
set -u
src=$(cd "${1:?usage: check-includes.sh SRC_DIR}" && pwd)

standard=" algorithm any array atomic bitset cassert ccomplex cctype cerrno cfenv cfloat
  charconv chrono cinttypes ciso646 climits clocale cmath codecvt complex
  condition_variable csetjmp csignal cstdalign cstdarg cstdbool cstddef cstdint cstdio
  cstdlib cstring ctgmath ctime cuchar cwchar cwctype deque exception execution
  filesystem forward_list fstream functional future initializer_list iomanip ios iosfwd
  iostream istream iterator limits list locale map memory memory_resource mutex new
  numeric optional ostream queue random ratio regex scoped_allocator set shared_mutex
  sstream stack stdexcept streambuf string string_view system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant
  vector assert.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h
  math.h setjmp.h signal.h stdarg.h stdbool.h stddef.h stdint.h stdio.h stdlib.h
  string.h time.h uchar.h wchar.h wctype.h "
standard=$(echo $standard)
standard=" $standard "

# The place below src/ of a tree file the include names ("" when none):
# its folder, or the file name itself for the files at the top of src/.
resolve() { # includer-dir kind name
  local path=
  if [ "$2" = '"' ] && [ -f "$1/$3" ]; then
    path=$(realpath -m "$1/$3")
  elif [ -f "$src/$3" ]; then
    path=$(realpath -m "$src/$3")
  fi
  case "$path" in
    "$src"/*/*) path=${path#"$src"/}; echo "${path%%/*}/" ;;
    "$src"/*) echo "${path#"$src"/}" ;;
  esac
}

# Whether an include of name, not of the tree, is one of the standard
# library in angle brackets.
standard_header() { # kind name
  [ "$1" = '<' ] && [[ "$standard" == *" $2 "* ]]
}

# Whether layer may include the place (resolve's answer) named name.
allowed() { # layer kind name place
  case "$1" in
    model)
      [ "$4" = model/ ] && return 0
      [ -z "$4" ] && standard_header "$2" "$3"
      ;;
    platform)
      [ -z "$4" ] || [ "$4" = platform/ ]
      ;;
    *)
      [ -z "$4" ] && ! standard_header "$2" "$3" && return 1
      [ "$1" != toolkit ] && return 0
      case "$4" in
        dialog/ | model/ | atddrvr/ | main* | user1*) return 1 ;;
      esac
      ;;
  esac
}

# The files of a layer: a folder below src/, or "top", the files at the top
# of src/ (the program entry, the main window, the text table).
layer_files() { # layer
  if [ "$1" = top ]; then
    find "$src" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z
  else
    [ -d "$src/$1" ] || return 0
    find "$src/$1" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \
      -o -name '*.cc' -o -name '*.inc' \) -print0 | sort -z
  fi
}

include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
failed=0
for layer in model platform toolkit atddrvr dialog top; do
  shown=src/$layer
  [ "$layer" = top ] && shown="the top of src"
  while IFS= read -r -d '' file; do
    dir=$(dirname "$file")
    while IFS= read -r line; do
      no=${line%%:*}
      text=${line#*:}
      [[ "$text" =~ $include_line ]] || continue
      kind=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]}
      place=$(resolve "$dir" "$kind" "$name")
      if ! allowed "$layer" "$kind" "$name" "$place"; then
        echo "${file#"$src"/}:$no: $shown may not include $name${place:+ (src/$place)}"
        failed=1
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
  done < <(layer_files "$layer")
done
exit $failed

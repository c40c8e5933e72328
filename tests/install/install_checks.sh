#!/usr/bin/env bash
# Checks the program as `cmake --install`, the Debian package and the portable archive hand it
# to a user.
# Usage: install_checks.sh files|start|user_sound|packages <build dir> <version> <source dir>
# $CMAKE and $CPACK name the tools of the build; they default to those on the PATH.
set -euo pipefail

mode=$1 build=$2 version=$3 source=$4
cmake=${CMAKE:-cmake} cpack=${CPACK:-cpack}
work=$(mktemp -d "${TMPDIR:-/tmp}/ruravove-install.XXXXXX")
pids=()

# shellcheck source=../../scripts/lib/xsession.sh
source "$source/scripts/lib/xsession.sh"
# shellcheck source=../../scripts/lib/own-network.sh
source "$source/scripts/lib/own-network.sh"
# shellcheck source=/dev/null
source "$build/layout.sh"

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  xsession_stop
  wait
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

install_into() {
  "$cmake" --install "$build" --prefix "$1" >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install into $1"; }
}

check_files() {
  local prefix=$work/prefix
  install_into "$prefix"
  local folder=$prefix/lib/ruravove
  [ -x "$folder/ruravove" ] || fail "no executable in $folder"
  [ "$(readlink "$prefix/bin/ruravove")" = ../lib/ruravove/ruravove ] ||
    fail "bin/ruravove is not the relative link ../lib/ruravove/ruravove"
  local wav
  for wav in "$source"/sound/ticks/*.wav; do
    cmp -s "$wav" "$folder/${wav##*/}" || fail "${wav##*/} is not installed beside the program"
  done
  # The bar's bell goes into a folder of its own, so the sound list does not offer it.
  cmp -s "$source/sound/bell/Glocke.wav" "$folder/bell/Glocke.wav" ||
    fail "the bell is not installed as bell/Glocke.wav beside the program"
  [ ! -e "$folder/Glocke.wav" ] || fail "the bell is installed among the tick sounds"
  # The menu entry, its icons and the AppStream data all bear the one id, which is also the
  # window's class: the menu entry must start the command and show the icons the same install
  # put in place, at every size of the theme and with transparent corners.
  local id=io.github.velkor.ruravove
  local desktop=$prefix/share/applications/$id.desktop
  desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
  local exec icon
  exec=$(sed -n '/^\[Desktop Entry\]/,/^\[/ s/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -x "$prefix/bin/$exec" ] || fail "Exec=$exec is not installed in bin/"
  [ "$icon" = "$id" ] || fail "Icon=$icon is not the id $id"
  grep -qx "StartupWMClass=$id" "$desktop" || fail "StartupWMClass is not the id $id"
  # Every launcher action runs the program with options it takes: followed by --version, which
  # a fault on the line before it would forestall, they only print the version.
  local action
  while read -r action; do
    # shellcheck disable=SC2086  # the action's words
    "$prefix/bin/"$action --version | grep -q '^ruravove ' || fail "the action '$action' is refused"
  done < <(sed -n '/^\[Desktop Action /,/^\[/ s/^Exec=//p' "$desktop")
  [ "$(grep -c '^\[Desktop Action ' "$desktop")" -ge 1 ] || fail "the menu entry has no actions"
  local size png
  for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png
    # ImageMagick 7 gives the channels' count after their names ("srgba 4.0").
    [ "$(identify -format '%wx%h %[channels]' "$png" 2>/dev/null | cut -d ' ' -f 1-2)" = \
      "${size}x$size srgba" ] ||
      fail "no ${size} px icon with an alpha channel: $png"
    [ "$(convert "$png" -format '%[fx:p{0,0}.a]' info:)" = 0 ] || fail "$png has an opaque corner"
  done

  # validate-tree also checks that the metadata's launchable names the installed menu entry.
  appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree $prefix"
  local metainfo=$prefix/share/metainfo/$id.metainfo.xml
  appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli validate --pedantic"
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream metadata does not launch $id.desktop"
  grep -qF "<icon type=\"stock\">$id</icon>" "$metainfo" || fail "the AppStream metadata names no icon $id"
  grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the AppStream metadata has no release $version"
  grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "no MIT project licence"
  local picture
  for picture in rest swinging; do
    grep -q "<image>https://.*/docs/$picture.png</image>" "$metainfo" ||
      fail "the AppStream metadata lists no screenshot $picture.png"
    [ -s "$source/docs/$picture.png" ] || fail "docs/$picture.png, listed as a screenshot, is missing"
  done

  # The manual page must render without a warning and tell what --version prints.
  local page=$prefix/share/man/man1/ruravove.1.gz rendered
  [ -s "$page" ] || fail "no manual page"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$work/man.log") ||
    fail "man -l $page"
  [ ! -s "$work/man.log" ] || fail "the manual page renders with warnings: $(cat "$work/man.log")"
  grep -qF "ruravove $version" <<<"$rendered" || fail "the manual page does not give version $version"
  for section in OPTIONS "SOUND FOLDERS" FILES ENVIRONMENT "REPORTING BUGS"; do
    grep -qx "$section" <<<"$rendered" || fail "the manual page has no $section section"
  done
}

le16() { printf '%b' "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }

# A tenth of a second of 16-bit stereo at 48000 Hz, the output's own format, so its samples
# reach the output unchanged. They are the text "90" over and over: 0x3039 in every channel,
# a level that no other sound holds for long.
write_marked_wav() {
  local bytes=19200
  {
    printf 'RIFF'; le32 $((36 + bytes)); printf 'WAVEfmt '
    le32 16; le16 1; le16 2; le32 48000; le32 192000; le16 4; le16 16
    printf 'data'; le32 $bytes
    head -c $bytes < <(yes 90 | tr -d '\n')
  } >"$1"
}

wait_for_window() {
  local _ window
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name "Velkor's Ruravove" 2>/dev/null | head -n 1) || true
    if [ -n "$window" ]; then
      echo "$window"
      return
    fi
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/program.log" >&2
  fail "the installed program showed no window"
}

# Starts the program installed at prefix $1 by its command name, from /, in an X session of
# its own, its ticks on SDL's disk output; its window, once shown, in $window.
start_installed() {
  xsession_start || fail "no X display could be started"
  own_network_start || fail "no network namespace of its own"
  pids+=("$own_network_pid")
  mkdir -m 700 "$work/runtime"
  (
    cd /
    export PATH="$1/bin:$PATH" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk \
      SDL_DISKAUDIOFILE="$work/output.raw" XDG_RUNTIME_DIR="$work/runtime" \
      TMPDIR="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
      DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
    in_own_network ruravove
  ) >"$work/program.log" 2>&1 &
  pids+=("$!")
  window=$(wait_for_window)
  sleep 0.5
}

# Waits up to 20 s for the marked samples of write_marked_wav in the disk output.
marked_samples_played() {
  local mark _
  mark=$(printf '90%.0s' $(seq 500))
  for _ in $(seq 200); do
    LC_ALL=C grep -qaF "$mark" "$work/output.raw" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The program started by its command name through the link must list the sounds of the
# installed folder: an extra Zzz.wav there sorts last, so walking the sound list to its end
# selects Zzz, and the first beat after START plays Zzz's marked samples.
check_start() {
  local prefix=$work/prefix
  install_into "$prefix"
  local folder=$prefix/lib/ruravove
  write_marked_wav "$folder/Zzz.wav"
  start_installed "$prefix"
  # The desktop finds the menu entry of a window by the class part of its WM_CLASS.
  [ "$(xprop -id "$window" WM_CLASS)" = 'WM_CLASS(STRING) = "ruravove", "io.github.velkor.ruravove"' ] ||
    fail "the window's class is not the menu entry's StartupWMClass: $(xprop -id "$window" WM_CLASS)"

  # The sound box holds "Klack" and no selection; each Down selects the next item. The clicks
  # go to the sound box's text field and to START, in the window's own pixels.
  local downs=() _
  for _ in "$folder"/*; do downs+=(Down); done
  xdotool mousemove --window "$window" "$Combo1_MIDDLE_X" "$Combo1_MIDDLE_Y" click 1
  xdotool key --delay 50 "${downs[@]}"
  xdotool mousemove --window "$window" "$Check1_MIDDLE_X" "$Check1_MIDDLE_Y" click 1

  marked_samples_played && return
  cat "$work/program.log" >&2
  fail "the last item of the sound list did not play the installed Zzz.wav"
}

# A user's own Klack.wav in $XDG_DATA_HOME/ruravove/ takes the place of the installed one: the
# first beat after START, with the sound box's text "Klack" as at start, plays its marked
# samples. The program writes nothing into the user's folder.
check_user_sound() {
  local prefix=$work/prefix
  install_into "$prefix"
  mkdir -p "$work/data/ruravove"
  write_marked_wav "$work/data/ruravove/Klack.wav"
  local before
  before=$(ls -la --time-style=full-iso "$work/data/ruravove")
  start_installed "$prefix"
  xdotool mousemove --window "$window" "$Check1_MIDDLE_X" "$Check1_MIDDLE_Y" click 1

  marked_samples_played || { cat "$work/program.log" >&2; fail "the user's own Klack.wav did not play"; }
  [ "$(ls -la --time-style=full-iso "$work/data/ruravove")" = "$before" ] ||
    fail "the program changed the user's sound folder"
}

# The .deb as dpkg-buildpackage makes it from debian/, in a copy of the source tree (it writes
# into the tree and beside it), and the portable archive from cpack.
check_packages() {
  mkdir "$work/src"
  tar -C "$source" --exclude='./build*' --exclude=./.git --exclude='./obj-*' \
    --exclude=./debian/ruravove --exclude=./debian/.debhelper -cf - . | tar -C "$work/src" -xf -
  # Its tools and lintian put their own temporary files in $work too.
  export TMPDIR=$work
  (cd "$work/src" && DEB_BUILD_OPTIONS="parallel=4" dpkg-buildpackage -us -uc -b) \
    >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log"; fail "dpkg-buildpackage"; }
  local deb
  deb=$work/ruravove_${version}_$(dpkg --print-architecture).deb
  [ -f "$deb" ] || fail "no ${deb##*/}"
  dpkg-deb --info "$deb"

  # The version, contact and home the build gives the AppStream data are the package's.
  local metainfo=$build/packaging/documents/io.github.velkor.ruravove.metainfo.xml address home
  address=$(sed -n 's|.*<update_contact>\(.*\)</update_contact>.*|\1|p' "$metainfo")
  home=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
  [ "$(dpkg-deb --field "$deb" Version)" = "$version" ] ||
    fail "the package's version is not the project's $version"
  [[ $(dpkg-deb --field "$deb" Maintainer) == *"<$address>" ]] || fail "the maintainer is not $address"
  [ "$(dpkg-deb --field "$deb" Homepage)" = "$home" ] || fail "the home page is not $home"
  # It depends on the packages that hold the libraries the program links, by the names they
  # have in this release (Debian 13's libqt6core6t64, say).
  local depends package library
  depends=$(dpkg-deb --field "$deb" Depends)
  for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6 libSDL2-2.0.so.0; do
    package=$(dpkg-query -S "/usr/lib/*/$library" 2>/dev/null | head -n 1 | cut -d : -f 1 || true)
    [ -n "$package" ] || fail "no installed package holds $library"
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "the package does not depend on $package"
  done
  grep -qE "(^|, )fonts-liberation( |,|$)" <<<"$depends" ||
    fail "the package does not depend on fonts-liberation"
  grep -qE "(^|, )qt6-wayland( |,|$)" <<<"$(dpkg-deb --field "$deb" Recommends)" ||
    fail "the package does not recommend qt6-wayland"

  # It holds what `cmake --install` installs, and besides that only Debian's copyright,
  # changelog and lintian overrides.
  install_into "$work/prefix"
  local expected actual
  expected=$(cd "$work/prefix" && find . ! -type d | sed 's|^\./|./usr/|' | sort)
  expected=$(printf '%s\n' "$expected" ./usr/share/doc/ruravove/copyright \
    ./usr/share/doc/ruravove/changelog.gz ./usr/share/lintian/overrides/ruravove | sort)
  actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
  [ "$actual" = "$expected" ] ||
    fail "the package's files differ from those of cmake --install: $(diff <(echo "$expected") <(echo "$actual"))"
  mkdir "$work/unpacked"
  dpkg-deb -x "$deb" "$work/unpacked"
  [ "$(readlink "$work/unpacked/usr/bin/ruravove")" = ../lib/ruravove/ruravove ] ||
    fail "usr/bin/ruravove is not the link ../lib/ruravove/ruravove"
  local doc=$work/unpacked/usr/share/doc/ruravove
  # The copyright file carries LICENSE's permission text, indented, empty lines as " .".
  diff <(awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
    "$doc/copyright") \
    <(sed -n '/^Permission is hereby/,$p' "$source/LICENSE" | sed -e 's/^$/./' -e 's/^/ /') ||
    fail "the copyright file's licence text is not LICENSE's"
  zcat "$doc/changelog.gz" | head -n 1 | grep -q "^ruravove ($version)" ||
    fail "the changelog's first entry is not $version"

  # The menu entry, its icons and the AppStream data go by the desktop id.
  local entry
  for entry in ./usr/share/applications/io.github.velkor.ruravove.desktop \
    ./usr/share/icons/hicolor/16x16/apps/io.github.velkor.ruravove.png \
    ./usr/share/icons/hicolor/256x256/apps/io.github.velkor.ruravove.png \
    ./usr/share/metainfo/io.github.velkor.ruravove.metainfo.xml; do
    grep -qxF "$entry" <<<"$actual" || fail "the package lacks $entry"
  done

  # Debian's checks: no error, warning, information or pedantic tag without an override, and
  # each override says why in a comment above it; the build log has every hardening flag.
  local lintian status=0
  lintian=$(lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" 2>&1) ||
    status=$?
  lintian=$(grep -v "running with root privileges" <<<"$lintian" || true)
  [ "$status" -eq 0 ] || fail "lintian found tags: $lintian"
  echo "lintian: ${lintian:-no tags}"
  local overrides
  for overrides in "$source"/debian/*lintian-overrides; do
    [ -f "$overrides" ] || continue
    awk '/^[^#]/ && previous !~ /^#/ { print FILENAME ": " $0 " has no reason above it"; bad = 1 }
      { previous = $0 } END { exit bad }' "$overrides" || fail "an override gives no reason"
  done
  blhc --all "$work/build.log" || fail "blhc found missing hardening flags"

  # The archive is one folder that holds the program and its sounds side by side.
  "$cpack" -G TGZ --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; fail "cpack -G TGZ"; }
  local archive top listing entry
  archive=$(echo "$work"/ruravove-"$version"-linux-*.tar.gz)
  [ -f "$archive" ] || fail "no portable archive"
  listing=$(tar -tzf "$archive")
  top=$(cut -d/ -f1 <<<"$listing" | sort -u)
  [ "$(wc -l <<<"$top")" -eq 1 ] || fail "the archive holds more than one folder: $top"
  for entry in ruravove Klack.wav LICENSE; do
    grep -qx "$top/$entry" <<<"$listing" || fail "the archive's folder lacks $entry"
  done
}

case $mode in
  files) check_files ;;
  start) check_start ;;
  user_sound) check_user_sound ;;
  packages) check_packages ;;
  *) fail "unknown check $mode" ;;
esac

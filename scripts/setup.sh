#!/usr/bin/env bash
# Installs the Debian packages that building and running Quillos need (`setup.sh run`),
# and with no argument those that testing it needs too.
# Safe to run again: it installs only what is missing.
set -euo pipefail

running=(
  # build
  cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev libgl-dev libxcb1-dev python3
  # the Qt platform plugins need these at run time, the toolkit's German texts,
  # qt6-wayland runs Quillos on Wayland, and the GTK theme gives it the dark theme and
  # the font of GNOME and Xfce
  qt6-qpa-plugins libxcb-cursor0 qt6-translations-l10n qt6-wayland qt6-gtk-platformtheme
  # the free font with the metrics of the notes' default font, "Arial"
  fonts-liberation2
  # the import reads KNotes' Akonadi database through the toolkit's SQLite driver
  libqt6sql6-sqlite
  # the virtual desktop of a machine without a display: the X server, a window manager
  # with a tray, a session bus for the commands, the X tools that see it come up, and a
  # screenshot of it
  xvfb icewm dbus x11-utils x11-xkb-utils imagemagick
)

testing=(
  # property tests, and the fuzzing harnesses (clang's libFuzzer and sanitizers)
  librapidcheck-dev clang-14 libclang-rt-14-dev
  # the style check of changed lines
  clang-format-14
  # the end-to-end tests' hands on the desktop
  xdotool dbus-x11
  # sound: a null sink for tests
  pulseaudio pulseaudio-utils
  # what a screen reader sees, read by the end-to-end tests, and the screen reader
  # itself with its speech, whose words the tests check
  at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # the install test: the freedesktop and AppStream validators, a launcher (gio) and an
  # SVG renderer
  desktop-file-utils appstream libglib2.0-bin librsvg2-bin
  # a tray host on D-Bus and a Wayland compositor without a screen, for the end-to-end tests
  python3-gi weston
  # the window managers of today's desktops, for the end-to-end tests that run under each,
  # and a tool that asks a window manager to close a window as its close button does
  kwin-x11 mutter xfwm4 openbox i3-wm wmctrl
  # a whole desktop session with its session manager, panel and settings daemon, for the
  # end-to-end tests that log out and in again and that scale the desktop
  xfce4-session xfce4-panel xfce4-notifyd xfce4-settings xfconf
  # LXQt's panel and GNOME Shell with its tray, which show the tray menu themselves, for the
  # end-to-end tests of their menus
  lxqt-panel gnome-shell gnome-shell-extension-appindicator
  # a terminal that a start-up must leave the keyboard with, for the end-to-end tests
  xterm
  # a file sync tool, for the end-to-end test of two machines sharing the store
  syncthing
  # a notes program whose notes the end-to-end test of the import makes and imports
  xpad
  # the desktop's opener of addresses, which the end-to-end test of links hands its own
  # handler to
  xdg-utils
)

packages=("${running[@]}")
case "${1:-}" in
  run) ;;
  "") packages+=("${testing[@]}") ;;
  *) echo "usage: setup.sh [run]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "setup: installing ${missing[*]}" >&2
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

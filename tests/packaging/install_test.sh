#!/bin/sh
# Installs the build into a temporary DESTDIR and compares the installed files
# with the list below.  Usage: install_test.sh BUILD-DIR
set -eu
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /opt/tv >/dev/null
actual=$(cd "$dest" && find . -type f | sort)
expected='./opt/tv/bin/tallyvol
./opt/tv/bin/tvmerge
./opt/tv/bin/tvsplit
./opt/tv/bin/tvstamp
./opt/tv/share/doc/tallyvol/changelog.Debian.gz
./opt/tv/share/doc/tallyvol/copyright
./opt/tv/share/man/man1/tallyvol.1.gz
./opt/tv/share/man/man1/tvmerge.1.gz
./opt/tv/share/man/man1/tvsplit.1.gz
./opt/tv/share/man/man1/tvstamp.1.gz
./opt/tv/share/tallyvol/SAMPLE.CNF
./opt/tv/share/tallyvol/SAMPLE.DIR'
if [ "$actual" != "$expected" ]; then
    echo "installed files differ from the expected ones:"
    printf '%s\n' "$actual"
    exit 1
fi
# The installed program runs from there and its manual page opens.
"$dest/opt/tv/bin/tallyvol" --version | grep -q '^TALLYVOL '
man -l "$dest/opt/tv/share/man/man1/tallyvol.1.gz" 2>&1 >/dev/null | { ! grep . ; }

#!/bin/sh
# The companion programs work on database files as streams: none of them may
# hold the Catalog, run its loader or saver, or the menus.  Fails when a linked
# program defines any of those routines.
set -e
bad=0
for program in "$@"; do
    found=$(nm -C "$program" | grep -E ' [TtWw] tv::(catalog|reset_catalog|allocate_tables|gettvl|load_database|save_database_as|write_catalog|menu_do|run_menu|main_menu)\(' || true)
    if [ -n "$found" ]; then
        echo "$program links what it must not:"
        echo "$found"
        bad=1
    fi
done
exit $bad

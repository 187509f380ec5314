# "${ahead[@]}" COMMAND...: runs what stands in for the desktop (the X
# server, the window manager, the accessibility bus, the screen reader's
# session) ahead of other work, as a desktop's own processes are: at a
# higher priority where the test runs as root, as it is otherwise. nice
# becomes the command, so a process started so in the background is $!,
# the one a test ends (tests/unit/ahead.sh holds that).
ahead=()
[ "$(id -u)" -eq 0 ] && ahead=(nice -n -10)

#!/bin/sh
# Filled at install time: %lib% is the installed library folder, %path% the program.
if [ -n "$LD_LIBRARY_PATH" ]; then
    LD_LIBRARY_PATH="%lib%:$LD_LIBRARY_PATH"
else
    LD_LIBRARY_PATH="%lib%"
fi
export LD_LIBRARY_PATH
exec "%path%" "$@"

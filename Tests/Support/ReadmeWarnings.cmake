# Fails when the warnings README names (the backquoted list after
# "Warnings (") differ from those the build gives every target: WARNINGS,
# the -W options of brindlemoor-warnings without -Werror and the -Wno- ones.
#   cmake -DREADME=FILE "-DWARNINGS=-Wall -Wextra ..." -P ReadmeWarnings.cmake
file(READ "${README}" text)
string(REGEX MATCH "Warnings \\(`([^`]*)`\\)" found "${text}")
if(NOT found)
  message(FATAL_ERROR "${README}: no \"Warnings (`...`)\" list found")
endif()
string(REGEX REPLACE "[ \t\r\n]+" ";" listed "${CMAKE_MATCH_1}")
list(REMOVE_ITEM listed "")
separate_arguments(built UNIX_COMMAND "${WARNINGS}")
set(missing ${built})
list(REMOVE_ITEM missing ${listed})
set(extra ${listed})
list(REMOVE_ITEM extra ${built})
if(missing OR extra)
  message(FATAL_ERROR "${README} lists the warnings \"${listed}\", the build gives \"${built}\": "
    "not in README: \"${missing}\"; not in the build: \"${extra}\"")
endif()
message(STATUS "README and the build agree on the warnings: ${built}")

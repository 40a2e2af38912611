cmake_minimum_required(VERSION 3.20)
# Writes OUT, a header naming the build's version and commit, from
# `git describe` of SOURCE_DIR ("unknown" outside a git checkout). Run at
# every build; the file is rewritten only when its text changes, so only
# what includes it is compiled again after a new commit.
set(commit unknown)
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --always --dirty
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE described RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND NOT described STREQUAL "")
    set(commit ${described})
  endif()
endif()
set(text "// Written by cmake/BuildInfo.cmake at each build.\n#pragma once\n\n#define BRINDLEMOOR_VERSION \"${VERSION}\"\n#define BRINDLEMOOR_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()

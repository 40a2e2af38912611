# Writes GameVersion.h: the build's version as replays name it, a hash of
# every source that decides how a run plays or what the package holds. The
# header is rewritten only when the hash changes.
# -D ROOT=<source root> -D OUT=<header>
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  ${ROOT}/Classes/*.cpp ${ROOT}/Classes/*.h ${ROOT}/Engine/*.cpp ${ROOT}/Engine/*.h
  ${ROOT}/Tools/AssetGen/*.cpp ${ROOT}/Tools/AssetGen/*.h)
list(SORT sources)
set(all "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH name ${ROOT} ${source})
  file(SHA256 ${source} digest)
  string(APPEND all "${name} ${digest}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)
set(text "#pragma once\n\n// Generated from the sources' hash; replays name the build by it.\n#define BRINDLEMOOR_GAME_VERSION \"${version}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()

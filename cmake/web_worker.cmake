# Writes the page's service worker: web/sw.js with the build's files and
# their SHA-256 in place of @FLOPYARD_FILES@, and a hash of them all (the
# build's name, which names its cache) in place of @FLOPYARD_BUILD@.
#   cmake -DSOURCE=web/sw.js -DOUT=<page folder> -DFILES="a;b;..." -P web_worker.cmake
set(list "")
set(all "")
foreach(name IN LISTS FILES)
  file(SHA256 "${OUT}/${name}" sum)
  string(APPEND list "\n    \"${name}\": \"${sum}\",")
  string(APPEND all "${name} ${sum}\n")
endforeach()
string(REGEX REPLACE ",$" "\n}" list "{${list}")
string(SHA256 build "${all}")
string(SUBSTRING "${build}" 0 16 build)
file(READ "${SOURCE}" text)
string(REPLACE "@FLOPYARD_FILES@" "${list}" text "${text}")
string(REPLACE "@FLOPYARD_BUILD@" "${build}" text "${text}")
file(WRITE "${OUT}/sw.js" "${text}")

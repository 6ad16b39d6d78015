# Writes the page's service worker (sw.js) from its template: the list of
# the site's files to keep offline, the size and SHA-256 of every file of the
# site (the worker keeps no answer that differs from them), and a version
# that changes whenever any file of the site changes, so a new build replaces
# the cache of the old one.
# The icons are kept too (a few hundred bytes each), so an offline visit
# finds every file the page and its manifest name. The modules are left
# out of the list, and so are the module with threads' scripts: the worker
# keeps the forms the browser runs; so is
# index.html, which the worker keeps from its answer for './'.
#   cmake -DSITE=<site folder> -DTEMPLATE=<sw.js.in> -P web_worker.cmake
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(AMORI_WEB_FILES "'./'")
set(AMORI_WEB_SUMS "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  file(SIZE ${SITE}/${file} size)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND AMORI_WEB_SUMS "\n  \"${file}\": [${size}, \"${digest}\"],")
  if(NOT file MATCHES "\\.wasm$|-threads" AND NOT file STREQUAL "index.html")
    string(APPEND AMORI_WEB_FILES ", '${file}'")
  endif()
endforeach()
string(REGEX REPLACE ",$" "\n" AMORI_WEB_SUMS "${AMORI_WEB_SUMS}")
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 AMORI_WEB_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
# configure_file leaves a file whose text is unchanged as it was: touched, it
# is newer than the files it was written from, so the next build leaves it be.
file(TOUCH ${SITE}/sw.js)

# Writes the page's service worker (sw.js) from its template: the list of
# the site's files to keep offline, and a version that changes whenever any
# file of the site changes, so a new build replaces the cache of the old one.
# The app icons are left out of the cache: the system keeps its own copy of
# the icon of an installed app, and the page never shows them.
#   cmake -DSITE=<site folder> -DTEMPLATE=<sw.js.in> -P web_worker.cmake
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(AMORI_WEB_FILES "'./'")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  if(NOT file MATCHES "^icon-")
    string(APPEND AMORI_WEB_FILES ", '${file}'")
  endif()
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 AMORI_WEB_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)

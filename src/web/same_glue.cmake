# Checks that the plain module's JavaScript is the vector module's but for
# the module's name, so that amoricompatibilimetro.js starts either .wasm,
# then puts the plain module's .wasm in the site beside the vector module's.
# The plain module is linked in a folder of its own, outside the site, so its
# script never reaches the site and stays where its link wrote it: a build
# with nothing new to link leaves the plain module and the page alone.
#   cmake -DSITE=<site folder> -DPLAIN=<the plain module's folder> -P same_glue.cmake
file(READ ${SITE}/amoricompatibilimetro.js vector)
file(READ ${PLAIN}/amoricompatibilimetro-plain.js plain)
string(REPLACE "amoricompatibilimetro-plain.wasm" "amoricompatibilimetro.wasm" plain "${plain}")
if(NOT vector STREQUAL plain)
  message(FATAL_ERROR "amoricompatibilimetro.js and amoricompatibilimetro-plain.js differ beyond the module's "
    "name: the page could not start the plain module with the vector module's JavaScript")
endif()
file(COPY_FILE ${PLAIN}/amoricompatibilimetro-plain.wasm ${SITE}/amoricompatibilimetro-plain.wasm)
# Newer than the links it comes from, so the build takes it as up to date.
file(TOUCH ${SITE}/amoricompatibilimetro-plain.wasm)

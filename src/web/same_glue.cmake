# Checks that the plain module's JavaScript is the vector module's but for
# the module's name, so that amoricompatibilimetro.js starts either .wasm,
# and removes the plain module's own copy from the site.
file(READ ${SITE}/amoricompatibilimetro.js vector)
file(READ ${SITE}/amoricompatibilimetro-plain.js plain)
string(REPLACE "amoricompatibilimetro-plain.wasm" "amoricompatibilimetro.wasm" plain "${plain}")
if(NOT vector STREQUAL plain)
  message(FATAL_ERROR "amoricompatibilimetro.js and amoricompatibilimetro-plain.js differ beyond the module's "
    "name: the page could not start the plain module with the vector module's JavaScript")
endif()
file(REMOVE ${SITE}/amoricompatibilimetro-plain.js)

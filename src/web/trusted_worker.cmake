# Puts the Trusted Types policy of the draw's workers (trusted_worker.js)
# before the workers' script Emscripten writes, once.
#   cmake -DWORKER=<name>.worker.js -DPOLICY=<trusted_worker.js> -P trusted_worker.cmake
file(READ ${WORKER} script)
file(READ ${POLICY} policy)
string(FIND "${script}" "createPolicy('default'" found)
if(found EQUAL -1)
  file(WRITE ${WORKER} "${policy}${script}")
endif()

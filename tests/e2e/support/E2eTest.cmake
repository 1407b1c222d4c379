# Included by every tests/e2e/<subsystem>/CMakeLists.txt (folders are added in name order,
# so the support's own CMakeLists.txt may come later; targets are linked by name).
set(CORVANTA_E2E_FIXTURES ${CMAKE_BINARY_DIR}/tests/e2e-fixtures)

# corvanta_e2e_test(NAME SOURCE SUBSYSTEM [PRIVATE_SESSION env...] [ARGS ...]):
# one Qt Test program, run in a tests/session.sh of its own (nested in the shared one, so
# tests run side by side), started with the TS_* settings PRIVATE_SESSION gives.
function(corvanta_e2e_test name source subsystem)
  cmake_parse_arguments(T "" "TARGET" "PRIVATE_SESSION;ARGS" ${ARGN})
  if(NOT T_TARGET)
    set(T_TARGET tst_${subsystem}_e2e)
  endif()
  if(NOT TARGET ${T_TARGET})
    add_executable(${T_TARGET} ${source})
    target_link_libraries(${T_TARGET} PRIVATE e2e_support)
  endif()
  set(_env "CORVANTA_FIXTURES=${CORVANTA_FIXTURES}" "CORVANTA_E2E_FIXTURES=${CORVANTA_E2E_FIXTURES}")
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ${T_PRIVATE_SESSION}
            ${PROJECT_SOURCE_DIR}/tests/session.sh $<TARGET_FILE:${T_TARGET}> ${T_ARGS})
  set_tests_properties(${name} PROPERTIES LABELS "e2e;${subsystem};private"
    ENVIRONMENT "${_env}" FIXTURES_REQUIRED "fixtures;e2e_fixtures" TIMEOUT 180
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

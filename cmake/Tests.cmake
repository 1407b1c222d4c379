# The rules of the session for tests declared below tests/, applied while configuring.
#
# Every test carries one of the labels unit, integration or e2e; one without a kind stops
# the configure step with its name, since the rules below go by the kind.
#
# The whole ctest run happens inside one tests/session.sh session and runs tests in
# parallel. So every test labelled `integration` or `e2e` must either take
# RESOURCE_LOCK session (it uses the session's X server, tray or sound server) or carry
# the label `private` (it starts everything it needs itself). A test that does neither
# stops the configure step with its name. Tests holding the lock run one after another,
# so those that can start a session of their own (every end-to-end test does) do that.
#
# The harness's self-check (tests/integration/harness) sets up the fixture `session`.
# Every other integration and e2e test requires it, so ctest runs the self-check first and
# does not run the rest when it fails. Exempt: tests that set up a fixture themselves (they
# make files and use no session; the engine's tests need them in trees without the harness).
#
# Tests made by gtest_discover_tests exist only when ctest runs; they get their labels from
# a file in the directory's TEST_INCLUDE_FILES, which is checked here as text.
#
# CMake 3.25 reads and sets a test's properties only in the directory that declared it, so
# the check runs at the end of each directory below tests/. CMake sets
# CMAKE_CURRENT_LIST_DIR on entering every directory; a watch on it schedules the check
# there.

function(corvanta_check_tests)
  set(loose)
  get_property(tests DIRECTORY PROPERTY TESTS)
  set(kindless)
  foreach(t IN LISTS tests)
    get_test_property(${t} LABELS labels)
    if(NOT ("unit" IN_LIST labels OR "integration" IN_LIST labels OR "e2e" IN_LIST labels))
      list(APPEND kindless ${t})
      continue()
    endif()
    if("unit" IN_LIST labels)
      continue()
    endif()
    get_test_property(${t} RESOURCE_LOCK locks)
    if(NOT ("session" IN_LIST locks OR "private" IN_LIST labels))
      list(APPEND loose ${t})
    endif()
    get_test_property(${t} FIXTURES_SETUP sets)
    if(NOT sets)
      set_property(TEST ${t} APPEND PROPERTY FIXTURES_REQUIRED session)
    endif()
  endforeach()

  # Discovered tests: each line that gives integration or e2e labels must also give the
  # label private or the session lock.
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  foreach(f IN LISTS includes)
    if(NOT EXISTS ${f})
      continue()
    endif()
    file(STRINGS ${f} lines REGEX "LABELS")
    foreach(line IN LISTS lines)
      if(line MATCHES "LABELS \"[^\"]*(integration|e2e)" AND NOT line MATCHES
         "LABELS \"[^\"]*private|RESOURCE_LOCK \"?session")
        list(APPEND loose "the tests labelled in ${f}")
      endif()
    endforeach()
  endforeach()

  if(kindless)
    list(JOIN kindless "\n  " names)
    message(FATAL_ERROR "Every test carries one of the labels unit, integration or e2e (the "
      "session rules go by them). In ${CMAKE_CURRENT_SOURCE_DIR} these have none:\n  ${names}")
  endif()
  if(loose)
    list(JOIN loose "\n  " names)
    message(FATAL_ERROR "Integration and e2e tests share one session; each needs "
      "RESOURCE_LOCK session (it uses the session's X server, tray or sound server) or the "
      "label private (it starts what it needs itself). In ${CMAKE_CURRENT_SOURCE_DIR} these "
      "have neither:\n  ${names}")
  endif()
endfunction()

function(_corvanta_schedule_test_check variable access)
  # Outside tests/ (bench/, a sibling) the folder variable is not defined.
  if(NOT access STREQUAL "MODIFIED_ACCESS" OR NOT DEFINED CORVANTA_TESTS_SOURCE_DIR)
    return()
  endif()
  cmake_path(IS_PREFIX CORVANTA_TESTS_SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE below)
  get_property(scheduled DIRECTORY PROPERTY CORVANTA_TESTS_CHECKED)
  if(below AND NOT scheduled)
    set_property(DIRECTORY PROPERTY CORVANTA_TESTS_CHECKED TRUE)
    cmake_language(DEFER CALL corvanta_check_tests)
  endif()
endfunction()

set(CORVANTA_TESTS_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
variable_watch(CMAKE_CURRENT_LIST_DIR _corvanta_schedule_test_check)

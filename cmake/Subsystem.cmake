# corvanta_subsystem(NAME dep...): a static library of every .cpp/.h in the calling folder,
# or an interface library while the folder holds only headers.
#
# Headers are included by folder ("controls/Form.h"). A library sees its own folder and,
# through its dependencies, theirs: no other. Each folder is made visible through an
# include root of its own in the build tree, <build>/include/<folder>/, which holds only
# a link to that folder; so an include against the direction of the arrows names a header
# that is not on the library's path, and the build fails.
function(corvanta_subsystem name)
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(_root ${CMAKE_BINARY_DIR}/include/${_folder})
  file(MAKE_DIRECTORY ${_root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${_root}/${_folder} SYMBOLIC)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_sources)
    add_library(${name} STATIC ${_sources} ${_headers})
    target_include_directories(${name} PUBLIC ${_root})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${_root})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

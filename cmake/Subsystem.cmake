# corvanta_subsystem(NAME dep...): a static library of every .cpp/.h in the calling folder,
# or an interface library while the folder holds only headers.
#
# Headers are included by their folder below src/ ("controls/Form.h", "engine/input/
# Decoder.h"). A library sees its own folder and, through its dependencies, theirs: no
# other. Each folder is made visible through an include root of its own in the build tree,
# <build>/include/<folder, its slashes as dots>/, which holds only a link to that folder at
# its path; so an include against the direction of the arrows names a header that is not
# on the library's path, and the build fails. A folder's own root also reaches the folders
# inside it, which are rooms below it.
function(corvanta_subsystem name)
  file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "." _rootName ${_folder})
  set(_root ${CMAKE_BINARY_DIR}/include/${_rootName})
  get_filename_component(_parent ${_root}/${_folder} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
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

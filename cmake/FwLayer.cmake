# fw_layer(<target> <folder> PUBLIC_DEPS ...): one object library per layer, made of
# every .cpp below <folder>. Components register themselves by name from static
# initialisers, so programs link the layers' objects whole (fw_link_layers below)
# rather than through an archive that would drop unreferenced registrations.
function(fw_layer target folder)
  cmake_parse_arguments(L "" "" "PUBLIC_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(srcs)
    add_library(${target} OBJECT ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${L_PUBLIC_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${L_PUBLIC_DEPS})
  endif()
endfunction()

# Links the given layers' objects into a program (each layer must be named directly).
function(fw_link_layers target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

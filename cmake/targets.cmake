# What every target of the project shares: the include roots and the warnings.
add_library(zd_options INTERFACE)
target_include_directories(zd_options INTERFACE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
target_compile_options(zd_options INTERFACE -Wall -Wextra -Werror)

# Records, values and the platform's wide texts are the same bytes under several types.
target_compile_options(zd_options INTERFACE -fno-strict-aliasing)

# Sets `out` to the sources below `folder`. A sub-folder named after the other platform is left out.
function(zd_sources out folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.cpp)
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "(^|/)posix/")
    else()
        list(FILTER sources EXCLUDE REGEX "(^|/)windows/")
    endif()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A static library of the sources below `folder`, standing on the libraries that follow.
function(zd_layer name folder)
    zd_sources(sources ${folder})
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC ${ARGN})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
endfunction()

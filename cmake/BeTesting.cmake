# be_add_gtest(NAME <name> SOURCES <files...> [LABELS <labels...>] [DEPENDS <targets...>]
#              [LIBRARIES <targets...>] [PUBLIC_HEADERS_ONLY])
#
# Builds one GoogleTest program linked against the kits and registers each of its test cases
# with CTest. Tests look inside the kits (the test hooks of WindowTesting.h, the offscreen
# display and the X11 one, the wire formats), so they link be_backend, the kits with all their
# internals in view; PUBLIC_HEADERS_ONLY links be alone, for a test that must see what a
# program written for the platform sees. Test programs find the other programs of the build
# through BE_BIN_DIR and the source tree through BE_SOURCE_DIR. Label "messaging" marks the
# tests that the ThreadSanitizer build of `make check` runs; "x11" marks tests that need Xvfb.
# The x11 tests share one server, its pointer and its keyboard focus, so they run one at a time
# (beside the other tests).
find_package(GTest REQUIRED)
include(GoogleTest)

function(be_add_gtest)
    cmake_parse_arguments(ARG "PUBLIC_HEADERS_ONLY" "NAME" "SOURCES;LABELS;DEPENDS;LIBRARIES" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(kits be_backend)
    if(ARG_PUBLIC_HEADERS_ONLY)
        set(kits be)
    endif()
    target_link_libraries(${ARG_NAME} PRIVATE ${kits} ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock)
    # The header-only helpers of tests/common (ProcessSignal.h) are there for every test.
    target_include_directories(${ARG_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
    target_compile_definitions(${ARG_NAME} PRIVATE
        BE_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
        BE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    if(ARG_DEPENDS)
        add_dependencies(${ARG_NAME} ${ARG_DEPENDS})
    endif()
    set(properties LABELS "${ARG_LABELS}" TIMEOUT 120)
    if("x11" IN_LIST ARG_LABELS)
        list(APPEND properties RESOURCE_LOCK x11_server)
    endif()
    gtest_discover_tests(${ARG_NAME}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
endfunction()

# The Java bridge. With a JDK, the platform's JNI bridge is built for real, and its test runs a
# Java virtual machine (loaded at run time from the path found here) over our stand-in classes of
# java/, compiled by javac at build time. Without one there is no JNI bridge and the test skips.
if(NOT DEFINED JAVA_HOME AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
    set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI QUIET)
find_package(Java QUIET COMPONENTS Development)

if(JNI_FOUND)
    target_include_directories(halvorn_platform PRIVATE ${JNI_INCLUDE_DIRS})
    target_compile_definitions(halvorn_platform PRIVATE HALVORN_HAVE_JNI=1)
endif()

if(TARGET halvorn_tests AND JNI_FOUND AND Java_JAVAC_EXECUTABLE AND JAVA_JVM_LIBRARY)
    file(GLOB java_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/java/halvorn/bridge/*.java)
    set(java_classes ${CMAKE_CURRENT_BINARY_DIR}/java-classes)
    add_custom_command(
        OUTPUT ${java_classes}/halvorn/bridge/PlayerActivity.class
        COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${java_classes} ${java_sources}
        DEPENDS ${java_sources}
        COMMENT "Compiling the Java stand-in classes")
    add_custom_target(halvorn_java_classes DEPENDS ${java_classes}/halvorn/bridge/PlayerActivity.class)
    add_dependencies(halvorn_tests halvorn_java_classes)
    target_include_directories(halvorn_tests PRIVATE ${JNI_INCLUDE_DIRS})
    target_compile_definitions(halvorn_tests PRIVATE HALVORN_JAVA_CLASSES="${java_classes}"
        HALVORN_LIBJVM="${JAVA_JVM_LIBRARY}")
endif()

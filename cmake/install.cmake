# The installed package a bank's app links: libekyc.so (the module, its QML modules and their
# resources) over libekyc_sdk.so (the on-device checks), the TensorFlow Lite runtime beside them,
# the public headers and the package configuration. Everything inside the tree finds the rest
# relative to itself, so the tree may be moved or copied into an app's own build.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(EKYC_PACKAGE_OUTPUT_DIR "${CMAKE_BINARY_DIR}/package/lib")

# The checks alone. The static library the tree builds goes in whole, so an app that links only
# the checks gets all of them.
add_library(ekyc_sdk_shared SHARED)
target_link_libraries(ekyc_sdk_shared PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,ekyc_sdk>")
target_include_directories(ekyc_sdk_shared INTERFACE
  "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
target_link_libraries(ekyc_sdk_shared INTERFACE "$<INSTALL_INTERFACE:EKyc::tflite_c>")
set_target_properties(ekyc_sdk_shared PROPERTIES
  OUTPUT_NAME ekyc_sdk EXPORT_NAME sdk VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
  LIBRARY_OUTPUT_DIRECTORY "${EKYC_PACKAGE_OUTPUT_DIR}" INSTALL_RPATH "$ORIGIN")

# The package's build settings: the bank's values as in the tree, but no default model folder
# (the tree's is a folder of this machine); the host names its own.
set(EKYC_ASSET_BUNDLE_ROOT "")
configure_file("${CMAKE_SOURCE_DIR}/ekyc/platform/build_settings_defaults.h.in"
               "${CMAKE_BINARY_DIR}/package/generated/ekyc/platform/build_settings_defaults.h" @ONLY)
unset(EKYC_ASSET_BUNDLE_ROOT) # the cache's value again
add_library(ekyc_package_settings OBJECT "${CMAKE_SOURCE_DIR}/ekyc/platform/build_settings.cpp")
target_include_directories(ekyc_package_settings PRIVATE "${CMAKE_BINARY_DIR}/package/generated"
                                                         "${CMAKE_SOURCE_DIR}")
target_link_libraries(ekyc_package_settings PRIVATE Qt6::Core ekyc_warnings)

# The module. It links the checks as the shared library above (listed first, so the linker takes
# them from there and not from the static copy), so one process holds one set of checks and one
# SDK environment whichever of the two targets an app links.
# Its own build settings come first, so the tree's copy is never taken from the archive.
add_library(ekyc_shared SHARED $<TARGET_OBJECTS:ekyc_package_settings>
                               $<TARGET_OBJECTS:ekyc_qt_camera_objects>)
target_link_libraries(ekyc_shared
  PUBLIC ekyc_sdk_shared Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick Qt6::QuickControls2
         Qt6::Multimedia QCoro6::Core QCoro6::Network QCoro6::Qml QCoro6::Quick
  PRIVATE ekyc)
# The module's static library goes in whole. Through its QML modules, which link back to it, it
# appears more than once on the link line, which the WHOLE_ARCHIVE link feature refuses.
target_link_options(ekyc_shared PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:ekyc>"
                                        "LINKER:--no-whole-archive")
target_include_directories(ekyc_shared INTERFACE "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
set_target_properties(ekyc_shared PROPERTIES
  OUTPUT_NAME ekyc EXPORT_NAME ekyc VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
  LIBRARY_OUTPUT_DIRECTORY "${EKYC_PACKAGE_OUTPUT_DIR}" INSTALL_RPATH "$ORIGIN")

# The headers of both need C++20; a host's own targets get it from them.
target_compile_features(ekyc_sdk_shared INTERFACE cxx_std_20)
target_compile_features(ekyc_shared INTERFACE cxx_std_20)

# A release install ships without debug information (a hundred megabytes of it in the module);
# other configurations strip with `cmake --install … --strip`.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()

# Two export sets, so that a tool asking for the checks alone never looks for Qt.
install(TARGETS ekyc_sdk_shared EXPORT EKycSdkTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS ekyc_shared EXPORT EKycModuleTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The runtime has no SONAME and the tree's libraries carry a run path into the npm cache from
# linking against it; inside the installed tree they find it beside themselves.
install(FILES "${EKYC_TFLITE_DIR}/linux_x86_64/libtensorflowlite_c.so"
        DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY "${EKYC_TFLITE_DIR}/include/" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
foreach(library ekyc ekyc_sdk)
  install(CODE "file(RPATH_SET FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/lib${library}.so.${PROJECT_VERSION}\" NEW_RPATH \"\$ORIGIN\")")
endforeach()

# Public headers: the entry headers of the module (its entry, the seams a host implements, the
# channels and the Qt camera it may use, the log) and of the checks (card and face checks from a
# frame, frame conversion, the environment, the log); the rest follows from their includes.
include("${CMAKE_CURRENT_LIST_DIR}/public_headers.cmake")
ekyc_public_header_closure(EKYC_PUBLIC_HEADERS
  ekyc/helpers/log.h
  ekyc/main/ekyc_module.h
  ekyc/main/ekyc_version.h
  ekyc/platform/build_settings.h
  ekyc/platform/camera/camera_controller.h
  ekyc/platform/camera/camera_frame.h
  ekyc/platform/camera/camera_service.h
  ekyc/platform/camera/camera_types.h
  ekyc/platform/camera/qt_camera_service.h
  ekyc/platform/host_bridge/host_messenger.h
  ekyc/platform/host_bridge/method_channel.h
  ekyc/platform/host_bridge/standard_method_codec.h
  ekyc/platform/platform.h
  ekyc/platform/url_launcher.h
  ekyc_sdk/src/ai_service/models/model_contracts.h
  ekyc_sdk/src/card_validation/card_validation.h
  ekyc_sdk/src/face_validation/face_validation.h
  ekyc_sdk/src/utils/image_utils.h
  ekyc_sdk/src/utils/sdk_environment.h
  ekyc_sdk/src/utils/sdk_log.h
)
foreach(header ${EKYC_PUBLIC_HEADERS})
  get_filename_component(folder "${header}" DIRECTORY)
  install(FILES "${CMAKE_SOURCE_DIR}/${header}" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/${folder}")
endforeach()

# The integrators' check of model files and frame dumps. The tree's tool reads the tree's models
# by default; the installed one reads ./assets/models unless given --dir or EKYC_ASSETS_DIR.
add_executable(ekyc_sdk_package_cli "${CMAKE_SOURCE_DIR}/tools/ekyc_sdk_cli/main.cpp")
target_link_libraries(ekyc_sdk_package_cli PRIVATE ekyc_sdk_cli ekyc_warnings)
target_compile_definitions(ekyc_sdk_package_cli PRIVATE EKYC_DEFAULT_ASSETS_DIR="assets")
set_target_properties(ekyc_sdk_package_cli PROPERTIES
  OUTPUT_NAME ekyc-sdk RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/package/bin")
install(TARGETS ekyc_sdk_package_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "file(RPATH_SET FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ekyc-sdk\" NEW_RPATH \"\$ORIGIN/../${CMAKE_INSTALL_LIBDIR}\")")

set(EKYC_PACKAGE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/EKyc")
install(EXPORT EKycSdkTargets NAMESPACE EKyc:: DESTINATION "${EKYC_PACKAGE_DIR}")
install(EXPORT EKycModuleTargets NAMESPACE EKyc:: DESTINATION "${EKYC_PACKAGE_DIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/EKycConfig.cmake.in"
                              "${CMAKE_BINARY_DIR}/package/EKycConfig.cmake"
                              INSTALL_DESTINATION "${EKYC_PACKAGE_DIR}")
write_basic_package_version_file("${CMAKE_BINARY_DIR}/package/EKycConfigVersion.cmake"
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_BINARY_DIR}/package/EKycConfig.cmake"
              "${CMAKE_BINARY_DIR}/package/EKycConfigVersion.cmake"
        DESTINATION "${EKYC_PACKAGE_DIR}")
install(FILES "${CMAKE_SOURCE_DIR}/CHANGELOG.md" "${CMAKE_SOURCE_DIR}/docs/INTEGRATING.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

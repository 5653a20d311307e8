# The pixel code of the checks: frame conversion, crop, turn and sampling over the Highway
# kernels, plain C++ that needs nothing but Highway. The sdk builds it, and so do the fuzz tree
# and the arm64 cross build of its exactness tests (tests/unit/ekyc_sdk/arm64). The including
# directory must provide the target `hwy::hwy`.
set(EKYC_SDK_PIXEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/utils/camera_image.h
  ${CMAKE_CURRENT_LIST_DIR}/src/utils/rgba_image.h
  ${CMAKE_CURRENT_LIST_DIR}/src/utils/result.h
  ${CMAKE_CURRENT_LIST_DIR}/src/utils/image_utils.h
  ${CMAKE_CURRENT_LIST_DIR}/src/utils/image_utils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/utils/yuv_formula.h
  ${CMAKE_CURRENT_LIST_DIR}/src/utils/pixel_kernels.h
  ${CMAKE_CURRENT_LIST_DIR}/src/utils/pixel_kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/utils/sdk_config.h
  ${CMAKE_CURRENT_LIST_DIR}/src/utils/sdk_config.cpp
)
# x86-64 picks at run time among SSE4, AVX2 and AVX-512 (SSSE3 would only add code: the few
# machines without SSE4 take the one-pixel loops). arm64 always has NEON: one static form.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(_ekyc_hwy_policy HWY_COMPILE_ONLY_STATIC)
else()
  set(_ekyc_hwy_policy "HWY_DISABLED_TARGETS=HWY_SSSE3")
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/src/utils/pixel_kernels.cpp
                            PROPERTIES COMPILE_DEFINITIONS "${_ekyc_hwy_policy}")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/src/utils/pixel_kernels.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/src/utils/image_utils.cpp
                            PROPERTIES COMPILE_OPTIONS "-O3")

# Values that belong to the bank, not to the module's logic. The defaults are
# placeholders under the reserved .example domain, except the development
# backend, which is the local sandbox. A bank build passes its own with -D.
set(EKYC_BASE_URL_DEV "http://127.0.0.1:8787/" CACHE STRING "Development backend base URL (ends with /)")
set(EKYC_BASE_URL_PILOT "https://pilot-api.kelvora.example/" CACHE STRING "Pilot backend base URL (ends with /)")
set(EKYC_BASE_URL_PROD "https://api.kelvora.example/" CACHE STRING "Production backend base URL (ends with /)")
set(EKYC_DEFAULT_LOGO_URL "https://static.kelvora.example/orin/logo.png" CACHE STRING "Banner logo when the host gives none")
set(EKYC_HOTLINE "1900 0000" CACHE STRING "Customer hotline shown in dialogs")
set(EKYC_REGISTRATION_LINK "https://kelvora.example/orin/dang-ky" CACHE STRING "Sign-up page of the digital-banking product")
set(EKYC_DOC_PAYMENT_ACCOUNT_URL "https://kelvora.example/docs/dieu-kien-tai-khoan-thanh-toan.pdf" CACHE STRING "Payment-account general conditions")
set(EKYC_DOC_DEBIT_CARD_URL "https://kelvora.example/docs/dieu-kien-the-ghi-no.pdf" CACHE STRING "Debit-card general conditions")
set(EKYC_DOC_EBANKING_URL "https://kelvora.example/docs/dieu-kien-ngan-hang-dien-tu" CACHE STRING "Electronic-banking general conditions")
# Folder holding the application's "assets/" (the on-device checks' model files); the default is
# the build tree, where the model kit writes them.
get_filename_component(_ekyc_bundle_default "${EKYC_ASSETS_DIR}" DIRECTORY)
set(EKYC_ASSET_BUNDLE_ROOT "${_ekyc_bundle_default}" CACHE PATH "Folder that holds the module's assets/ folder")
# Limits of the backend client. The silence time-out (30 s) ends a call whose server falls
# quiet; these end one that keeps dripping, and refuse answers no real endpoint sends.
set(EKYC_API_DEADLINE_SECONDS 60 CACHE STRING "Longest a JSON call may take in all, in seconds")
set(EKYC_UPLOAD_DEADLINE_SECONDS 300 CACHE STRING "Longest an upload (photo, liveness video) may take in all, in seconds")
set(EKYC_MAX_ANSWER_BYTES 2097152 CACHE STRING "Largest answer body the module reads, in bytes")

foreach(limit EKYC_API_DEADLINE_SECONDS EKYC_UPLOAD_DEADLINE_SECONDS EKYC_MAX_ANSWER_BYTES)
  if(NOT ${limit} MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "${limit} must be a positive whole number")
  endif()
endforeach()

foreach(url EKYC_BASE_URL_DEV EKYC_BASE_URL_PILOT EKYC_BASE_URL_PROD)
  if(NOT ${url} MATCHES "/$")
    message(FATAL_ERROR "${url} must end with /")
  endif()
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/platform/build_settings_defaults.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/ekyc/platform/build_settings_defaults.h @ONLY)
target_include_directories(ekyc PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)

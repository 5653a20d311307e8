# The face checks: detector, liveness classifier, their workers and the face rules.
target_sources(ekyc_sdk PRIVATE
  src/ai_service/models/anchor.h
  src/ai_service/models/anchor_option.h
  src/ai_service/models/options_face.h
  src/ai_service/models/detection.h
  src/ai_service/models/landmark.h
  src/ai_service/detector.h src/ai_service/detector.cpp
  src/ai_service/face_liveness.h src/ai_service/face_liveness.cpp
  src/utils/util_face.h src/utils/util_face.cpp
  src/utils/sdk_numbers.h src/utils/sdk_numbers.cpp
  src/utils/throttler.h src/utils/throttler.cpp
  src/utils/mailbox.h
  src/utils/messages.h
  src/utils/converted_frame.h src/utils/converted_frame.cpp
  src/utils/isolate_worker.h
  src/utils/detect_isolate.h src/utils/detect_isolate.cpp
  src/utils/face_liveness_isolate.h src/utils/face_liveness_isolate.cpp
  src/face_validation/face_validation_class.h src/face_validation/face_validation_class.cpp
  src/face_validation/face_validation.h src/face_validation/face_validation.cpp
  src/callback/face_validation_callback.h
)
find_package(Threads REQUIRED)
target_link_libraries(ekyc_sdk PUBLIC Threads::Threads)

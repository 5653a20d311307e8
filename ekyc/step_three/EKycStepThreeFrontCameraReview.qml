import EKyc

// Confirms what the backend read from the front: name, identity number, date of birth.
EKycStepThreeCardReview {
    id: review
    objectName: "EKycStepThreeFrontCameraReview"
    namePrefix: "stepThreeFrontReview"
    heading: "Xác nhận thông tin mặt trước CMND/ CCCD"

    property string name
    property string pid
    property string dob

    rows: [{title: "Họ và tên", content: name, wraps: false},
        {title: "Số CMND/ CCCD", content: pid, wraps: false},
        {title: "Ngày sinh", content: dob, wraps: false}]

    onRetake: {
        EventHelper.registerEventOnly("REGISTER_eKYC_OCR_CMND_F_RETRY")
        EKycStepThreeNotifier.clearCapturedFrontImage()
        // The capture screen below starts its camera again when this one closes.
        Navigator.popPage()
    }
    onProceed: {
        EventHelper.registerEventOnly("REGISTER_eKYC_OCR_CMND_F")
        Navigator.pushScreen("EKycStepThreeBackCamera")
    }
}

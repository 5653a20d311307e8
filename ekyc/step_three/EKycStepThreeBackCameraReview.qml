import EKyc

// Confirms what the backend read from the back: issue date, expiry (from the front answer; an
// old card's back has none) and the issuing place.
EKycStepThreeCardReview {
    id: review
    objectName: "EKycStepThreeBackCameraReview"
    namePrefix: "stepThreeBackReview"
    heading: "Xác nhận thông tin mặt sau CMND/ CCCD"

    property string issueDate
    property string doe
    property string issueLoc
    property string type

    rows: {
        const shown = [{title: "Ngày cấp", content: issueDate, wraps: false}]
        if (type !== "old_back")
            shown.push({title: "Ngày hết hạn", content: doe, wraps: false})
        shown.push({title: "Nơi cấp", content: issueLoc, wraps: true})
        return shown
    }

    onRetake: {
        EventHelper.registerEventOnly("REGISTER_eKYC_OCR_CMND_B_RETRY")
        EKycStepThreeNotifier.clearCapturedBackImage()
        Navigator.popPage()
    }
    onProceed: {
        EventHelper.registerEventOnly("REGISTER_eKYC_OCR_CMND_B")
        Navigator.pushScreen("EKycStepThreeLivenessInstruction")
    }
}

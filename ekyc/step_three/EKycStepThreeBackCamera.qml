// The back side of the identity card.
EKycStepThreeCardCameraScreen {
    objectName: "EKycStepThreeBackCamera"
    backSide: true
}

// The front side of the identity card.
EKycStepThreeCardCameraScreen {
    objectName: "EKycStepThreeFrontCamera"
    backSide: false
}

EKycStepFourTitleWithIcon {
    icon: "qrc:/EKyc/assets/step_four/ic_home.svg"
}

EKycStepFourTitleWithIcon {
    icon: "qrc:/EKyc/assets/step_four/ic_point.svg"
    iconWidth: 14
    iconHeight: 10
}

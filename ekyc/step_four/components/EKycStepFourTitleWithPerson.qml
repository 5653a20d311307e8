EKycStepFourTitleWithIcon {
    icon: "qrc:/EKyc/assets/step_four/ic_person.svg"
    title: "NGƯỜI GIỚI THIỆU"
}

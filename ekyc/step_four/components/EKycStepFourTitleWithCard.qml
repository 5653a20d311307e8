EKycStepFourTitleWithIcon {
    icon: "qrc:/EKyc/assets/step_four/ic_credit_card.svg"
    title: "Thông tin kích hoạt thẻ"
}

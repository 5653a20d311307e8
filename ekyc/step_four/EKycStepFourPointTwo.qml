import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components
import EKyc.StepFour.Components
import EKyc.StepFour.Components.CheckedButtons
import EKyc.StepFour.Components.ChooseAddress
import EKyc.StepFour.Components.MultipleCards
import EKyc.StepFour.Components.OpenVirtualCard
import EKyc.StepFour.Components.SingleCard

// Step 4.2: the account being opened and the services that come with it: the online-banking
// login, the debit card with its virtual card and security question, where the card is
// delivered, the branch for transactions and a staff referral code. Every value lives in the
// step-four state: the form fields are written at once and silently, the answers and flags
// through their setters, which redraw the screen.
Page {
    id: screen
    objectName: "EKycStepFourPointTwo"

    // The screen's own store: the backend's address for card pictures, the referral lookup's
    // debouncer and whether the service package is open.
    property string baseUrl
    property bool baseUrlKnown: false
    readonly property var debouncer: EKycStepFourNotifier.createReferralDebouncer(screen)
    property bool detailsShown: false

    // Set once this showing has asked for the data, so a load of an earlier showing is not taken
    // for this one's.
    property bool started: false
    readonly property bool loaded: started && EKycStepFourNotifier.isLeadInfo42Loaded
    readonly property bool loading: !started || EKycStepFourNotifier.isLoadingLeadInfo42
    readonly property var form: loaded ? EKycStepFourNotifier.fourPointTwoRequestModel : ({})
    readonly property var lead: loaded ? EKycStepFourNotifier.leadInfoResponseModel.data || {} : ({})
    readonly property int openPrimeCard: EKycStepFourNotifier.openPrimeCard
    readonly property int receiveCardAt: EKycStepFourNotifier.receiveCardAt
    readonly property var cardModels: EKycStepFourNotifier.cardModels
    // The province lists as this showing loaded them, read once: the choosers take them when
    // they are made, and a redraw of the state does not rebuild them.
    property var provinceList: []
    property var branchProvinceList: []
    property bool ready: false
    onLoadedChanged: {
        if (loaded) {
            provinceList = EKycStepFourNotifier.provinceInfos
            branchProvinceList = EKycStepFourNotifier.provinceInfosHasBrannch
        }
        ready = loaded
    }

    background: Rectangle { color: "white" }

    function load() {
        EKycStepFourNotifier.loadLeadInfo42()
        EKycStepFourNotifier.getListCards()
    }

    Component.onCompleted: {
        Qt.callLater(() => {
            screen.baseUrl = EKycStepFourNotifier.baseUrl()
            screen.baseUrlKnown = true
        })
        LoadingOverlay.show()
        load()
        started = true
    }
    // The overlay shows while the data loads; a failed load leaves the screen usable.
    onLoadingChanged: loading ? LoadingOverlay.show() : LoadingOverlay.hide()
    Component.onDestruction: LoadingOverlay.hide()

    Connections {
        target: screen.debouncer
        function onDue() { EKycStepFourNotifier.getDAO() }
    }

    // The fields and choice rows show the state again at every redraw, as fresh ones would. The
    // form is read from the state itself: the screen's own copy may not have followed yet.
    Connections {
        target: EKycStepFourNotifier
        function onChanged() {
            const form = screen.started && EKycStepFourNotifier.isLeadInfo42Loaded
                       ? EKycStepFourNotifier.fourPointTwoRequestModel : {}
            userName.rebuild(form.userNameRegisterOrin || "", EKycStepFourNotifier.errUserName)
            email.rebuild(form.email || "", EKycStepFourNotifier.errEmail)
            referral.rebuild(EKycStepFourNotifier.daoNumber, "")
            cardButtons.rebuild()
            if (cardArea.item && cardArea.item.reselect)
                cardArea.item.reselect()
            if (virtualCard.item)
                virtualCard.item.rebuild()
            if (deliveryArea.item && deliveryArea.item.rebuild)
                deliveryArea.item.rebuild()
        }
    }

    // A file name from the backend stays one query value, whatever it holds.
    function pictureAddress(fileName) {
        return baseUrl + "user-api/lead-auth/public/api/card/images?fileName="
                + encodeURIComponent(fileName || "")
    }

    function setField(key, value) {
        EKycStepFourNotifier.setFourPointTwoField(key, value)
    }

    // A new 4.1 takes this screen's place. When the 4.1 that led here lies below, it gives way
    // to the new one, so going back and forth never piles up screens.
    function goBack() {
        flick.dropFocus()
        EventHelper.registerEventOnly("REGISTER_eKYC_VAS_BACK")
        const below = StackView.index > 0 ? StackView.view.get(StackView.index - 1) : null
        if (below && below.objectName === "EKycStepFourPointOne")
            Navigator.popPage()
        Navigator.replaceScreen("EKycStepFourPointOne")
    }

    function answerCardQuestion(index) {
        flick.dropFocus()
        EKycStepFourNotifier.setFourPointTwoField("isRegisterCard", index === 0)
        if (index === 0) {
            // Delivery to the address is the default.
            EKycStepFourNotifier.setReceiveCardAt(0)
            EKycStepFourNotifier.setFourPointTwoField("isReceiveAtHome", true)
        }
        if (cardModels.length === 1)
            EKycStepFourNotifier.setFourPointTwoField("cardRegister",
                                                      index === 0 ? cardModels[0].cardType : "")
        EKycStepFourNotifier.setOpenPrimeCard(index)
        EKycStepFourNotifier.setErrCardRegister()
    }

    header: Rectangle {
        objectName: "stepFourTwoHeader"
        height: 56
        color: "white"

        Item {
            id: backIcon
            objectName: "stepFourTwoBack"
            x: 8
            width: 40
            height: 40
            anchors.verticalCenter: parent.verticalCenter

            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize: Qt.size(48, 48)
                source: "qrc:/EKyc/assets/images/ic_back.svg"
            }

            EKycPressFeedback {
                radius: 20
                pressed: backArea.pressed
            }

            MouseArea {
                id: backArea
                anchors.fill: parent
                onClicked: screen.goBack()
            }

            Accessible.role: Accessible.Button
            Accessible.name: "Quay lại"
            Accessible.onPressAction: screen.goBack()
        }

        Text {
            anchors.left: backIcon.right
            anchors.leftMargin: 4
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "4.2   Xác nhận dịch vụ"
            elide: Text.ElideRight
            color: EKycColors.mainText
            font.family: Fonts.bold
            font.pixelSize: 16
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    EKycScrollPage {
        id: flick
        objectName: "stepFourTwo"
        contentHeight: Math.max(content.implicitHeight + 24, height)

        Column {
            id: content
            x: 16
            y: 8
            width: flick.width - 32
            spacing: 12

            EKycStepFourTitleWithPointer {
                width: parent.width
                title: "TÀI KHOẢN THANH TOÁN"
            }

            EKycStepFourTitleContentWithDot {
                objectName: "stepFourTwoAccountNumber"
                width: parent.width
                title: "Số tài khoản:"
                content: !screen.loaded ? ""
                         : screen.lead.type === "SPECIAL" ? screen.lead.accountNumber || ""
                         : "Số tài khoản sẽ gửi về số\nđiện thoại bạn đăng ký"
            }

            EKycStepFourTitleContentWithDot {
                objectName: "stepFourTwoFee"
                width: parent.width
                visible: screen.loaded
                title: "Phí mở tài khoản số đẹp:\n(đã bao gồm VAT)"
                content: screen.loaded ? EKycStepFourNotifier.formatFee(
                                             screen.lead.onlineFeeAmount || "",
                                             screen.lead.feeCurrency || "") : ""
            }

            EKycStepFourTitleContentWithDot {
                width: parent.width
                title: "Phí duy trì tài khoản:"
                content: "Miễn phí trong năm đầu tiên"
            }

            Item {
                width: parent.width
                height: Math.max(orinTitle.implicitHeight, detailButton.implicitHeight)

                EKycStepFourTitleWithPointer {
                    id: orinTitle
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - detailButton.width - 8
                    title: "NGÂN HÀNG SỐ KELVORA ORIN"
                }

                EKycDetailButton {
                    id: detailButton
                    objectName: "stepFourTwoDetails"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    onPressed: {
                        flick.dropFocus()
                        screen.detailsShown = !screen.detailsShown
                    }
                }
            }

            DetailKelvoraORIN {
                width: parent.width
                visible: screen.detailsShown
            }

            EKycStepFourTitleContentWithDot {
                width: parent.width
                title: "Tên đăng nhập Kelvora Orin"
            }

            EKycEditText {
                id: userName
                objectName: "stepFourTwoUserName"
                width: parent.width
                accessibleName: "Tên đăng nhập Kelvora Orin"
                hintText: "Vui lòng nhập tên đăng nhập Kelvora Orin"
                value: screen.form.userNameRegisterOrin || ""
                maxLength: 50
                enabled: EKycStepFourNotifier.shouldEnableUserNameRegisterOrin
                errorText: EKycStepFourNotifier.errUserName
                callback: text => EKycStepFourNotifier.setFourPointTwoField(
                              "userNameRegisterOrin", text.trim())
                onEditTextLostFocus: EKycStepFourNotifier.validateUsernameORIN()
            }

            EKycStepFourTitleContentWithDot {
                width: parent.width
                title: "Phương thức nhập OTP"
                content: "Smart OTP"
            }

            EKycStepFourTitleContentWithDot {
                width: parent.width
                title: "Gói dịch vụ"
                content: "eKYC"
            }

            EKycStepFourTitleContentWithDot {
                width: parent.width
                title: "Email đăng ký dịch vụ"
                required: true
            }

            EKycEditText {
                id: email
                objectName: "stepFourTwoEmail"
                width: parent.width
                accessibleName: "Email đăng ký dịch vụ"
                hintText: "Vui lòng nhập email để nhận thông tin giao dịch"
                value: screen.form.email || ""
                maxLength: 35
                errorText: EKycStepFourNotifier.errEmail
                callback: text => EKycStepFourNotifier.setFourPointTwoField("email", text.trim())
                onEditTextLostFocus: EKycStepFourNotifier.validateEmail()
            }

            EKycStepFourTitleWithPointer {
                width: parent.width
                title: "THẺ RÚT TIỀN VÀ THANH TOÁN QUỐC TẾ"
            }

            EKycMediumText {
                width: parent.width
                text: "Tôi muốn mở thẻ rút tiền và thanh toán"
                color: EKycColors.mainText
                fontSize: 14
            }

            EKycCheckedButtons {
                id: cardButtons
                objectName: "stepFourTwoCardQuestion"
                items: EKycStepFourNotifier.cardQuestionButtons
                selectedIndex: screen.openPrimeCard
                onChoice: model => screen.answerCardQuestion(model.index)
            }

            // An empty line when there is no error.
            Text {
                objectName: "stepFourTwoCardQuestionError"
                width: parent.width
                text: EKycStepFourNotifier.errCardRegister
                wrapMode: Text.Wrap
                color: EKycColors.error
                font.family: Fonts.medium
                font.pixelSize: 12
            }

            EKycStepFourTitleContentWithDot {
                objectName: "stepFourTwoNameOnCard"
                width: parent.width
                visible: screen.openPrimeCard === 0
                noBullet: true
                title: "Tên in trên thẻ:"
                content: screen.lead.nameInCard || ""
            }

            Loader {
                id: cardArea
                objectName: "stepFourTwoCardArea"
                width: parent.width
                sourceComponent: {
                    if (screen.cardModels.length >= 2)
                        return screen.openPrimeCard > 0 ? null : multipleCards
                    if (!screen.baseUrlKnown || screen.openPrimeCard > 0)
                        return null
                    return screen.cardModels.length === 1 ? singleCard : cardsLoading
                }
                visible: item !== null
            }

            Loader {
                id: virtualCard
                objectName: "stepFourTwoVirtualCardArea"
                width: parent.width
                active: screen.openPrimeCard <= 0
                visible: active
                sourceComponent: EKycOpenVirtualCard {
                    namePrefix: "stepFourTwoVirtualCard"
                }
            }

            Loader {
                id: deliveryArea
                objectName: "stepFourTwoDeliveryArea"
                width: parent.width
                sourceComponent: screen.openPrimeCard !== 0 ? convenientBranchLayout
                                 : screen.receiveCardAt === 1 ? branchDeliveryLayout
                                 : addressDeliveryLayout
            }

            EKycStepFourTitleWithPerson {
                objectName: "stepFourTwoReferralTitle"
                width: parent.width
            }

            EKycEditText {
                id: referral
                objectName: "stepFourTwoReferral"
                width: parent.width
                accessibleName: "Mã người giới thiệu"
                hintText: "Nhập mã người giới thiệu"
                value: EKycStepFourNotifier.daoNumber
                maxLength: 10
                callback: text => EKycStepFourNotifier.setDaoNumber(text)
                onEditTextLostFocus: screen.debouncer.run()
            }

            Row {
                width: parent.width
                spacing: 8

                EKycMediumText {
                    objectName: "stepFourTwoStaffName"
                    text: EKycStepFourNotifier.daoName
                    color: EKycColors.mainText
                    fontSize: 14
                }

                Text {
                    objectName: "stepFourTwoStaffError"
                    visible: EKycStepFourNotifier.daoError !== ""
                    text: EKycStepFourNotifier.daoError
                    color: EKycColors.error
                    font.family: Fonts.medium
                    font.pixelSize: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Item { width: 1; height: 8 }

            EKycButtonAction {
                objectName: "stepFourTwoContinue"
                width: parent.width
                title: "Tiếp tục"
                // After a failed load the button asks for the data again.
                isEnable: screen.loaded || !screen.loading
                isLoading: EKycStepFourNotifier.isLoading
                onPressed: {
                    flick.dropFocus()
                    if (screen.loaded)
                        EKycStepFourNotifier.submitFourPointTwo()
                    else
                        screen.load()
                }
            }
        }
    }

    Component {
        id: singleCard
        EKycSingleCard {
            objectName: "stepFourTwoSingleCard"
            cardName: screen.cardModels.length > 0 ? screen.cardModels[0].cardName : ""
            cardImage: screen.cardModels.length > 0
                       ? screen.pictureAddress(screen.cardModels[0].cardImage) : ""
            models: screen.cardModels
        }
    }

    Component {
        id: multipleCards
        EKycMultipleCards {
            namePrefix: "stepFourTwoCard"
            models: screen.cardModels
            onCardChosen: (model, index) => {
                flick.dropFocus()
                EKycStepFourNotifier.setFourPointTwoField("cardRegister", model.cardType)
            }
        }
    }

    // The ring while the cards are on their way; once their load ended without any, a word and
    // a way to ask again.
    Component {
        id: cardsLoading
        Item {
            objectName: "stepFourTwoCardsLoading"
            implicitHeight: EKycStepFourNotifier.cardsUnavailable ? unavailable.implicitHeight : 32
            EKycBusyIndicator {
                anchors.centerIn: parent
                visible: !EKycStepFourNotifier.cardsUnavailable
                trackColor: "#FFEEF0F1"
            }
            Column {
                id: unavailable
                objectName: "stepFourTwoCardsUnavailable"
                width: parent.width
                spacing: 4
                visible: EKycStepFourNotifier.cardsUnavailable

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Chưa tải được danh sách thẻ"
                    color: EKycColors.mainText
                    font.family: Fonts.medium
                    font.pixelSize: 14
                }

                Item {
                    objectName: "stepFourTwoCardsRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: retryText.implicitWidth + 24
                    height: 44

                    Text {
                        id: retryText
                        anchors.centerIn: parent
                        text: "Thử lại"
                        color: AppConfig.getColor
                        font.family: Fonts.semibold
                        font.pixelSize: 14
                        font.underline: true
                    }
                    EKycPressFeedback {
                        radius: 6
                        pressed: retryArea.pressed
                    }
                    MouseArea {
                        id: retryArea
                        anchors.fill: parent
                        onClicked: {
                            flick.dropFocus()
                            EKycStepFourNotifier.getListCards()
                        }
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: "Thử lại tải danh sách thẻ"
                    Accessible.onPressAction: EKycStepFourNotifier.getListCards()
                }
            }
        }
    }

    // A: no card, or not answered yet: only the branch for transactions.
    Component {
        id: convenientBranchLayout
        Column {
            spacing: 12

            EKycStepFourTitleWithHouse {
                width: parent.width
                title: "Lựa chọn chi nhánh thuận tiện giao dịch"
            }

            Loader {
                width: parent.width
                active: screen.ready
                sourceComponent: branchChooser
            }
        }
    }

    // B: a card is wanted, delivered at a branch.
    Component {
        id: branchDeliveryLayout
        Column {
            function rebuild() { choice.item.rebuild() }
            spacing: 12

            Loader {
                id: choice
                width: parent.width
                sourceComponent: deliveryChoice
            }

            Loader {
                width: parent.width
                active: screen.ready
                sourceComponent: branchChooser
            }
        }
    }

    // B: a card is wanted, delivered at the address; the branch for transactions under it.
    Component {
        id: addressDeliveryLayout
        Column {
            function rebuild() { choice.item.rebuild() }
            spacing: 12

            Loader {
                id: choice
                width: parent.width
                sourceComponent: deliveryChoice
            }

            Loader {
                width: parent.width
                sourceComponent: screen.ready ? addressChooser : addressLoading
            }

            EKycStepFourTitleWithHouse {
                width: parent.width
                visible: screen.ready
                title: "Lựa chọn chi nhánh thuận tiện giao dịch"
            }

            Loader {
                width: parent.width
                active: screen.ready
                sourceComponent: branchChooser
            }
        }
    }

    // The delivery question of a wanted card.
    Component {
        id: deliveryChoice
        Column {
            function rebuild() { buttons.rebuild() }
            spacing: 12

            EKycStepFourTitleWithHouse {
                width: parent.width
                title: "Lựa chọn địa chỉ nhận thẻ"
                addition: " (Miễn phí vận chuyển)"
            }

            EKycMediumText {
                width: parent.width
                text: "Tôi muốn nhận thẻ tại"
                color: EKycColors.mainText
                fontSize: 14
            }

            EKycCheckedButtons {
                id: buttons
                objectName: "stepFourTwoDelivery"
                items: EKycStepFourNotifier.deliveryButtons
                selectedIndex: screen.receiveCardAt
                onChoice: model => {
                    flick.dropFocus()
                    EKycStepFourNotifier.setFourPointTwoField("isReceiveAtHome", model.index === 0)
                    EKycStepFourNotifier.setReceiveCardAt(model.index)
                }
            }
        }
    }

    Component {
        id: addressLoading
        EKycChooseAddressLoading {}
    }

    Component {
        id: addressChooser
        EKycChooseAddress {
            namePrefix: "stepFourTwoDeliveryAddress"
            provinces: screen.provinceList
            initialProvinceCode: EKycStepFourNotifier.fourPointTwoRequestModel.receiveAtHomeProvinceCode || ""
            initialDistrictCode: EKycStepFourNotifier.fourPointTwoRequestModel.receiveAtHomeDistrictCode || ""
            initialWardCode: EKycStepFourNotifier.fourPointTwoRequestModel.receiveAtHomeWardsCode || ""
            streetDetail: EKycStepFourNotifier.fourPointTwoRequestModel.receiveAtHomeDetail || ""
            provinceError: EKycStepFourNotifier.isReceiveAtCurrentAddressProvinceError
            districtError: EKycStepFourNotifier.isReceiveAtCurrentAddressDistrictError
            wardError: EKycStepFourNotifier.isReceiveAtCurrentAddressWardError
            streetDetailError: EKycStepFourNotifier.isReceiveAtCurrentAddressAddressError
            onProvinceChosen: item => {
                EKycStepFourNotifier.setFourPointTwoDeliveryPick("Province", item.value, item.label)
                EKycStepFourNotifier.setIsReceiveAtCurrentAddressProvinceError()
            }
            onDistrictChosen: item => {
                EKycStepFourNotifier.setFourPointTwoDeliveryPick("District", item.value, item.label)
                EKycStepFourNotifier.setIsReceiveAtCurrentAddressDistrictError()
            }
            onWardChosen: item => {
                EKycStepFourNotifier.setFourPointTwoDeliveryPick("Ward", item.value, item.label)
                EKycStepFourNotifier.setIsReceiveAtCurrentAddressWardError()
            }
            onStreetDetailEdited: text => EKycStepFourNotifier.setFourPointTwoField(
                                      "receiveAtHomeDetail", text)
            onStreetDetailLostFocus: EKycStepFourNotifier.setIsReceiveAtCurrentAddressAddressError(
                                         (EKycStepFourNotifier.fourPointTwoRequestModel
                                          .receiveAtHomeDetail || "") === "")
        }
    }

    // The branch for transactions, which is also where a card is collected at a branch.
    Component {
        id: branchChooser
        EKycChooseBranch {
            namePrefix: "stepFourTwoBranch"
            provinces: screen.branchProvinceList
            initialProvinceCode: EKycStepFourNotifier.fourPointTwoRequestModel.receiveCardBranchProvinceCode || ""
            initialDistrictCode: EKycStepFourNotifier.fourPointTwoRequestModel.receiveCardBranchDistrictCode || ""
            initialBranchCode: EKycStepFourNotifier.fourPointTwoRequestModel.receiveCardBranchCode || ""
            branchError: EKycStepFourNotifier.errorReceiveCardBrannchCode
            onProvinceChosen: item => {
                screen.setField("receiveCardBranchProvince", item.label)
                screen.setField("receiveCardBranchProvinceCode", item.value)
                for (const key of ["receiveCardBranchDistrict", "receiveCardBranchDistrictCode",
                                   "receiveCardBranchCode", "receiveCardBranchName",
                                   "receiveCardBranchAddress"])
                    screen.setField(key, "")
            }
            onDistrictChosen: item => {
                screen.setField("receiveCardBranchDistrict", item.label)
                screen.setField("receiveCardBranchDistrictCode", item.value)
                for (const key of ["receiveCardBranchCode", "receiveCardBranchName",
                                   "receiveCardBranchAddress"])
                    screen.setField(key, "")
            }
            onBranchChosen: (item, address, name) => {
                screen.setField("receiveCardBranchCode", item.value)
                screen.setField("receiveCardBranchAddress", address)
                screen.setField("receiveCardBranchName", name)
                EKycStepFourNotifier.setErrorReceiveCardBrannchCode()
            }
        }
    }
}

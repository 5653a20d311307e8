import QtQuick
import QtQuick.Controls
import EKyc
import EKyc.Components
import EKyc.StepFour.Components
import EKyc.StepFour.Components.CheckedButtons
import EKyc.StepFour.Components.ChooseAddress

// Step 4.1: gender, the US-person answer, the permanent and current address and the purpose of
// the account, pre-filled from the lead data. Every value lives in the step-four state: the form
// fields are written at once and silently, the flags through their setters.
Page {
    id: screen
    objectName: "EKycStepFourPointOne"

    // Set once this showing has asked for the data, so a load of an earlier showing is not taken
    // for this one's.
    property bool started: false
    readonly property bool loaded: started && EKycStepFourNotifier.isLeadInfo41Loaded
    readonly property bool loading: !started || EKycStepFourNotifier.isLoadingLeadInfo41
    readonly property var form: loaded ? EKycStepFourNotifier.fourPointOneRequestModel : ({})
    readonly property bool ticked: EKycStepFourNotifier.usePermantAddressAsCurrentAddress
    readonly property string fieldRequired: "Vui lòng nhập trường này"
    // The province list as this showing loaded it, read once: the choosers take it when they are
    // made, and a redraw of the state does not rebuild it.
    property var provinceList: []
    property bool ready: false
    onLoadedChanged: {
        if (loaded)
            provinceList = EKycStepFourNotifier.provinceInfos
        ready = loaded
    }

    background: Rectangle { color: "white" }

    Component.onCompleted: {
        LoadingOverlay.show()
        EKycStepFourNotifier.loadLeadInfo41()
        started = true
    }
    // The overlay shows while the data loads; a failed load leaves the screen usable.
    onLoadingChanged: loading ? LoadingOverlay.show() : LoadingOverlay.hide()
    Component.onDestruction: LoadingOverlay.hide()

    // The choice rows show the state's selection again at every redraw.
    Connections {
        target: EKycStepFourNotifier
        function onChanged() {
            genderButtons.rebuild()
            usButtons.rebuild()
        }
    }

    // Read from the state itself, so a chooser made as the data arrives sees it already.
    function leadData() {
        return EKycStepFourNotifier.leadInfoResponseModel41.data || {}
    }

    function indexOfTag(items, tag) {
        for (let i = 0; i < items.length; ++i) {
            if (items[i].tag === tag)
                return i
        }
        return -1
    }

    function goBack() {
        flick.dropFocus()
        EventHelper.registerEventOnly("REGISTER_eKYC_INFORMATION_BACK")
        Navigator.replaceScreen("EKycStepThreeLiveness")
    }

    EKycScrollPage {
        id: flick
        objectName: "stepFourOne"
        contentHeight: Math.max(content.implicitHeight + 24, height)

        Column {
            id: content
            width: flick.width
            spacing: 12

            EKycStepIndicator {
                objectName: "stepFourOneIndicator"
                width: parent.width
                step: 4
                onBackPressed: screen.goBack()
            }

            Column {
                x: 16
                width: parent.width - 32
                spacing: 12

                Text {
                    width: parent.width
                    text: "4.1   Thông tin bổ sung"
                    wrapMode: Text.Wrap
                    color: EKycColors.mainText
                    font.family: Fonts.bold
                    font.pixelSize: 16
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                EKycStepFourTitleText {
                    width: parent.width
                    text: "I. Thông tin bổ sung"
                }

                EKycMediumText {
                    width: parent.width
                    text: "Giới tính"
                    fontSize: 14
                }

                EKycCheckedButtons {
                    id: genderButtons
                    objectName: "stepFourOneGender"
                    items: EKycStepFourNotifier.genderButtons
                    selectedIndex: screen.loaded ? screen.indexOfTag(items, screen.form.gender) : -1
                    onChoice: model => {
                        flick.dropFocus()
                        EKycStepFourNotifier.setFourPointOneField("gender", model.tag)
                        EKycStepFourNotifier.setErrorGender()
                    }
                }

                Text {
                    objectName: "stepFourOneGenderError"
                    width: parent.width
                    visible: EKycStepFourNotifier.errorGender
                    text: screen.fieldRequired
                    color: EKycColors.error
                    font.family: Fonts.medium
                    font.pixelSize: 12
                }

                EKycMediumText {
                    width: parent.width
                    text: "Là công dân Hoa Kỳ, có thẻ thường trú nhân tại Hoa Kỳ (Thẻ Xanh) hoặc là cá nhân cư trú tại Hoa Kỳ?"
                    fontSize: 14
                }

                EKycCheckedButtons {
                    id: usButtons
                    objectName: "stepFourOneUsPerson"
                    items: EKycStepFourNotifier.usCitizenButtons
                    selectedIndex: screen.loaded ? (screen.form.isUSCitizen === true ? 1 : 0) : -1
                    onChoice: model => {
                        flick.dropFocus()
                        EKycStepFourNotifier.setFourPointOneField("isUSCitizen", model.tag === "true")
                    }
                }

                EKycStepFourTitleText {
                    width: parent.width
                    text: "II. Thông tin địa chỉ"
                }

                EKycMediumText {
                    width: parent.width
                    text: "1. Địa chỉ thường trú"
                    fontSize: 14
                }

                Loader {
                    objectName: "stepFourOnePermanentLoader"
                    width: parent.width
                    sourceComponent: screen.ready ? permanentChooser : addressLoading
                }

                EKycMediumText {
                    width: parent.width
                    text: "2. Địa chỉ nơi ở hiện tại"
                    fontSize: 14
                }

                EKycStepFourCheckBoxRow {
                    objectName: "stepFourOneUsePermanent"
                    width: parent.width
                    label: "Sử dụng địa chỉ thường trú làm địa chỉ hiện tại"
                    checked: screen.ticked
                    onTap: {
                        flick.dropFocus()
                        EKycStepFourNotifier.checkUsePermantAddressAsCurrentAddress()
                    }
                }

                Loader {
                    objectName: "stepFourOneCurrentLoader"
                    width: parent.width
                    active: !screen.ticked
                    visible: active
                    sourceComponent: screen.ready ? currentChooser : addressLoading
                }

                EKycStepFourTitleText {
                    width: parent.width
                    text: "III. Thông tin giao dịch"
                }

                EKycMediumText {
                    width: parent.width
                    text: "Mục đích sử dụng tài khoản Kelvora"
                    fontSize: 14
                }

                EKycDropDownButton {
                    objectName: "stepFourOnePurpose"
                    width: parent.width
                    items: EKycStepFourNotifier.usesItems
                    selectedIndex: EKycStepFourNotifier.selectedUsesIndex
                    onChanged: id => {
                        if (id < 0 || id >= items.length)
                            return
                        EKycStepFourNotifier.setFourPointOneField("uses", items[id].value)
                        EKycStepFourNotifier.setSelectedUsesIndex(id)
                    }
                }

                Item { width: 1; height: 8 }

                EKycButtonAction {
                    objectName: "stepFourOneContinue"
                    width: parent.width
                    title: "Tiếp tục"
                    // After a failed load the button asks for the data again.
                    isEnable: screen.loaded || !screen.loading
                    isLoading: EKycStepFourNotifier.isLoading
                    onPressed: {
                        flick.dropFocus()
                        if (screen.loaded)
                            EKycStepFourNotifier.submitFourPointOne()
                        else
                            EKycStepFourNotifier.loadLeadInfo41()
                    }
                }
            }
        }
    }

    Component {
        id: addressLoading
        EKycChooseAddressLoading {}
    }

    Component {
        id: permanentChooser
        EKycChooseAddress {
            namePrefix: "stepFourOnePermanent"
            provinces: screen.provinceList
            initialProvinceCode: screen.leadData().residentialProvinceCode || ""
            initialDistrictCode: screen.leadData().residentialDistrictCode || ""
            initialWardCode: screen.leadData().residentialWardCode || ""
            streetDetail: screen.leadData().residentialAddress || ""
            streetDetailError: EKycStepFourNotifier.residentalFourPointOneAddressError
            onProvinceChosen: item => EKycStepFourNotifier.setFourPointOneAddressPick(
                                  "residential", "Province", item.value, item.label)
            onDistrictChosen: item => EKycStepFourNotifier.setFourPointOneAddressPick(
                                  "residential", "District", item.value, item.label)
            onWardChosen: item => EKycStepFourNotifier.setFourPointOneAddressPick(
                              "residential", "Ward", item.value, item.label)
            onStreetDetailEdited: text => EKycStepFourNotifier.setLeadInfo41Field(
                                      "residentialAddress", text)
            onStreetDetailLostFocus: EKycStepFourNotifier.setResidentalFourPointOneAddressError(
                                         (screen.leadData().residentialAddress || "") === "")
        }
    }

    Component {
        id: currentChooser
        EKycChooseAddress {
            namePrefix: "stepFourOneCurrent"
            provinces: screen.provinceList
            initialProvinceCode: EKycStepFourNotifier.fourPointOneRequestModel.currentProvinceCode || ""
            initialDistrictCode: EKycStepFourNotifier.fourPointOneRequestModel.currentDistrictCode || ""
            initialWardCode: EKycStepFourNotifier.fourPointOneRequestModel.currentWardCode || ""
            streetDetail: EKycStepFourNotifier.fourPointOneRequestModel.currentAddress || ""
            streetDetailError: EKycStepFourNotifier.currentFourPointOneAddressError
            onProvinceChosen: item => {
                EKycStepFourNotifier.setFourPointOneAddressPick("current", "Province",
                                                               item.value, item.label)
                EKycStepFourNotifier.setCurrentFourPointOneCityError()
            }
            onDistrictChosen: item => {
                EKycStepFourNotifier.setFourPointOneAddressPick("current", "District",
                                                               item.value, item.label)
                EKycStepFourNotifier.setCurrentFourPointOneDistrictError()
            }
            onWardChosen: item => {
                EKycStepFourNotifier.setFourPointOneAddressPick("current", "Ward", item.value,
                                                               item.label)
                EKycStepFourNotifier.setCurrentFourPointOneWardError()
            }
            onStreetDetailEdited: text => EKycStepFourNotifier.setFourPointOneField(
                                      "currentAddress", text)
            onStreetDetailLostFocus: EKycStepFourNotifier.setCurrentFourPointOneAddressError(
                                         (EKycStepFourNotifier.fourPointOneRequestModel
                                          .currentAddress || "") === "")
        }
    }
}

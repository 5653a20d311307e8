import QtQuick
import EKyc
import EKyc.Components
import EKyc.StepFour.Components.ChooseAddress

// Province, district and ward pickers and the street detail. The chooser keeps its own labels,
// codes and lists; the screen that embeds it stores what is picked through the signals.
Column {
    id: chooser
    objectName: "ekycChooseAddress"

    // Inputs: the provinces with their districts and wards, the codes to show first, the street
    // detail (shown again at every redraw) and the error flags.
    property var provinces: []
    property string initialProvinceCode
    property string initialDistrictCode
    property string initialWardCode
    property string streetDetail
    property bool provinceError: false
    property bool districtError: false
    property bool wardError: false
    property bool streetDetailError: false
    // Gives the pickers and the field names of their own, so two choosers on a screen differ.
    property string namePrefix: objectName

    signal provinceChosen(var item)
    signal districtChosen(var item)
    signal wardChosen(var item)
    signal streetDetailEdited(string text)
    signal streetDetailLostFocus()

    readonly property string choose: "Chọn ..."
    property string provinceLabel: choose
    property string districtLabel: choose
    property string wardLabel: choose
    property string selectedProvinceCode
    property string selectedDistrictCode
    property string selectedWardCode
    property var provinceItems: []
    property var districtItems: []
    property var wardItems: []
    // The level whose list is open.
    property string picking

    spacing: 12

    function entries(records, codeKey, nameKey) {
        const list = []
        for (const record of records || [])
            list.push(EKycSearchableListItems.item(record[codeKey] || "", record[nameKey] || ""))
        return list
    }
    function provinceWith(code) {
        for (const province of provinces || []) {
            if (province.provinceCode === code)
                return province
        }
        return null
    }
    function districtWith(province, code) {
        for (const district of province ? province.districtsInfos || [] : []) {
            if (district.districtCode === code)
                return district
        }
        return null
    }
    function districtEntries() {
        const province = provinceWith(selectedProvinceCode)
        return entries(province ? province.districtsInfos : [], "districtCode", "districtName")
    }
    function wardEntries() {
        const district = districtWith(provinceWith(selectedProvinceCode), selectedDistrictCode)
        return entries(district ? district.wardsInfos : [], "wardCode", "wardName")
    }

    // The stored codes show their names at once; the district and ward lists wait until their
    // pickers are opened.
    function showFirst() {
        const list = []
        for (const province of provinces || []) {
            if (initialProvinceCode !== "" && initialProvinceCode === province.provinceCode) {
                selectedProvinceCode = province.provinceCode
                provinceLabel = province.provinceName || ""
            }
            if (initialDistrictCode !== "") {
                for (const district of province.districtsInfos || []) {
                    if (district.districtCode === initialDistrictCode) {
                        selectedDistrictCode = district.districtCode
                        districtLabel = district.districtName || ""
                    }
                    if (initialWardCode === "")
                        continue
                    for (const ward of district.wardsInfos || []) {
                        if (ward.wardCode === initialWardCode) {
                            selectedWardCode = ward.wardCode
                            wardLabel = ward.wardName || ""
                        }
                    }
                }
            }
            list.push(EKycSearchableListItems.item(province.provinceCode || "",
                                                   province.provinceName || ""))
        }
        provinceItems = list
    }

    function openPicker(level, items) {
        if (picker.isOpen)
            return
        picking = level
        picker.open(items)
    }
    function pickProvince() { openPicker("province", provinceItems) }
    function pickDistrict() {
        if (districtItems.length === 0)
            districtItems = districtEntries()
        openPicker("district", districtItems)
    }
    function pickWard() {
        if (wardItems.length === 0)
            wardItems = wardEntries()
        openPicker("ward", wardItems)
    }

    // A different province leaves no district or ward of the old one behind, so the ward list
    // follows the district shown; the same province again keeps what was picked under it.
    function chooseProvince(item) {
        const same = item.value === selectedProvinceCode
        selectedProvinceCode = item.value
        districtItems = districtEntries()
        provinceLabel = item.label
        if (!same) {
            districtLabel = choose
            wardLabel = choose
            selectedDistrictCode = ""
            selectedWardCode = ""
            wardItems = []
        }
        provinceChosen(item)
    }
    function chooseDistrict(item) {
        const same = item.value === selectedDistrictCode
        selectedDistrictCode = item.value
        wardItems = wardEntries()
        districtLabel = item.label
        if (!same) {
            wardLabel = choose
            selectedWardCode = ""
        }
        districtChosen(item)
    }
    function chooseWard(item) {
        selectedWardCode = item.value
        wardLabel = item.label
        wardChosen(item)
    }

    Component.onCompleted: showFirst()
    onStreetDetailChanged: street.rebuild(streetDetail, "")

    EKycSearchableListPicker {
        id: picker
        onChosen: item => {
            if (chooser.picking === "province")
                chooser.chooseProvince(item)
            else if (chooser.picking === "district")
                chooser.chooseDistrict(item)
            else if (chooser.picking === "ward")
                chooser.chooseWard(item)
        }
    }

    EKycChooserBox {
        objectName: chooser.namePrefix + "Province"
        width: parent.width
        caption: "Tỉnh/ Thành phố"
        label: chooser.provinceLabel
        errorShown: chooser.provinceError
        onTapped: chooser.pickProvince()
    }

    Row {
        width: parent.width
        spacing: 12

        EKycChooserBox {
            objectName: chooser.namePrefix + "District"
            width: (parent.width - parent.spacing) / 2
            caption: "Quận huyện"
            label: chooser.districtLabel
            errorShown: chooser.districtError
            onTapped: chooser.pickDistrict()
        }

        EKycChooserBox {
            objectName: chooser.namePrefix + "Ward"
            width: (parent.width - parent.spacing) / 2
            caption: "Phường xã"
            label: chooser.wardLabel
            errorShown: chooser.wardError
            onTapped: chooser.pickWard()
        }
    }

    EKycEditText {
        id: street
        objectName: chooser.namePrefix + "StreetDetail"
        width: parent.width
        title: "Địa chỉ chi tiết"
        hintText: "Nhập địa chỉ chi tiết"
        value: chooser.streetDetail
        maxLength: 70
        callback: text => chooser.streetDetailEdited(text)
        onEditTextLostFocus: chooser.streetDetailLostFocus()
    }

    Text {
        objectName: chooser.namePrefix + "StreetDetailError"
        width: parent.width
        visible: chooser.streetDetailError
        text: "Vui lòng nhập trường này"
        color: EKycColors.error
        wrapMode: Text.Wrap
        font.family: Fonts.medium
        font.pixelSize: 12
    }
}

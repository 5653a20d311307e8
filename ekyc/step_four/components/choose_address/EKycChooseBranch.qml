import QtQuick
import EKyc
import EKyc.Components
import EKyc.StepFour.Components.ChooseAddress

// Province, district and branch pickers, and the address of the branch picked. The chooser keeps
// its own labels, codes and lists; the embedding screen stores the picks through the signals.
Column {
    id: chooser
    objectName: "ekycChooseBranch"

    // Inputs: the provinces that have branches, the codes to show first, the branch error flag.
    property var provinces: []
    property string initialProvinceCode
    property string initialDistrictCode
    property string initialBranchCode
    property bool branchError: false
    property string namePrefix: objectName

    signal provinceChosen(var item)
    signal districtChosen(var item)
    signal branchChosen(var item, string address, string name)

    readonly property string choose: "Chọn ..."
    property string provinceLabel: choose
    property string districtLabel: choose
    property string branchLabel: choose
    property string branchAddress
    property string selectedProvinceCode
    property string selectedDistrictCode
    property string selectedBranchCode
    property var provinceItems: []
    property var districtItems: []
    property var branchItems: []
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
    // Only the province's own list of branches gives an address.
    function addressOf(code) {
        let address = ""
        const province = provinceWith(selectedProvinceCode)
        for (const branch of province ? province.branchInfos || [] : []) {
            if (branch.branchCode === code)
                address = branch.branchAddress || ""
        }
        return address
    }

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
                }
            }
            if (initialBranchCode !== "") {
                for (const branch of province.branchInfos || []) {
                    if (branch.branchCode === initialBranchCode) {
                        selectedBranchCode = branch.branchCode
                        branchLabel = branch.branchName || ""
                        branchAddress = branch.branchAddress || ""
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
        if (districtItems.length === 0) {
            const province = provinceWith(selectedProvinceCode)
            districtItems = entries(province ? province.districtsInfos : [], "districtCode",
                                    "districtName")
        }
        openPicker("district", districtItems)
    }
    function pickBranch() {
        if (branchItems.length === 0) {
            const district = districtWith(provinceWith(selectedProvinceCode), selectedDistrictCode)
            branchItems = entries(district ? district.branchInfos : [], "branchCode", "branchName")
        }
        openPicker("branch", branchItems)
    }

    // Every branch of the province can be picked at once, before a district is.
    function chooseProvince(item) {
        selectedProvinceCode = item.value
        const province = provinceWith(item.value)
        districtItems = entries(province ? province.districtsInfos : [], "districtCode",
                                "districtName")
        branchItems = entries(province ? province.branchInfos : [], "branchCode", "branchName")
        provinceLabel = item.label
        districtLabel = choose
        branchLabel = choose
        branchAddress = ""
        provinceChosen(item)
    }
    function chooseDistrict(item) {
        const district = districtWith(provinceWith(selectedProvinceCode), item.value)
        branchItems = entries(district ? district.branchInfos : [], "branchCode", "branchName")
        selectedDistrictCode = item.value
        districtLabel = item.label
        branchLabel = choose
        branchAddress = ""
        districtChosen(item)
    }
    function chooseBranch(item) {
        selectedBranchCode = item.value
        const address = addressOf(item.value)
        branchLabel = item.label
        branchAddress = address
        branchChosen(item, address, item.label)
    }

    Component.onCompleted: showFirst()

    EKycSearchableListPicker {
        id: picker
        onChosen: item => {
            if (chooser.picking === "province")
                chooser.chooseProvince(item)
            else if (chooser.picking === "district")
                chooser.chooseDistrict(item)
            else if (chooser.picking === "branch")
                chooser.chooseBranch(item)
        }
    }

    EKycChooserBox {
        objectName: chooser.namePrefix + "Province"
        width: parent.width
        caption: "Tỉnh/ Thành phố"
        label: chooser.provinceLabel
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
            onTapped: chooser.pickDistrict()
        }

        EKycChooserBox {
            objectName: chooser.namePrefix + "Branch"
            width: (parent.width - parent.spacing) / 2
            caption: "Chi nhánh"
            label: chooser.branchLabel
            errorShown: chooser.branchError
            onTapped: chooser.pickBranch()
        }
    }

    Column {
        width: parent.width
        spacing: 8
        visible: chooser.branchAddress !== ""

        EKycMediumText {
            width: parent.width
            text: "Địa chỉ chi tiết"
            fontSize: 14
        }

        Text {
            objectName: chooser.namePrefix + "Address"
            width: parent.width
            text: chooser.branchAddress
            wrapMode: Text.Wrap
            color: EKycColors.mainText
            font.family: Fonts.medium
            font.pixelSize: 14
        }
    }
}

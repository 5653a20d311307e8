import QtQuick
import EKyc.Components

// The address chooser's layout while the province list is loading: inert boxes and a disabled
// street-detail field, no error lines.
Column {
    id: placeholder
    objectName: "ekycChooseAddressLoading"

    readonly property string loading: "Đang tải ..."

    spacing: 12

    EKycChooserBox {
        width: parent.width
        caption: "Tỉnh/ Thành phố"
        label: placeholder.loading
        active: false
    }

    Row {
        width: parent.width
        spacing: 12

        EKycChooserBox {
            width: (parent.width - parent.spacing) / 2
            caption: "Quận huyện"
            label: placeholder.loading
            active: false
        }

        EKycChooserBox {
            width: (parent.width - parent.spacing) / 2
            caption: "Phường xã"
            label: placeholder.loading
            active: false
        }
    }

    EKycEditText {
        objectName: placeholder.objectName + "StreetDetail"
        width: parent.width
        title: "Địa chỉ chi tiết"
        hintText: "Đang tải..."
        enabled: false
    }
}

import QtQuick
import EKyc
import EKyc.Components
import EKyc.StepFour.Components
import EKyc.StepFour.Components.CheckedButtons

// Whether a virtual card comes with the debit card, and the security question that protects
// the card with its answer. Everything is read from the step-four state and written to the 4.2
// form. The question shown is the one the form stores, so the customer always answers the
// question that is sent.
Column {
    id: block
    objectName: "ekycOpenVirtualCard"

    // Gives the controls names of their own.
    property string namePrefix: objectName
    readonly property var form: EKycStepFourNotifier.fourPointTwoRequestModel
    property int selectedQuestion: questionIndex(form)

    spacing: 12

    // "SQS" is the second question, "SQM" the first; the state stores no other code.
    function questionIndex(stored) {
        return stored.secretQuestion === "SQS" ? 1 : 0
    }

    // Shows the state again as a freshly made block would, read from the state itself.
    function rebuild() {
        const stored = EKycStepFourNotifier.fourPointTwoRequestModel
        selectedQuestion = questionIndex(stored)
        answerButtons.rebuild()
        if (answer.item)
            answer.item.rebuild(stored.answerQuestion || "", "")
    }

    EKycMediumText {
        width: parent.width
        text: "Tôi muốn nhận thêm thẻ phi vật lý (Thẻ ảo) không?"
        color: EKycColors.mainText
        fontSize: 14
    }

    EKycCheckedButtons {
        id: answerButtons
        objectName: block.namePrefix + "Answer"
        items: EKycStepFourNotifier.cardQuestionButtons
        selectedIndex: EKycStepFourNotifier.openVirtualCard
        onChoice: model => {
            EKycStepFourNotifier.setFourPointTwoField("isRegisterCardVirtual", model.index === 0)
            EKycStepFourNotifier.setOpenVirtualCard(model.index)
            EKycStepFourNotifier.setErrorVirtualCard()
        }
    }

    Text {
        objectName: block.namePrefix + "Error"
        width: parent.width
        visible: EKycStepFourNotifier.errorVirtualCard !== ""
        text: EKycStepFourNotifier.errorVirtualCard
        wrapMode: Text.Wrap
        color: EKycColors.error
        font.family: Fonts.medium
        font.pixelSize: 12
    }

    EKycStepFourTitleWithCard {
        width: parent.width
    }

    EKycMediumText {
        width: parent.width
        text: "Lựa chọn câu hỏi bảo mật"
        fontSize: 14
    }

    EKycDropDownButton {
        objectName: block.namePrefix + "Question"
        width: parent.width
        items: EKycStepFourNotifier.securityQuestions
        selectedIndex: block.selectedQuestion
        onChanged: id => {
            if (id < 0 || id >= items.length)
                return
            block.selectedQuestion = id
            EKycStepFourNotifier.setFourPointTwoField("secretQuestion", items[id].value)
        }
    }

    Loader {
        id: answer
        width: parent.width
        active: EKycStepFourNotifier.isLeadInfo42Loaded
        visible: active
        sourceComponent: EKycEditText {
            objectName: block.namePrefix + "SecurityAnswer"
            title: "Nhập câu trả lời"
            hintText: "Nhập thông tin"
            value: block.form.answerQuestion || ""
            maxLength: 35
            callback: text => EKycStepFourNotifier.setFourPointTwoField("answerQuestion", text)
        }
    }

    Text {
        objectName: block.namePrefix + "SecurityAnswerError"
        width: parent.width
        visible: EKycStepFourNotifier.errAnswerQuestion !== ""
        text: EKycStepFourNotifier.errAnswerQuestion
        wrapMode: Text.Wrap
        color: EKycColors.error
        font.family: Fonts.medium
        font.pixelSize: 12
    }
}

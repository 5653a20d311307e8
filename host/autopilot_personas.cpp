// The autopilot's customers. Each one passes the screens of this build as far as its story
// goes; the sandbox's fixtures (sandbox/README.md) give the returning and LEAD-02 customers.
#include "autopilot_personas.h"

#include "autopilot_customer.h"

#include <QQuickItem>
#include <QRandomGenerator>

#include <optional>

namespace {

// New customers get a fresh phone and identity number each run, so a kept sandbox database
// treats them as new. The sandbox's own personas use 09… phones and 0790900000… numbers.
QString digits(int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return out;
}

QString newPhone()
{
    return QStringLiteral("08") + digits(8);
}

QString newIdNumber()
{
    return QStringLiteral("001") + digits(9);
}

void register_(AutopilotCustomer &c, const QString &phone, const QString &idNumber)
{
    c.expectScreen(QStringLiteral("EKycStepOne"));
    c.shot(QStringLiteral("step-one-empty"));
    c.typeInto(QStringLiteral("Nhập số điện thoại"), phone);
    c.typeInto(QStringLiteral("Nhập số CMND / CCCD"), idNumber);
    c.shot(QStringLiteral("step-one-filled"));
    c.tap(QStringLiteral("stepOneSubmit"));
}

void enterCode(AutopilotCustomer &c, const QString &code)
{
    c.typeInto(QStringLiteral("Ô mã OTP 1"), code);
}

/// Reads the code from the phone (once more than `known` have come), types it into the boxes
/// and goes on.
void confirmCode(AutopilotCustomer &c, const QString &phone, int known = 0)
{
    c.expectScreen(QStringLiteral("EKycOtp"));
    const QString code = c.newestOtp(phone, known);
    c.shot(QStringLiteral("otp-empty"));
    enterCode(c, code);
    c.shot(QStringLiteral("otp-filled"));
    c.tap(QStringLiteral("otpContinue"));
}

void choosePhoneAsAccount(AutopilotCustomer &c)
{
    c.expectScreen(QStringLiteral("EKycStepTwo"));
    c.shot(QStringLiteral("step-two"));
    c.tap(QStringLiteral("stepTwoSubmit"));
}

/// A new customer registers with a fresh phone and this identity number and confirms the code;
/// step two comes next. Returns his phone.
QString registerNew(AutopilotCustomer &c, const QString &idNumber)
{
    const QString phone = newPhone();
    register_(c, phone, idNumber);
    confirmCode(c, phone);
    return phone;
}

/// A new customer who takes his phone number as the account; step three comes next.
QString openWithPhoneAsAccount(AutopilotCustomer &c, const QString &idNumber = newIdNumber())
{
    const QString phone = registerNew(c, idNumber);
    choosePhoneAsAccount(c);
    return phone;
}

/// How long the phone is without network when the network-loss customer loses it.
constexpr int networkLossMs = 1500;

/// Searches numbers ending in a few random digits and looks at the table.
void searchTail(AutopilotCustomer &c)
{
    c.tap(QStringLiteral("Chọn đuôi số tài khoản mong muốn"));
    c.typeInto(QStringLiteral("Đuôi số tài khoản mong muốn"), digits(4));
    c.shot(QStringLiteral("step-two-tail"));
    c.tap(QStringLiteral("stepTwoSubmit"));
    c.scrollTo(QStringLiteral("ekycAccountList"));
    c.shot(QStringLiteral("step-two-results"));
}

/// The first offered number that costs a fee (a free one shows "Miễn phí").
QString firstPaidNumber(AutopilotCustomer &c)
{
    const QString rowPrefix = QStringLiteral("ekycAccountRow");
    for (QQuickItem *row : c.shownWithPrefix(rowPrefix)) {
        bool paid = false;
        for (QQuickItem *cell : row->findChildren<QQuickItem *>()) {
            if (cell->objectName() == u"ekycAccountFee")
                paid = cell->property("text").toString() != u"Miễn phí";
        }
        if (paid)
            return row->objectName().mid(rowPrefix.size());
    }
    throw AutopilotFailure{QStringLiteral("a special number with a fee"),
                           QStringLiteral("only free numbers in the table")};
}

/// The identity card a customer holds up to the camera: the simulated cameras' scenes of its
/// two sides. The sandbox reads a 12-digit number as a chip card and a 9-digit one as a CMND.
struct Card
{
    QString front;
    QString back;
};

const Card chipCard{QStringLiteral("card-chip-front"), QStringLiteral("card-chip-back")};
const Card oldCard{QStringLiteral("card-cmnd-front"), QStringLiteral("card-cmnd-back")};

/// A scene held up to a capture screen's camera and the state its screenshot is named by.
struct Shown
{
    QString scene;
    QString shot;
};

/// Photographs one side on the capture screen `prefix` ("stepThreeFront", "stepThreeBack"):
/// first a scene the card check refuses, whose message must show, then the right side.
void captureSide(AutopilotCustomer &c, const QString &prefix, const Shown &refused,
                 const QString &message, const Shown &accepted)
{
    c.showScene(refused.scene);
    c.shot(refused.shot);
    c.tap(prefix + QStringLiteral("CaptureButton"));
    c.expectText(prefix + QStringLiteral("ErrorText"), message);
    c.shot(refused.shot + QStringLiteral("-message"));
    c.showScene(accepted.scene);
    c.shot(accepted.shot);
    c.tap(prefix + QStringLiteral("CaptureButton"));
}

/// A current address other than the permanent one: the codes the customer picks in the lists,
/// the unaccented searches he types there, and the street.
struct Address
{
    QString province, provinceSearch, district, ward, wardSearch, street;
};

/// Opens a chooser's list on `screen`, searches it when told and picks the entry `code`.
void pickOn(AutopilotCustomer &c, const QString &screen, const QString &chooser,
            const QString &code, const QString &search = {})
{
    c.tap(chooser + QStringLiteral("Box"));
    c.expectScreen(QStringLiteral("EKycSearchableList"));
    if (!search.isEmpty())
        c.typeInto(QStringLiteral("searchableListSearch"), search);
    c.tap(QStringLiteral("searchableListRow_") + code);
    c.expectScreen(screen);
}

void pick(AutopilotCustomer &c, const QString &chooser, const QString &code,
          const QString &search = {})
{
    pickOn(c, QStringLiteral("EKycStepFourPointOne"), chooser, code, search);
}

/// What a customer chooses on 4.2. Every one gives his e-mail and the branch for transactions
/// (Kelvora Sài Gòn, picked through the lists).
struct Services
{
    enum class Card
    {
        AtAddress,
        AtBranch,
        None
    };
    Card card = Card::AtAddress;
    /// The offered card he picks.
    int cardIndex = 0;
    bool virtualCard = false;
    /// The school question instead of the mother's name.
    bool schoolQuestion = false;
    /// The referral code he types and the staff name it must show ("": none typed).
    QString staffCode;
    QString staffName;
};

void pickBranch(AutopilotCustomer &c)
{
    const QString screen = QStringLiteral("EKycStepFourPointTwo");
    pickOn(c, screen, QStringLiteral("stepFourTwoBranchProvince"), QStringLiteral("79"),
           QStringLiteral("ho chi minh"));
    pickOn(c, screen, QStringLiteral("stepFourTwoBranchDistrict"), QStringLiteral("760"));
    pickOn(c, screen, QStringLiteral("stepFourTwoBranchBranch"), QStringLiteral("KLV079"));
}

/// The services of 4.2 as `services` says, submitted; the terms confirmation comes next.
void passPointTwo(AutopilotCustomer &c, const Services &services)
{
    c.expectScreen(QStringLiteral("EKycStepFourPointTwo"));
    c.expectShown(QStringLiteral("stepFourTwoBranchProvince"));
    c.shot(QStringLiteral("step-four-two"));
    c.typeInto(QStringLiteral("stepFourTwoEmail"), QStringLiteral("khachhang.moi@kelvora.vn"));
    if (services.card == Services::Card::None) {
        c.tap(QStringLiteral("stepFourTwoCardQuestion_false"));
    } else {
        c.tap(QStringLiteral("stepFourTwoCardQuestion_true"));
        // The first card is preselected only when the cards came after the lead data.
        const QString card = QStringLiteral("stepFourTwoCard_%1").arg(services.cardIndex);
        c.tap(card);
        c.expectPicture(card + QStringLiteral("PictureImage"));
        c.shot(QStringLiteral("step-four-two-card"));
        c.tap(services.virtualCard ? QStringLiteral("stepFourTwoVirtualCardAnswer_true")
                                   : QStringLiteral("stepFourTwoVirtualCardAnswer_false"));
        if (services.schoolQuestion) {
            c.tap(QStringLiteral("stepFourTwoVirtualCardQuestion"));
            c.tap(QStringLiteral("Tên trường tiểu học của chủ thẻ"));
            c.expectNoPopup();
        }
        c.typeInto(QStringLiteral("stepFourTwoVirtualCardSecurityAnswer"),
                   QStringLiteral("Kim Dong"));
        if (services.card == Services::Card::AtBranch) {
            c.tap(QStringLiteral("stepFourTwoDelivery_branch"));
        } else {
            // Delivered where he lives, as 4.1 left it.
            c.expectShown(QStringLiteral("stepFourTwoDeliveryAddressProvince"));
            c.scrollTo(QStringLiteral("stepFourTwoDeliveryAddressProvince"));
            c.shot(QStringLiteral("step-four-two-delivery-address"));
        }
    }
    pickBranch(c);
    if (!services.staffCode.isEmpty()) {
        c.typeInto(QStringLiteral("stepFourTwoReferral"), services.staffCode);
        // A tap beside the field ends the typing; the lookup follows.
        c.tap(QStringLiteral("stepFourTwoReferralTitle"));
        c.expectText(QStringLiteral("stepFourTwoStaffName"), services.staffName);
        c.scrollTo(QStringLiteral("stepFourTwoStaffName"));
    }
    c.shot(QStringLiteral("step-four-two-filled"));
    c.tap(QStringLiteral("stepFourTwoContinue"));
    c.expectScreen(QStringLiteral("EKycStepFourConfirm"));
}

/// Additional information (4.1) as the lead already holds it, the current address being the
/// permanent one, or `movedTo` chosen through the lists instead.
void passPointOne(AutopilotCustomer &c, const std::optional<Address> &movedTo,
                  const Services &services)
{
    c.expectScreen(QStringLiteral("EKycStepFourPointOne"));
    c.expectShown(QStringLiteral("stepFourOnePermanentProvince"));
    c.shot(QStringLiteral("step-four-one"));
    // Whatever the card said, the customer says who he is.
    c.tap(QStringLiteral("stepFourOneGender_0"));
    if (movedTo) {
        c.tap(QStringLiteral("stepFourOneUsePermanent"));
        pick(c, QStringLiteral("stepFourOneCurrentProvince"), movedTo->province,
             movedTo->provinceSearch);
        pick(c, QStringLiteral("stepFourOneCurrentDistrict"), movedTo->district);
        pick(c, QStringLiteral("stepFourOneCurrentWard"), movedTo->ward, movedTo->wardSearch);
        c.replaceText(QStringLiteral("stepFourOneCurrentStreetDetail"), movedTo->street);
        c.shot(QStringLiteral("step-four-one-current-address"));
    }
    c.tap(QStringLiteral("stepFourOneContinue"));
    passPointTwo(c, services);
}

/// Where a customer switches to another app and back on step three.
struct AppSwitches
{
    bool onFrontCamera = false;
    bool whileFilming = false;
};

/// The liveness screen: a covered face first, which keeps the record button disabled, then the
/// face; the recording, turning the head as each prompt asks, and the upload.
void passLiveness(AutopilotCustomer &c)
{
    const QString message = QStringLiteral("livenessMessage");
    c.expectScreen(QStringLiteral("EKycStepThreeLiveness"));
    c.showScene(QStringLiteral("face-cover"));
    c.expectText(message, QStringLiteral("Khuôn mặt đang bị che"));
    c.expectShown(QStringLiteral("livenessRecordDisabled"));
    c.shot(QStringLiteral("liveness-covered"));
    c.showScene(QStringLiteral("face"));
    c.expectText(message, QStringLiteral("Vui lòng ấn nút quay"));
    c.expectShown(QStringLiteral("livenessRecordReady"));
    c.shot(QStringLiteral("liveness-ready"));
    c.tap(QStringLiteral("livenessRecordButton"));

    // Each prompt shows once the checks have seen the turn before it; the face goes straight
    // from the left turn to the right one, as a straight face would start the prompts over.
    c.expectText(message, QStringLiteral("Vui lòng quay mặt sang trái"));
    c.shot(QStringLiteral("liveness-recording-turn-left"));
    c.showScene(QStringLiteral("face-left"));
    c.expectText(message, QStringLiteral("Vui lòng quay mặt sang phải"));
    c.showScene(QStringLiteral("face-right"));
    c.expectText(message, QStringLiteral("Vui lòng giữ nguyên khuôn mặt"));
    c.shot(QStringLiteral("liveness-recording-hold"));
    c.showScene(QStringLiteral("face"));
}

/// He starts filming, leaves the app at the first prompt and comes back: the recording is
/// dropped and he films again from the start.
void leaveWhileFilming(AutopilotCustomer &c)
{
    const QString message = QStringLiteral("livenessMessage");
    c.expectScreen(QStringLiteral("EKycStepThreeLiveness"));
    c.showScene(QStringLiteral("face"));
    c.expectShown(QStringLiteral("livenessRecordReady"));
    c.tap(QStringLiteral("livenessRecordButton"));
    c.expectText(message, QStringLiteral("Vui lòng quay mặt sang trái"));
    c.shot(QStringLiteral("liveness-recording-before-leaving"));
    c.sendAppToBackground();
    c.bringAppBack();
    c.shot(QStringLiteral("liveness-back-in-app"));
}

/// The introduction, both sides of the card with their reviews and the liveness instructions.
void passCards(AutopilotCustomer &c, const Card &card, const AppSwitches &switches = {})
{
    c.expectScreen(QStringLiteral("EKycStepThree"));
    c.shot(QStringLiteral("step-three"));
    c.tap(QStringLiteral("stepThreeStart"));

    c.expectScreen(QStringLiteral("EKycStepThreeFrontCamera"));
    if (switches.onFrontCamera) {
        c.showScene(card.front);
        c.shot(QStringLiteral("front-camera-before-leaving"));
        c.sendAppToBackground();
        c.bringAppBack();
        c.shot(QStringLiteral("front-camera-back-in-app"));
    }
    captureSide(c, QStringLiteral("stepThreeFront"),
                {card.front + QStringLiteral("-glare"), QStringLiteral("front-camera-glare")},
                QStringLiteral("Tránh để giấy tờ bị chói sáng hoặc che khuất thông tin"),
                {card.front, QStringLiteral("front-camera-card")});
    c.expectScreen(QStringLiteral("EKycStepThreeFrontCameraReview"));
    c.expectPicture(QStringLiteral("stepThreeFrontReviewPicture"));
    c.shot(QStringLiteral("front-review"));
    c.tap(QStringLiteral("stepThreeFrontReviewContinue"));

    c.expectScreen(QStringLiteral("EKycStepThreeBackCamera"));
    captureSide(c, QStringLiteral("stepThreeBack"),
                {card.front, QStringLiteral("back-camera-front-side")},
                QStringLiteral("Hãy sử dụng đúng mặt giấy tờ tùy thân"),
                {card.back, QStringLiteral("back-camera-card")});
    c.expectScreen(QStringLiteral("EKycStepThreeBackCameraReview"));
    c.expectPicture(QStringLiteral("stepThreeBackReviewPicture"));
    c.shot(QStringLiteral("back-review"));
    c.tap(QStringLiteral("stepThreeBackReviewContinue"));

    c.expectScreen(QStringLiteral("EKycStepThreeLivenessInstruction"));
    c.shot(QStringLiteral("liveness-instruction"));
    c.tap(QStringLiteral("livenessInstructionStart"));
}

/// Step three to its end and step four as far as this build goes.
void passStepThreeAndFour(AutopilotCustomer &c, const Card &card,
                          const std::optional<Address> &movedTo = std::nullopt,
                          const Services &services = {}, const AppSwitches &switches = {})
{
    passCards(c, card, switches);
    if (switches.whileFilming)
        leaveWhileFilming(c);
    passLiveness(c);
    passPointOne(c, movedTo, services);
}

/// How a customer signs at the end: whether he reads the contract first, and whether he lets
/// the first signing code expire and asks for another.
struct Signing
{
    bool readContract = false;
    bool resendCode = false;
};

/// The terms (and the contract when he reads it), the code that signs them, the success screen
/// and its login button, which hands the result to the host.
void finish(AutopilotCustomer &c, const QString &phone, const Signing &signing = {})
{
    using CodeFor = AutopilotCustomer::CodeFor;
    c.expectScreen(QStringLiteral("EKycStepFourConfirm"));
    c.shot(QStringLiteral("terms"));
    if (signing.readContract) {
        c.tap(QStringLiteral("stepFourConfirm_contract"));
        c.expectScreen(QStringLiteral("EKycContract"));
        c.expectProperty(QStringLiteral("contractWebView"), "loadProgress", 100);
        c.expectInk(QStringLiteral("contractBox"));
        c.shot(QStringLiteral("contract"));
        c.tap(QStringLiteral("contractAgree"));
        c.expectScreen(QStringLiteral("EKycStepFourConfirm"));
    }
    const int sent = c.otpCount(phone, CodeFor::Signature);
    c.tap(QStringLiteral("stepFourConfirmAccept"));
    c.expectScreen(QStringLiteral("EKycOtp"));
    QString code = c.newestOtp(phone, sent, CodeFor::Signature);
    c.shot(QStringLiteral("final-otp-empty"));
    if (signing.resendCode) {
        c.waitForCountdownEnd();
        c.shot(QStringLiteral("final-otp-expired"));
        c.tap(QStringLiteral("Gửi lại mã OTP"));
        code = c.newestOtp(phone, sent + 1, CodeFor::Signature);
    }
    enterCode(c, code);
    c.shot(QStringLiteral("final-otp-filled"));
    c.tap(QStringLiteral("otpContinue"));

    c.expectScreen(QStringLiteral("EKycSuccess"));
    c.expectShown(QStringLiteral("successAccountNumber"));
    // The screen reports its event once the lead data says whether he banked here before.
    c.expectHostEvent(QStringLiteral("REGISTER_eKYC_SUCCESS"));
    c.shot(QStringLiteral("success"));
    c.scrollTo(QStringLiteral("successLogin"));
    c.shot(QStringLiteral("success-end"));
    const int results = c.hostResults();
    c.tap(QStringLiteral("successLogin"));
    c.expectHostResult(results);
}

void newPhonePersona(AutopilotCustomer &c)
{
    const QString phone = openWithPhoneAsAccount(c);
    passStepThreeAndFour(c, chipCard);
    finish(c, phone);
}

void newSpecialPersona(AutopilotCustomer &c)
{
    const QString phone = registerNew(c, newIdNumber());
    c.expectScreen(QStringLiteral("EKycStepTwo"));
    c.shot(QStringLiteral("step-two"));
    c.tap(QStringLiteral("Chi tiết biểu phí"));
    c.expectPopup(QStringLiteral("FeeDetailModal"));
    c.shot(QStringLiteral("fee-sheet"));
    c.tap(QStringLiteral("feeDetailClose"));
    c.expectNoPopup();
    searchTail(c);
    c.tap(QStringLiteral("Chọn số tài khoản ") + firstPaidNumber(c));
    passStepThreeAndFour(c, chipCard);
    finish(c, phone, Signing{.readContract = true});
}

void newDeclinePersona(AutopilotCustomer &c)
{
    const QString phone = registerNew(c, newIdNumber());
    c.expectScreen(QStringLiteral("EKycStepTwo"));
    c.shot(QStringLiteral("step-two"));
    searchTail(c);
    c.tap(QStringLiteral("Tôi không muốn sử dụng số đẹp"));
    passStepThreeAndFour(c, chipCard);
    finish(c, phone);
}

void lead02Persona(AutopilotCustomer &c)
{
    // He registers, goes back from the code screen and registers again with another phone: the
    // sandbox then knows his identity number with the first one. A fresh identity each run keeps
    // the story the same on a kept database (the sandbox's own 079090000002 answers LEAD-02 only
    // until a run has moved that lead on).
    const QString idNumber = newIdNumber();
    register_(c, newPhone(), idNumber);
    c.expectScreen(QStringLiteral("EKycOtp"));
    c.tap(QStringLiteral("otpBack"));
    c.expectScreen(QStringLiteral("EKycStepOne"));
    const QString phone = newPhone();
    c.replaceText(QStringLiteral("Nhập số điện thoại"), phone);
    c.shot(QStringLiteral("step-one-new-phone"));
    c.tap(QStringLiteral("stepOneSubmit"));
    c.expectPopup(QStringLiteral("alert_dialog_lead_02"));
    c.shot(QStringLiteral("lead-02-dialog"));
    c.tap(QStringLiteral("Sử dụng SĐT mới"));
    confirmCode(c, phone);
    choosePhoneAsAccount(c);
    passStepThreeAndFour(c, chipCard);
    finish(c, phone);
}

void otpRetryPersona(AutopilotCustomer &c)
{
    const QString phone = newPhone();
    register_(c, phone, newIdNumber());
    c.expectScreen(QStringLiteral("EKycOtp"));
    const QString code = c.newestOtp(phone);
    c.shot(QStringLiteral("otp-empty"));
    // One digit off: the sandbox refuses it.
    QString wrong = code;
    wrong[5] = QChar(u'0' + (code[5].unicode() - u'0' + 1) % 10);
    enterCode(c, wrong);
    c.tap(QStringLiteral("otpContinue"));
    c.expectToast(true);
    c.shot(QStringLiteral("otp-refused"));
    c.dismissToast();
    // The resend link works once the code has expired.
    const int sent = c.otpCount(phone);
    c.waitForCountdownEnd();
    c.shot(QStringLiteral("otp-expired"));
    c.tap(QStringLiteral("Gửi lại mã OTP"));
    const QString resent = c.newestOtp(phone, sent);
    enterCode(c, resent);
    c.shot(QStringLiteral("otp-filled"));
    c.tap(QStringLiteral("otpContinue"));
    choosePhoneAsAccount(c);
    passStepThreeAndFour(c, chipCard);
    finish(c, phone, Signing{.resendCode = true});
}

void returningPersona(AutopilotCustomer &c)
{
    // A new customer passes step two and leaves at the step-three introduction; registering
    // again he resumes there, step two skipped. His own lead each run keeps the story the same
    // on a kept database (a fixture's last step only moves forward).
    const QString phone = newPhone();
    const QString idNumber = newIdNumber();
    register_(c, phone, idNumber);
    confirmCode(c, phone);
    choosePhoneAsAccount(c);
    c.expectScreen(QStringLiteral("EKycStepThree"));
    c.shot(QStringLiteral("step-three-before-leaving"));
    c.tap(QStringLiteral("ekycStepBack"));
    c.expectScreen(QStringLiteral("EKycStepTwo"));
    c.tap(QStringLiteral("ekycStepBack"));
    c.expectScreen(QStringLiteral("EKycStepOne"));
    c.replaceText(QStringLiteral("Nhập số điện thoại"), phone);
    c.replaceText(QStringLiteral("Nhập số CMND / CCCD"), idNumber);
    c.shot(QStringLiteral("step-one-again"));
    const int sent = c.otpCount(phone);
    c.tap(QStringLiteral("stepOneSubmit"));
    confirmCode(c, phone, sent);
    passStepThreeAndFour(c, chipCard);
    finish(c, phone);
}

void livenessFailPersona(AutopilotCustomer &c)
{
    // The sandbox refuses every video of this identity number. His phone stays the same, so a
    // second run on the same database resumes his lead at step three instead of meeting LEAD-02.
    const QString phone = QStringLiteral("0907000007");
    const int sent = c.otpCount(phone);
    register_(c, phone, QStringLiteral("079090000007"));
    confirmCode(c, phone, sent);
    if (c.expectOneOf({QStringLiteral("EKycStepTwo"), QStringLiteral("EKycStepThree")}) ==
        u"EKycStepTwo")
        choosePhoneAsAccount(c);
    passCards(c, chipCard);
    const QString refused = QStringLiteral("alert_dialog_liveness_error");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        passLiveness(c);
        // The third refusal also brings the limit dialog, beneath the refusal's.
        if (attempt == 3)
            c.alsoExpectPopup(QStringLiteral("alert_dialog_liveness"));
        c.expectPopup(refused);
        c.shot(QStringLiteral("liveness-refused-%1").arg(attempt));
        // "Thử lại" twice; after the third refusal "Bỏ qua", under which the limit dialog waits.
        c.tap(refused + (attempt < 3 ? QStringLiteral("_button_0") : QStringLiteral("_button_1")));
    }
    c.expectPopup(QStringLiteral("alert_dialog_liveness"));
    c.shot(QStringLiteral("liveness-too-many-attempts"));
    c.tap(QStringLiteral("alert_dialog_liveness_button_0"));
    c.expectScreen(QStringLiteral("EKycStepOne"));
    c.shot(QStringLiteral("step-one-after-liveness"));
}

void leadRefusedPersona(AutopilotCustomer &c)
{
    // The sandbox refuses this identity number when its code is confirmed (LEAD-05, with the
    // bank's message); the onboarding stops at the dialog.
    registerNew(c, QStringLiteral("079090000005"));
    c.expectPopup(QStringLiteral("alert_dialog_lead_05"));
    c.shot(QStringLiteral("otp-lead-refused"));
}

void oldIdPersona(AutopilotCustomer &c)
{
    // A 9-digit number: the old identity card, whose back has no expiry date.
    const QString phone = openWithPhoneAsAccount(c, QStringLiteral("00") + digits(7));
    // He lives elsewhere than on his card: Bến Nghé, Quận 1, Hồ Chí Minh.
    passStepThreeAndFour(c, oldCard,
                         Address{QStringLiteral("79"), QStringLiteral("ho chi minh"),
                                 QStringLiteral("760"), QStringLiteral("26740"),
                                 QStringLiteral("ben nghe"), QStringLiteral("So 5 Nguyen Hue")});
    finish(c, phone);
}

/// A new customer who takes the phone number as his account and chooses these services.
void newCustomerChoosing(AutopilotCustomer &c, const Services &services)
{
    const QString phone = openWithPhoneAsAccount(c);
    passStepThreeAndFour(c, chipCard, std::nullopt, services);
    finish(c, phone);
}

void cardHomePersona(AutopilotCustomer &c)
{
    newCustomerChoosing(c, {Services::Card::AtAddress, 1});
}

void cardBranchPersona(AutopilotCustomer &c)
{
    newCustomerChoosing(c, {Services::Card::AtBranch, 0});
}

void noCardPersona(AutopilotCustomer &c)
{
    newCustomerChoosing(c, {Services::Card::None});
}

void virtualCardPersona(AutopilotCustomer &c)
{
    newCustomerChoosing(c, {Services::Card::AtAddress, 2, true, true});
}

void staffReferralPersona(AutopilotCustomer &c)
{
    Services services;
    services.card = Services::Card::None;
    services.staffCode = QStringLiteral("31208");
    services.staffName = QStringLiteral("Trần Quốc Bảo");
    newCustomerChoosing(c, services);
}

void appSwitchPersona(AutopilotCustomer &c)
{
    // He answers a message on the front capture screen and again while filming his face.
    const QString phone = openWithPhoneAsAccount(c);
    passStepThreeAndFour(c, chipCard, std::nullopt, {},
                         AppSwitches{.onFrontCamera = true, .whileFilming = true});
    finish(c, phone);
}

void networkLossPersona(AutopilotCustomer &c)
{
    // The signal goes as the answer to his choice of account comes back; he waits for it to
    // return and presses again.
    const QString phone = registerNew(c, newIdNumber());
    c.expectScreen(QStringLiteral("EKycStepTwo"));
    c.shot(QStringLiteral("step-two"));
    c.loseNetworkAtNextAnswer(networkLossMs);
    c.tap(QStringLiteral("stepTwoSubmit"));
    const QString told = c.expectToast(true);
    if (told != u"Đã có lỗi xảy ra vui lòng thử lại sau")
        throw AutopilotFailure{QStringLiteral("the message for a lost network"), told};
    c.shot(QStringLiteral("step-two-network-lost"));
    c.dismissToast();
    c.waitForNetwork();
    c.tap(QStringLiteral("stepTwoSubmit"));
    passStepThreeAndFour(c, chipCard);
    finish(c, phone);
}

const AutopilotPersona personas[] = {
    {QStringLiteral("new-phone"), newPhonePersona},
    {QStringLiteral("new-special"), newSpecialPersona},
    {QStringLiteral("new-decline"), newDeclinePersona},
    {QStringLiteral("lead02"), lead02Persona},
    {QStringLiteral("otp-retry"), otpRetryPersona},
    {QStringLiteral("returning"), returningPersona},
    {QStringLiteral("old-id"), oldIdPersona},
    {QStringLiteral("liveness-fail"), livenessFailPersona},
    {QStringLiteral("lead-refused"), leadRefusedPersona},
    {QStringLiteral("card-home"), cardHomePersona},
    {QStringLiteral("card-branch"), cardBranchPersona},
    {QStringLiteral("no-card"), noCardPersona},
    {QStringLiteral("virtual-card"), virtualCardPersona},
    {QStringLiteral("staff-referral"), staffReferralPersona},
    {QStringLiteral("app-switch"), appSwitchPersona},
    {QStringLiteral("network-loss"), networkLossPersona},
};

} // namespace

QStringList AutopilotPersona::names()
{
    QStringList out;
    for (const AutopilotPersona &persona : personas)
        out.append(persona.name);
    return out;
}

AutopilotPersona AutopilotPersona::find(const QString &name)
{
    for (const AutopilotPersona &persona : personas) {
        if (persona.name == name)
            return persona;
    }
    return {name, {}};
}

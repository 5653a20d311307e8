// Step 4.2, the card registration screen, inside the real module against the sandbox backend:
// its real leads, card list, card pictures, branch lists and staff lookup, with the sandbox's
// reference data copied and edited where a case needs one card or an odd picture name.
#include "module_fixture.h"

#include "ekyc/main/state_registry.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"

#include "reference_data.h"
#include "sandbox_context.h"

#include <QCoreApplication>
#include <QInputMethodEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

// The text a drop-down shows while nothing is picked in it. Cases compare a label with it, for
// example the district after a new delivery province, to prove that the old choice is gone from
// the screen.
const QString choose = QStringLiteral("Chọn ...");
// A persona of the sandbox: Đặng Quốc Khánh, living at Số 40 Nguyễn Khánh Toàn, Phường Quan Hoa,
// Quận Cầu Giấy, Hà Nội.
const std::string pid = "079090000007";
const std::string phone = "0907000007";

/// The sandbox's reference data in a folder of the test's own, so a case can change its cards.
std::filesystem::path copiedData(const QString &dir)
{
    // The copy goes into a subfolder named data, and std::filesystem::copy creates that last
    // folder but not its parents, so `dir` must already exist.
    const std::filesystem::path to = std::filesystem::path(dir.toStdString()) / "data";
    // Without the recursive option subfolders such as card_images would be left out, and the cases
    // that remove or rename a picture would have nothing to work on. This overload throws on
    // failure, which fails the test at once.
    std::filesystem::copy(EKYC_SANDBOX_DEFAULT_DATA_DIR, to,
                          std::filesystem::copy_options::recursive);
    return to;
}

/// Keeps the cards for which `keep` holds, after `edit` has changed each.
void editCards(const std::filesystem::path &data,
               const std::function<bool(sandbox::Json &)> &keepAfterEdit)
{
    // The whole document is read and later written back, so whatever stands beside the "cards"
    // member survives the edit unchanged.
    sandbox::Json cards = sandbox::readJsonFile(data / "cards.json");
    sandbox::Json kept = sandbox::Json::array();
    // The loop takes each card by reference, so what the callback changes is already in `card`
    // when push_back copies it. A callback that returns false drops the card, whatever it changed
    // in it.
    for (sandbox::Json &card : cards["cards"])
        if (keepAfterEdit(card))
            kept.push_back(card);
    cards["cards"] = kept;
    // The stream is a temporary: it truncates the old file, and closes at the end of this
    // statement, so the file is complete on return. Callers edit before they construct the Sandbox
    // on this folder.
    std::ofstream(data / "cards.json") << cards.dump();
}

/// The sandbox backend with leads that have passed step 4.1.
class Sandbox : public SandboxBackend
{
public:
    using SandboxBackend::SandboxBackend;
    /// A lead at step 4.2; `change` edits it before it is stored (account, earlier 4.2 data).
    QString leadAtPointTwo(const std::string &id, const std::string &number,
                           const std::function<void(sandbox::Lead &)> &change = {})
    {
        // "4-1" names the last step the lead has passed, so 4.2 is the one still to do. Tests hand
        // the result to the module, either through `token` before start or through services().data
        // once it runs.
        return leadAt("4-1", id, number, change);
    }
    /// What the backend stored from the 4.2 submission.
    sandbox::Json infoTwo(const std::string &id)
    {
        // A lead without a 4.2 submission gives an empty object and an unknown pid gives a null
        // value. Lookup and read happen within one locked call, and the caller gets a copy it can
        // inspect afterwards.
        return locked([&](sandbox::SandboxContext &ctx) {
            const auto lead = ctx.store.byPid(id);
            return lead ? lead->doc.value("info42", sandbox::Json::object()) : sandbox::Json();
        });
    }
    bool hasAnswer(const std::string &id)
    {
        // An unknown lead, a missing hash and an empty hash all give false. True says that some
        // answer was stored, not which one, because the backend's document is asked for a hash and
        // not for the text.
        return locked([&](sandbox::SandboxContext &ctx) {
            const auto lead = ctx.store.byPid(id);
            return lead && !lead->doc.value("answerHash", std::string()).empty();
        });
    }
};

class StepFourPointTwoScreen : public ::testing::Test, public ModuleFixture
{
protected:
    // The two neighbours of 4.2 are replaced by bare items, so leaving the screen can be checked
    // by objectName alone, without loading the data those pages would need.
    StepFourPointTwoScreen()
    {
        addPage(QStringLiteral("EKycStepFourConfirm"),
                "import QtQuick\nItem { objectName: \"confirmStandIn\" }");
        addPage(QStringLiteral("EKycStepFourPointOne"),
                "import QtQuick\nItem { objectName: \"pointOneStandIn\" }");
    }
    // Puts the notifier's debounce on the fixture's own clock, so the referral case can step
    // through the 700 ms delay by hand and check the last millisecond exactly, instead of waiting
    // in real time.
    void started() override { state().setDebounceClock(&clock); }

    /// Starts against the sandbox with a fresh lead of the persona and opens 4.2 on it.
    void openFor(Sandbox &sandbox, const std::function<void(sandbox::Lead &)> &change = {})
    {
        // The lead has to be stored and its token set before start. A failed ASSERT in here ends
        // this helper and not the calling test, which then runs on into its own checks.
        token = sandbox.leadAtPointTwo(pid, phone, change);
        start(sandbox.baseUrl());
        ASSERT_TRUE(openPointTwo());
    }

    EKycStepFourNotifier &state() { return h.module->registry().get<EKycStepFourNotifier>(); }
    // Returns a copy of the request model as it is now, so call it again after each action rather
    // than keeping the result.
    QVariantMap form() { return state().property("fourPointTwoRequestModel").toMap(); }
    // A key that is absent reads as an empty string, just like one that was cleared. A misspelt
    // key would therefore satisfy a check for QString(), so take care with the names in such
    // checks.
    QString field(const char *key) { return form().value(QLatin1String(key)).toString(); }
    QString content(const QString &row) { return textOf(row, "content"); }
    /// Focuses the field, replaces its text by typing and leaves it as a tap beside it does.
    void typeInto(const QString &name, const QString &typed)
    {
        // The text inputs share one objectName, so the search is limited to the row called `name`.
        // Searching the whole window could return the input of another row.
        QQuickItem *input = h.find(QStringLiteral("ekycEditTextField"), item(name));
        ASSERT_TRUE(input) << name.toStdString();
        ASSERT_TRUE(h.ui.scrollIntoView(input));
        // The click gives the input the focus that the typed keys need. The old text is then
        // cleared through the property, so `typed` replaces it rather than being added to it.
        h.click(input);
        input->setProperty("text", QString());
        h.typeText(typed);
        h.settle();
    }
    void leaveField()
    {
        // Focus moves to the page itself, which makes the input lose it. The page's QML function
        // is then called by name, so the string has to match the function there.
        item(QStringLiteral("stepFourTwo"))->forceActiveFocus();
        QMetaObject::invokeMethod(item(QStringLiteral("stepFourTwo")), "dropFocus");
        h.settle();
    }
    bool openPointTwo()
    {
        // Suits only leads and card lists that load with at least one card, since the wait
        // includes a non-empty list. The cases with no cards or a failed load push the screen
        // themselves.
        h.module->navigator().pushScreen(QStringLiteral("EKycStepFourPointTwo"));
        // The lead data and the cards come from separate requests and may arrive in either order,
        // so both are awaited. The branch row must be shown too, so that the cases can tap right
        // away.
        return open(QStringLiteral("EKycStepFourPointTwo")) && h.waitUntil([&] {
            return state().isLeadInfo42Loaded() && !state().cards().isEmpty() &&
                   shown(QStringLiteral("stepFourTwoBranchProvince"));
        });
    }
    int lookups(const QString &code)
    {
        // Counts logged requests whose line contains the code right after the parameter name. The
        // match is on a substring, so 2041 would also count the requests for 20417; use codes that
        // are no prefix of one another.
        return int(h.log.lines.filter(QStringLiteral("API_REQUEST: "))
                       .filter(QStringLiteral("daoInfo?daoNumber=") + code)
                       .size());
    }
    void scrollTo(const QString &name)
    {
        QQuickItem *found = item(name);
        ASSERT_TRUE(found) << name.toStdString();
        ASSERT_TRUE(h.ui.scrollIntoView(found));
        h.settle();
    }
    void shotAt(const QString &anchor, const QString &name)
    {
        // If the anchor is missing, the ASSERT ends scrollTo alone, so the test is marked failed
        // but the picture is still taken.
        scrollTo(anchor);
        h.screenshot(name);
    }
};

TEST_F(StepFourPointTwoScreen, UnansweredQuestionShowsTheCardListTheVirtualBlockAndTheBranchOnly)
{
    // The third card's picture is gone from the backend.
    const std::filesystem::path data = copiedData(temp.path());
    // Only the file goes; cards.json still lists the card. The backend therefore offers three
    // cards while the third picture cannot be fetched.
    std::filesystem::remove(data / "card_images" / "kelvora_young.png");
    Sandbox sandbox(temp.path(), data);
    openFor(sandbox);
    ASSERT_EQ(state().cards().size(), 3);
    // -1 stands for a question not answered yet. Tapping yes gives 0, as the next case checks, so
    // this value must not be read as a plain true or false.
    EXPECT_EQ(state().openPrimeCard(), -1);
    for (const char *name : {"stepFourTwoCard_0", "stepFourTwoCard_1", "stepFourTwoCard_2",
                             "stepFourTwoVirtualCardAnswer", "stepFourTwoVirtualCardQuestion",
                             "stepFourTwoVirtualCardSecurityAnswer", "stepFourTwoBranchProvince"})
        EXPECT_TRUE(shown(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(shown(QStringLiteral("stepFourTwoNameOnCard")));
    // A null item is a stricter demand than not being shown: while the question is open, the
    // delivery rows must not exist in the page at all.
    EXPECT_EQ(item(QStringLiteral("stepFourTwoDelivery")), nullptr);
    EXPECT_EQ(item(QStringLiteral("stepFourTwoDeliveryAddressProvince")), nullptr);
    EXPECT_EQ(content(QStringLiteral("stepFourTwoAccountNumber")),
              u"Số tài khoản sẽ gửi về số\nđiện thoại bạn đăng ký");
    EXPECT_EQ(content(QStringLiteral("stepFourTwoFee")), u"Miễn phí");
    // Without a user name of his own the phone number is his login, and cannot be changed.
    EXPECT_EQ(field("userNameRegisterOrin"), QString::fromStdString(phone));
    EXPECT_FALSE(item(QStringLiteral("stepFourTwoUserName"))->isEnabled());

    // Two pictures come from the backend; the missing one leaves its placeholder, same size.
    const auto picture = [&](int i) {
        return item(QStringLiteral("stepFourTwoCard_%1Picture").arg(i));
    };
    ASSERT_TRUE(picture(0) && picture(1) && picture(2));
    // Pictures arrive after the page is up, so the two that exist are awaited by their `loaded`
    // flag before their sources are compared.
    EXPECT_TRUE(h.waitUntil([&] {
        return picture(0)->property("loaded").toBool() && picture(1)->property("loaded").toBool();
    }));
    // The path is appended without a slash of its own, so baseUrl has to end with one.
    EXPECT_EQ(picture(0)->property("source").toString(),
              sandbox.baseUrl() + QStringLiteral("user-api/lead-auth/public/api/card/images"
                                                 "?fileName=kelvora_classic.png"));
    EXPECT_FALSE(picture(2)->property("loaded").toBool());
    QQuickItem *placeholder = h.find(QStringLiteral("ekycCardPicturePlaceholder"), picture(2));
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->isVisible());
    // The placeholder keeps the 158 by 100 box, so a card whose picture fails still takes its
    // normal place in the list.
    EXPECT_EQ(QSizeF(placeholder->width(), placeholder->height()), QSizeF(158, 100));
    shotAt(QStringLiteral("stepFourTwoCard_2"), QStringLiteral("step-four-two-unanswered-cards"));

    // A tap anywhere on a card picks it; tapping it again reports the same card.
    tap(QStringLiteral("stepFourTwoCard_1"));
    EXPECT_EQ(field("cardRegister"), u"KLV_DEBIT_GLOBAL");
    // Card numbers in the object names count from zero, so stepFourTwoCard_1 is the second card
    // and must give index 1.
    EXPECT_EQ(item(QStringLiteral("ekycMultipleCards"))->property("selectedIndex").toInt(), 1);
    // Picking works like a radio button and not like a switch: the second tap must leave the card
    // type in the form instead of emptying it.
    tap(QStringLiteral("stepFourTwoCard_1"));
    EXPECT_EQ(field("cardRegister"), u"KLV_DEBIT_GLOBAL");

    // "Tiếp tục" marks the question and the branch; nothing is sent.
    tap(QStringLiteral("stepFourTwoContinue"));
    EXPECT_TRUE(toastShown(QStringLiteral("Vui lòng kiểm tra lại thông tin đã nhập")));
    EXPECT_EQ(text(QStringLiteral("stepFourTwoCardQuestionError")),
              u"Quý khách vui lòng lựa chọn mở thẻ hoặc không");
    EXPECT_TRUE(label(QStringLiteral("stepFourTwoBranchBranch")) == choose &&
                item(QStringLiteral("stepFourTwoBranchBranch"))->property("errorShown").toBool());
    shotAt(QStringLiteral("stepFourTwoCardQuestion"),
           QStringLiteral("step-four-two-unanswered-errors"));
    // The lead exists but has no info42, so infoTwo gives an empty object. That shows on the
    // backend's side that the refused form was not submitted.
    EXPECT_TRUE(sandbox.infoTwo(pid).empty());
    // Answering the question clears its message.
    tap(QStringLiteral("stepFourTwoCardQuestion_true"));
    EXPECT_EQ(text(QStringLiteral("stepFourTwoCardQuestionError")), QString());
}

TEST_F(StepFourPointTwoScreen, OneCardYesStoresItsTypeAndDeliversToTheAddressNoEmptiesIt)
{
    // One card, whose picture name holds a blank and an ampersand: it must reach the backend
    // as one query value.
    const std::filesystem::path data = copiedData(temp.path());
    const std::string oddName = "kelvora classic&1.png";
    // The callback both filters and edits. The other cards return false before anything is
    // changed, so a single card with the new picture name remains.
    editCards(data, [&](sandbox::Json &card) {
        if (card["cardType"] != "KLV_DEBIT_CLASSIC")
            return false;
        card["urlImg"] = oddName;
        return true;
    });
    // The file must carry the same name as urlImg. Then the picture can load only if the name
    // survives the trip through the query string, which the wait on `loaded` checks further down.
    std::filesystem::rename(data / "card_images" / "kelvora_classic.png",
                            data / "card_images" / oddName);
    Sandbox sandbox(temp.path(), data);
    // He said no to the card earlier and to collecting it at a branch.
    openFor(sandbox, [](sandbox::Lead &lead) {
        lead.doc["info42"] = {{"isRegisterCard", false}, {"isReceiveAtHome", false}};
    });
    EXPECT_TRUE(selected(QStringLiteral("stepFourTwoCardQuestion_false")));
    // 0 is delivery to an address and 1 is collection at a branch. The stored isReceiveAtHome of
    // false comes back as 1, and answering yes to the card below sets it to 0 again.
    EXPECT_EQ(state().receiveCardAt(), 1);
    EXPECT_FALSE(shown(QStringLiteral("stepFourTwoSingleCard")));
    EXPECT_FALSE(shown(QStringLiteral("stepFourTwoVirtualCardAnswer")));
    shotAt(QStringLiteral("stepFourTwoBranchProvince"), QStringLiteral("step-four-two-no-card"));

    tap(QStringLiteral("stepFourTwoCardQuestion_true"));
    EXPECT_EQ(state().openPrimeCard(), 0);
    // With a single card on offer there is nothing to choose, so yes alone must put its type into
    // the form without a tap on the card.
    EXPECT_EQ(field("cardRegister"), u"KLV_DEBIT_CLASSIC");
    EXPECT_EQ(state().receiveCardAt(), 0);
    EXPECT_TRUE(form().value("isReceiveAtHome").toBool());
    EXPECT_TRUE(form().value("isRegisterCard").toBool());
    ASSERT_TRUE(shown(QStringLiteral("stepFourTwoSingleCard")));
    QQuickItem *picture = item(QStringLiteral("stepFourTwoSingleCardPicture"));
    // The blank becomes %20 and the ampersand %26. A bare ampersand would end fileName at "kelvora
    // classic" and begin a second parameter called "1.png".
    EXPECT_EQ(picture->property("source").toString(),
              sandbox.baseUrl() + QStringLiteral("user-api/lead-auth/public/api/card/images"
                                                 "?fileName=kelvora%20classic%261.png"));
    EXPECT_TRUE(h.waitUntil([&] { return picture->property("loaded").toBool(); }));
    EXPECT_TRUE(shown(QStringLiteral("stepFourTwoNameOnCard")));
    EXPECT_FALSE(content(QStringLiteral("stepFourTwoNameOnCard")).isEmpty());
    // The delivery address starts from his permanent address.
    EXPECT_TRUE(selected(QStringLiteral("stepFourTwoDelivery_current_address")));
    EXPECT_EQ(label(QStringLiteral("stepFourTwoDeliveryAddressProvince")), u"Thành phố Hà Nội");
    EXPECT_EQ(label(QStringLiteral("stepFourTwoDeliveryAddressWard")), u"Phường Quan Hoa");
    shotAt(QStringLiteral("stepFourTwoSingleCard"), QStringLiteral("step-four-two-one-card"));
    shotAt(QStringLiteral("stepFourTwoDeliveryAddressProvince"),
           QStringLiteral("step-four-two-one-card-address"));

    tap(QStringLiteral("stepFourTwoCardQuestion_false"));
    // Going back to no must undo what yes filled in: the card type is emptied and the address rows
    // are removed from the page, not just hidden.
    EXPECT_EQ(field("cardRegister"), QString());
    EXPECT_FALSE(form().value("isRegisterCard").toBool());
    EXPECT_EQ(item(QStringLiteral("stepFourTwoDeliveryAddressProvince")), nullptr);
    // The virtual card block shows while the question is unanswered and goes away with a no, so
    // these are two different states although neither has a card chosen.
    EXPECT_FALSE(shown(QStringLiteral("stepFourTwoVirtualCardAnswer")));

    // Without a card he submits the branch for transactions only.
    pick(QStringLiteral("stepFourTwoBranchProvince"), QStringLiteral("01"));
    // Here the district is picked between province and branch. It is optional: the next two cases
    // pick a branch of province 79 straight after the province.
    pick(QStringLiteral("stepFourTwoBranchDistrict"), QStringLiteral("005"));
    pick(QStringLiteral("stepFourTwoBranchBranch"), QStringLiteral("KLV005"));
    typeInto(QStringLiteral("stepFourTwoEmail"), QStringLiteral("khanh.dang@kelvora.vn"));
    tap(QStringLiteral("stepFourTwoContinue"));
    ASSERT_TRUE(open(QStringLiteral("confirmStandIn")));
    const sandbox::Json sent = sandbox.infoTwo(pid);
    // Each default is the opposite of what is expected, so a key missing from the submission fails
    // the check instead of passing as false. The "?" defaults below do the same for the strings
    // that must be sent empty.
    EXPECT_FALSE(sent.value("isRegisterCard", true));
    EXPECT_FALSE(sent.value("isReceiveAtHome", true));
    EXPECT_FALSE(sent.value("isRegisterCardVirtual", true));
    EXPECT_EQ(sent.value("cardRegister", "?"), "");
    EXPECT_EQ(sent.value("receiveAtHomeProvinceCode", "?"), "");
    EXPECT_EQ(sent.value("receiveCardBranchCode", ""), "KLV005");
    EXPECT_EQ(sent.value("emailRegisterOrin", ""), "khanh.dang@kelvora.vn");
    EXPECT_FALSE(sandbox.hasAnswer(pid));
    // Events are awaited until both are there, then the whole list is compared, so their order and
    // the absence of others count too.
    EXPECT_TRUE(h.waitUntil([&] { return h.events.size() == 2; }));
    EXPECT_EQ(h.events, (QStringList{"REGISTER_eKYC_VAS", "REGISTER_eKYC_VAS_INSIDER"}));
}

TEST_F(StepFourPointTwoScreen, CardToANewAddressShowsTheStoredQuestionAndSendsWhatWasChosen)
{
    Sandbox sandbox(temp.path());
    // His earlier security question is the second one.
    openFor(sandbox, [](sandbox::Lead &lead) { lead.doc["info42"] = {{"secretQuestion", "SQS"}}; });
    QQuickItem *question = item(QStringLiteral("stepFourTwoVirtualCardQuestion"));
    // The index counts from zero, so 1 is the second question of the drop-down, the one with code
    // SQS.
    EXPECT_EQ(question->property("selectedIndex").toInt(), 1);

    tap(QStringLiteral("stepFourTwoCardQuestion_true"));
    tap(QStringLiteral("stepFourTwoCard_2"));
    EXPECT_EQ(field("cardRegister"), u"KLV_DEBIT_YOUNG");
    // Redraws keep showing the question that is stored, so it is the one he answers.
    tap(QStringLiteral("stepFourTwoVirtualCardAnswer_true"));
    EXPECT_EQ(state().openVirtualCard(), 0);
    // The item is looked up again instead of reusing the pointer from before the taps, because a
    // redraw may have replaced it.
    question = item(QStringLiteral("stepFourTwoVirtualCardQuestion"));
    EXPECT_EQ(question->property("selectedIndex").toInt(), 1);
    EXPECT_EQ(field("secretQuestion"), u"SQS");
    typeInto(QStringLiteral("stepFourTwoVirtualCardSecurityAnswer"), QStringLiteral("Kim Dong "));
    // The answer keeps its trailing blank in the form. Only the user name is expected to be
    // trimmed, so do not carry that rule over to this field.
    EXPECT_EQ(field("answerQuestion"), u"Kim Dong ");

    // A new delivery province leaves no district or ward of the old one to send.
    pick(QStringLiteral("stepFourTwoDeliveryAddressProvince"), QStringLiteral("79"));
    EXPECT_EQ(label(QStringLiteral("stepFourTwoDeliveryAddressDistrict")), choose);
    EXPECT_EQ(field("receiveAtHomeProvinceCode"), u"79");
    EXPECT_EQ(field("receiveAtHomeDistrictCode"), QString());
    EXPECT_EQ(field("receiveAtHomeWards"), QString());
    typeInto(QStringLiteral("stepFourTwoEmail"), QStringLiteral("khanh.dang@kelvora.vn"));
    tap(QStringLiteral("stepFourTwoContinue"));
    EXPECT_TRUE(toastShown(QStringLiteral("Vui lòng kiểm tra lại thông tin đã nhập")));
    // The province was picked just before, so it must not be marked. Only the two boxes that its
    // change emptied, district and ward, are in error.
    EXPECT_FALSE(state().isReceiveAtCurrentAddressProvinceError());
    EXPECT_TRUE(item(QStringLiteral("stepFourTwoDeliveryAddressDistrict"))
                    ->property("errorShown")
                    .toBool());
    EXPECT_TRUE(
        item(QStringLiteral("stepFourTwoDeliveryAddressWard"))->property("errorShown").toBool());
    shotAt(QStringLiteral("stepFourTwoDeliveryAddressProvince"),
           QStringLiteral("step-four-two-address-errors"));

    // The district comes before the ward, because a ward is chosen within a district. Each pick
    // must clear its own error at once, without another tap on the continue button.
    pick(QStringLiteral("stepFourTwoDeliveryAddressDistrict"), QStringLiteral("760"));
    pick(QStringLiteral("stepFourTwoDeliveryAddressWard"), QStringLiteral("26740"));
    EXPECT_FALSE(state().isReceiveAtCurrentAddressDistrictError());
    EXPECT_FALSE(state().isReceiveAtCurrentAddressWardError());
    typeInto(QStringLiteral("stepFourTwoDeliveryAddressStreetDetail"),
             QStringLiteral("So 5 Nguyen Hue"));
    pick(QStringLiteral("stepFourTwoBranchProvince"), QStringLiteral("79"));
    pick(QStringLiteral("stepFourTwoBranchBranch"), QStringLiteral("KLV079"));
    tap(QStringLiteral("stepFourTwoContinue"));
    ASSERT_TRUE(open(QStringLiteral("confirmStandIn")));
    const sandbox::Json sent = sandbox.infoTwo(pid);
    EXPECT_TRUE(sent.value("isRegisterCard", false));
    EXPECT_TRUE(sent.value("isReceiveAtHome", false));
    EXPECT_TRUE(sent.value("isRegisterCardVirtual", false));
    EXPECT_EQ(sent.value("cardRegister", ""), "KLV_DEBIT_YOUNG");
    EXPECT_EQ(sent.value("secretQuestion", ""), "SQS");
    EXPECT_EQ(sent.value("receiveAtHomeProvinceCode", ""), "79");
    EXPECT_EQ(sent.value("receiveAtHomeDistrictCode", ""), "760");
    // The stored key is receiveAtHomeWardsCode, while the check on the form above reads
    // receiveAtHomeWards. The two names differ and are not interchangeable.
    EXPECT_EQ(sent.value("receiveAtHomeWardsCode", ""), "26740");
    EXPECT_EQ(sent.value("receiveAtHomeDetail", ""), "So 5 Nguyen Hue");
    EXPECT_EQ(sent.value("receiveCardBranchCode", ""), "KLV079");
    // He accepted the virtual card and typed an answer, so a hash must be stored now, in contrast
    // to the case without a card, where none is.
    EXPECT_TRUE(sandbox.hasAnswer(pid));
}

TEST_F(StepFourPointTwoScreen, CardAtABranchAndANewBranchProvinceClearsTheBranch)
{
    Sandbox sandbox(temp.path());
    openFor(sandbox);
    tap(QStringLiteral("stepFourTwoCardQuestion_true"));
    // The first card is preselected only when the cards come after the lead data.
    tap(QStringLiteral("stepFourTwoCard_0"));
    tap(QStringLiteral("stepFourTwoDelivery_branch"));
    EXPECT_EQ(state().receiveCardAt(), 1);
    EXPECT_FALSE(form().value("isReceiveAtHome").toBool());
    EXPECT_EQ(item(QStringLiteral("stepFourTwoDeliveryAddressProvince")), nullptr);
    ASSERT_TRUE(shown(QStringLiteral("stepFourTwoBranchProvince")));

    pick(QStringLiteral("stepFourTwoBranchProvince"), QStringLiteral("01"));
    pick(QStringLiteral("stepFourTwoBranchDistrict"), QStringLiteral("002"));
    pick(QStringLiteral("stepFourTwoBranchBranch"), QStringLiteral("KLV002"));
    // Picking a branch fills its name and address in the form as well as its code, so all of them
    // have to be cleared together when the province changes.
    EXPECT_EQ(field("receiveCardBranchName"), u"Kelvora Hoàn Kiếm");
    EXPECT_TRUE(field("receiveCardBranchAddress").startsWith(u"Số 45 Hàng Bạc"));
    shotAt(QStringLiteral("stepFourTwoBranchProvince"), QStringLiteral("step-four-two-branch"));

    pick(QStringLiteral("stepFourTwoBranchProvince"), QStringLiteral("79"));
    // A leftover in any of these four keys would pair the new province with a branch of the old
    // one. The province code itself is not cleared but takes the new value.
    for (const char *key : {"receiveCardBranchCode", "receiveCardBranchName",
                            "receiveCardBranchAddress", "receiveCardBranchDistrictCode"})
        EXPECT_EQ(field(key), QString()) << key;
    EXPECT_EQ(field("receiveCardBranchProvinceCode"), u"79");
    // The remaining fields are filled in before the first try, so the missing branch is what holds
    // the form back: picking one below is the single change before the second try goes through.
    tap(QStringLiteral("stepFourTwoVirtualCardAnswer_false"));
    typeInto(QStringLiteral("stepFourTwoVirtualCardSecurityAnswer"), QStringLiteral("Hoa"));
    typeInto(QStringLiteral("stepFourTwoEmail"), QStringLiteral("khanh.dang@kelvora.vn"));
    tap(QStringLiteral("stepFourTwoContinue"));
    EXPECT_TRUE(toastShown(QStringLiteral("Vui lòng kiểm tra lại thông tin đã nhập")));
    EXPECT_TRUE(item(QStringLiteral("stepFourTwoBranchBranch"))->property("errorShown").toBool());

    // Every branch of the new province can be picked at once.
    pick(QStringLiteral("stepFourTwoBranchBranch"), QStringLiteral("KLV080"));
    EXPECT_FALSE(state().errorReceiveCardBrannchCode());
    tap(QStringLiteral("stepFourTwoContinue"));
    ASSERT_TRUE(open(QStringLiteral("confirmStandIn")));
    const sandbox::Json sent = sandbox.infoTwo(pid);
    EXPECT_TRUE(sent.value("isRegisterCard", false));
    EXPECT_FALSE(sent.value("isReceiveAtHome", true));
    EXPECT_FALSE(sent.value("isRegisterCardVirtual", true));
    // The type is that of the first card, tapped at the start. Changing the delivery and the
    // branch province in between must not disturb it.
    EXPECT_EQ(sent.value("cardRegister", ""), "KLV_DEBIT_CLASSIC");
    EXPECT_EQ(sent.value("receiveCardBranchCode", ""), "KLV080");
    EXPECT_EQ(sent.value("receiveCardBranchName", ""), "Kelvora Bến Thành");
}

TEST_F(StepFourPointTwoScreen, AccountNumberAndFeeFollowTheLead)
{
    Sandbox sandbox(temp.path());
    // An empty fee means the lead gets no onlineFee at all, and the screen then says it is free. A
    // PHONE account shows a sentence instead of its number; a SPECIAL one shows the number itself,
    // and 8000000 is grouped by threes as "8 000 000 VND".
    const struct
    {
        std::string pid, phone, type, number, fee;
        const char16_t *accountShown, *feeShown;
    } cases[] = {
        {"001090000101", "0901000101", "PHONE", "0901000101", "",
         u"Số tài khoản sẽ gửi về số\nđiện thoại bạn đăng ký", u"Miễn phí"},
        {"001090000102", "0901000102", "SPECIAL", "68686868", "8000000", u"68686868",
         u"8 000 000 VND"},
    };
    start(sandbox.baseUrl());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // The module is started once, so each lead is handed over through the module's data before
        // the screen is pushed. Doing it after the push would be too late for the loading that
        // opening the screen begins.
        h.module->services().data.setValue(
            sandbox.leadAtPointTwo(c.pid, c.phone, [&](sandbox::Lead &lead) {
                lead.accountType = c.type;
                lead.accountNumber = c.number;
                if (!c.fee.empty())
                    lead.doc["onlineFee"] = c.fee;
            }));
        ASSERT_TRUE(openPointTwo());
        EXPECT_EQ(content(QStringLiteral("stepFourTwoAccountNumber")), QStringView(c.accountShown));
        EXPECT_EQ(content(QStringLiteral("stepFourTwoFee")), QStringView(c.feeShown));
        h.screenshot(QStringLiteral("step-four-two-account-") +
                     QString::fromStdString(c.type).toLower());
        // The page is taken off before the next round, so that openPointTwo looks at a new page
        // and not at the one filled from the previous lead.
        h.module->navigator().pop();
        h.settle();
    }
}

TEST_F(StepFourPointTwoScreen, UserNameIsTrimmedAndTheReferralIsLookedUpOnceAfterTheLastFocusLoss)
{
    Sandbox sandbox(temp.path());
    // A user name of his own unlocks the field.
    openFor(sandbox, [](sandbox::Lead &lead) {
        lead.doc["info42"] = {{"userNameRegisterOrin", "khanhdang"}};
    });
    ASSERT_TRUE(item(QStringLiteral("stepFourTwoUserName"))->isEnabled());
    EXPECT_EQ(field("userNameRegisterOrin"), u"khanhdang");
    typeInto(QStringLiteral("stepFourTwoUserName"), QStringLiteral("  khanh.dang01  "));
    // The blanks on both sides are gone from the form, so what is submitted later is the trimmed
    // name of twelve characters.
    EXPECT_EQ(field("userNameRegisterOrin"), u"khanh.dang01");
    typeInto(QStringLiteral("stepFourTwoUserName"), QStringLiteral("khanh"));
    leaveField();
    // "khanh" has five characters, one below the minimum of six, so the length rule is what
    // rejects it.
    EXPECT_EQ(state().errUserName(), u"Vui lòng nhập đúng định dạng và từ 6 đến 50 ký tự");

    // Two losses of focus 400 ms apart: one lookup, 700 ms after the second.
    typeInto(QStringLiteral("stepFourTwoReferral"), QStringLiteral("20417"));
    leaveField();
    clock.advance(400);
    // The second visit changes no text; it only gives the field its focus back so that it can be
    // lost again. That loss has to start the delay anew.
    tap(QStringLiteral("stepFourTwoReferral"));
    leaveField();
    // This is 400 + 699 = 1099 ms after the first loss of focus. Had the first delay still been
    // running, its lookup would have gone out at 700 ms, so a count of zero proves the restart.
    clock.advance(699);
    h.settle();
    EXPECT_EQ(lookups(QStringLiteral("20417")), 0);
    // The 700th millisecond after the second loss: the lookup goes out now, and the staff name is
    // awaited because the answer comes from the backend.
    clock.advance(1);
    EXPECT_TRUE(h.waitUntil([&] { return state().daoName() == u"Nguyễn Thị Mai"; }));
    EXPECT_EQ(text(QStringLiteral("stepFourTwoStaffName")), u"Nguyễn Thị Mai");
    EXPECT_EQ(field("daoCode"), u"20417");
    // Leaves ample time for a delayed second lookup to show itself before the count is checked to
    // be still one.
    clock.advance(5000);
    h.settle();
    EXPECT_EQ(lookups(QStringLiteral("20417")), 1);

    typeInto(QStringLiteral("stepFourTwoReferral"), QStringLiteral("99999"));
    leaveField();
    clock.advance(700);
    EXPECT_TRUE(h.waitUntil([&] { return shown(QStringLiteral("stepFourTwoStaffError")); }));
    EXPECT_EQ(text(QStringLiteral("stepFourTwoStaffError")), u"Mã DAO Không chính xác");
    shotAt(QStringLiteral("stepFourTwoReferral"), QStringLiteral("step-four-two-referral-unknown"));
}

TEST_F(StepFourPointTwoScreen, EveryLayoutScrollsAtBothSizesEveryTapShowsAndBackReturnsToPointOne)
{
    Sandbox sandbox(temp.path());
    for (const QSize size : {QSize(320, 568), QSize(390, 844)}) {
        SCOPED_TRACE(size.width());
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // Each size gets a lead of its own, because the first layout needs an unanswered question.
        // The phone takes the last two digits of the id: "001090000201" gives "0901000201".
        const std::string id = size.width() == 320 ? "001090000201" : "001090000202";
        // The module starts in the first round only; the second resizes the window that is already
        // open and pushes a new page into it.
        if (!h.root)
            start(sandbox.baseUrl(), size);
        h.window.resize(size);
        h.module->services().data.setValue(sandbox.leadAtPointTwo(id, "09010002" + id.substr(10)));
        ASSERT_TRUE(openPointTwo());
        // The three layouts: unanswered, a card at the address, a card at a branch.
        for (const char *layout : {"unanswered", "address", "branch"}) {
            if (layout == std::string("address"))
                tap(QStringLiteral("stepFourTwoCardQuestion_true"));
            if (layout == std::string("branch"))
                tap(QStringLiteral("stepFourTwoDelivery_branch"));
            QQuickItem *flick = item(QStringLiteral("stepFourTwo"));
            // The previous layout was left scrolled to its end, so the list goes back to the top
            // before the first picture is taken.
            flick->setProperty("contentY", 0);
            h.screenshot(QStringLiteral("step-four-two-%1-%2").arg(QLatin1String(layout), at));
            scrollTo(QStringLiteral("stepFourTwoContinue"));
            QQuickItem *last = item(QStringLiteral("stepFourTwoContinue"));
            // The button's area is mapped to window coordinates, which makes the check say that
            // the last control can be brought fully into view at this height.
            const QRectF area = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
            EXPECT_GE(area.top(), 0) << layout;
            EXPECT_LE(area.bottom(), size.height()) << layout;
            h.screenshot(QStringLiteral("step-four-two-%1-%2-end").arg(QLatin1String(layout), at));
            if (size.width() == 390)
                checkShownTappables(layout);
        }
        tap(QStringLiteral("stepFourTwoDetails"));
        EXPECT_TRUE(shown(QStringLiteral("detailKelvoraOrin")));
        shotAt(QStringLiteral("detailKelvoraOrin"), QStringLiteral("step-four-two-details-") + at);
        tap(QStringLiteral("stepFourTwoDetails"));
        EXPECT_FALSE(shown(QStringLiteral("detailKelvoraOrin")));
        h.module->navigator().pop();
        h.settle();
    }

    h.module->services().data.setValue(sandbox.leadAtPointTwo("001090000203", "0901000203"));
    ASSERT_TRUE(openPointTwo());
    const int depth = h.module->navigator().depth();
    // Earlier openings may have recorded events. Clearing them here lets the whole list be
    // compared with the single event of the back button.
    h.events.clear();
    tap(QStringLiteral("stepFourTwoBack"));
    ASSERT_TRUE(open(QStringLiteral("pointOneStandIn")));
    // Point one was not below 4.2 on the stack here, so back has to put it in the place of 4.2. An
    // unchanged depth shows that it was not pushed on top.
    EXPECT_EQ(h.module->navigator().depth(), depth);
    EXPECT_TRUE(h.waitUntil([&] { return !h.events.isEmpty(); }));
    EXPECT_EQ(h.events, QStringList{"REGISTER_eKYC_VAS_BACK"});
}

/// Delivers `text` to the focused field as a phone's keyboard commits it.
void commitText(QQuickWindow &window, const QString &text)
{
    // A commit carries a whole string in one event, so it can deliver combining marks and
    // surrogate pairs that single key presses would not. It goes to the window's focus object, so
    // a field must have the focus.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(window.focusObject(), &event);
}

TEST_F(StepFourPointTwoScreen, WhatTheFieldsAndTheQuestionShowIsWhatIsSent)
{
    // U+1F600 as its surrogate pair; "ệ" as "e" with a dot below and a circumflex.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString decomposed = QStringLiteral("e") + QChar(0x0323) + QChar(0x0302);
    Sandbox sandbox(temp.path());
    // A question the drop-down does not offer: the first one is shown, so it is the one sent.
    openFor(sandbox, [](sandbox::Lead &lead) { lead.doc["info42"] = {{"secretQuestion", "SQX"}}; });
    // SQS and SQX are both stored codes, but SQX is not on offer, so the form must switch to SQM,
    // the first question. Keeping SQX would send a question he never saw.
    EXPECT_EQ(field("secretQuestion"), u"SQM");
    tap(QStringLiteral("stepFourTwoCardQuestion_true"));
    EXPECT_EQ(
        item(QStringLiteral("stepFourTwoVirtualCardQuestion"))->property("selectedIndex").toInt(),
        0);

    const auto shownText = [&](const QString &name) {
        return h.find(QStringLiteral("ekycEditTextField"), item(name))->property("text").toString();
    };
    const struct
    {
        const char *field;
        // The limit counts characters as a reader sees them, not QString units. For 35, the start
        // has 33 letters; the accented letter (3 units) and the emoji (2 units) add two
        // characters, giving 35 characters in 38 units.
        int limit;
        // A function and not a value, because the stored text has to be read anew after each
        // commit.
        std::function<QString()> stored;
    } fields[] = {
        {"stepFourTwoVirtualCardSecurityAnswer", 35, [&] { return field("answerQuestion"); }},
        {"stepFourTwoReferral", 10, [&] { return state().daoNumber(); }},
    };
    for (const auto &f : fields) {
        SCOPED_TRACE(f.field);
        const QString name = QString::fromLatin1(f.field);
        const QString start = QString(f.limit - 2, u'a');
        typeInto(name, start);
        // An accented letter and an emoji as the last two allowed characters stay whole.
        commitText(h.window, decomposed + smile);
        h.settle();
        EXPECT_EQ(shownText(name), start + decomposed + smile);
        EXPECT_EQ(f.stored(), start + decomposed + smile);
        // Past the limit nothing more is taken, not even half of an emoji.
        commitText(h.window, smile);
        // A single plain letter is tried as well: it would fit into any spare unit, so its refusal
        // shows that the field counts as full.
        commitText(h.window, QStringLiteral("b"));
        h.settle();
        EXPECT_EQ(shownText(name), start + decomposed + smile);
        EXPECT_EQ(f.stored(), start + decomposed + smile);
    }
}

TEST_F(StepFourPointTwoScreen, RoundTripsBetweenPointOneAndPointTwoKeepTheStackDepth)
{
    Sandbox sandbox(temp.path());
    token = sandbox.leadAtPointTwo(pid, phone);
    start(sandbox.baseUrl());
    // Registers the real page under the name for which the constructor supplied a bare item,
    // because this case needs the continue button of 4.1.
    h.module->navigator().registerScreen(
        QStringLiteral("EKycStepFourPointOne"),
        QUrl(QStringLiteral("qrc:/EKyc/StepFour/EKycStepFourPointOne.qml")));
    h.module->navigator().pushScreen(QStringLiteral("EKycStepFourPointOne"));
    const auto pointOneLoaded = [&] {
        return open(QStringLiteral("EKycStepFourPointOne")) &&
               h.waitUntil([&] { return state().isLeadInfo41Loaded(); });
    };
    ASSERT_TRUE(pointOneLoaded());
    int depthAtPointTwo = 0;
    for (int trip = 1; trip <= 5; ++trip) {
        SCOPED_TRACE(trip);
        tap(QStringLiteral("stepFourOneContinue"));
        ASSERT_TRUE(open(QStringLiteral("EKycStepFourPointTwo")));
        ASSERT_TRUE(h.waitUntil([&] { return state().isLeadInfo42Loaded(); }));
        // The first trip sets the depth that the later ones are held to. A page left behind on
        // each round would make the second trip one deeper and the fifth four deeper.
        if (trip == 1)
            depthAtPointTwo = h.module->navigator().depth();
        EXPECT_EQ(h.module->navigator().depth(), depthAtPointTwo);
        tap(QStringLiteral("stepFourTwoBack"));
        ASSERT_TRUE(pointOneLoaded());
        // Here 4.1 lies directly below 4.2, so back must return to it, one level down. This
        // differs from the case above, where 4.1 was not on the stack.
        EXPECT_EQ(h.module->navigator().depth(), depthAtPointTwo - 1);
    }
    EXPECT_EQ(h.events.count(QStringLiteral("REGISTER_eKYC_VAS_BACK")), 5);
}

TEST_F(StepFourPointTwoScreen, OnASmallPhoneTheChoicesAndThePickedNamesShowWhole)
{
    Sandbox sandbox(temp.path());
    // Delivered to an address in a ward whose name is long for a half-width box.
    token = sandbox.leadAtPointTwo(pid, phone, [](sandbox::Lead &lead) {
        // The stored yes opens the delivery rows as soon as the lead has loaded, so no tap on the
        // question is needed.
        lead.doc["info42"] = {{"isRegisterCard", true}};
    });
    const QSize small(320, 568);
    start(sandbox.baseUrl(), small);
    ASSERT_TRUE(openPointTwo());
    for (const char *button :
         {"stepFourTwoDelivery_current_address", "stepFourTwoDelivery_branch"}) {
        SCOPED_TRACE(button);
        scrollTo(QString::fromLatin1(button));
        QQuickItem *found = item(QString::fromLatin1(button));
        // Only the left and right edges matter here: both choices must fit into the width of 320,
        // whatever their height.
        const QRectF area = found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
        EXPECT_GE(area.left(), 0);
        EXPECT_LE(area.right(), small.width());
    }
    pick(QStringLiteral("stepFourTwoDeliveryAddressProvince"), QStringLiteral("79"));
    pick(QStringLiteral("stepFourTwoDeliveryAddressDistrict"), QStringLiteral("760"));
    pick(QStringLiteral("stepFourTwoDeliveryAddressWard"), QStringLiteral("26740"));
    for (const char *box :
         {"stepFourTwoDeliveryAddressDistrict", "stepFourTwoDeliveryAddressWard"}) {
        SCOPED_TRACE(box);
        QQuickItem *chosen = item(QString::fromLatin1(box) + QStringLiteral("Label"));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->property("text").toString(), label(QString::fromLatin1(box)));
        // Two checks together mean the name shows whole: it is not cut off with an ellipsis, and
        // its text, even if wrapped onto more lines, is no taller than the box around it.
        EXPECT_FALSE(chosen->property("truncated").toBool());
        QQuickItem *frame = item(QString::fromLatin1(box) + QStringLiteral("Box"));
        EXPECT_LE(chosen->property("contentHeight").toReal(), frame->height());
    }
    shotAt(QStringLiteral("stepFourTwoDeliveryAddressWard"),
           QStringLiteral("step-four-two-small-phone-names"));
}

TEST_F(StepFourPointTwoScreen, ACardListWithoutCardsSaysSoAndAsksAgainOnRetry)
{
    const std::filesystem::path data = copiedData(temp.path());
    // Each card is refused, so the file holds an empty array. The request then succeeds with
    // nothing in it, which is a different path from a request that fails.
    editCards(data, [](sandbox::Json &) { return false; });
    Sandbox sandbox(temp.path(), data);
    token = sandbox.leadAtPointTwo(pid, phone);
    start(sandbox.baseUrl());
    // openPointTwo cannot be used here: it waits for a non-empty card list and would run into its
    // timeout.
    h.module->navigator().pushScreen(QStringLiteral("EKycStepFourPointTwo"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepFourPointTwo")));
    ASSERT_TRUE(h.waitUntil([&] { return state().isLeadInfo42Loaded(); }));
    tap(QStringLiteral("stepFourTwoCardQuestion_true"));
    ASSERT_TRUE(h.waitUntil([&] { return shown(QStringLiteral("stepFourTwoCardsUnavailable")); }));
    EXPECT_TRUE(h.findText(QStringLiteral("Chưa tải được danh sách thẻ")));
    shotAt(QStringLiteral("stepFourTwoCardsUnavailable"),
           QStringLiteral("step-four-two-cards-unavailable"));

    const auto cardRequests = [&] {
        return int(h.log.lines.filter(QStringLiteral("API_REQUEST: "))
                       .filter(QStringLiteral("api/cardInfo"))
                       .size());
    };
    // The count is taken as a starting point, so the check on the retry does not depend on how
    // many requests opening the page made.
    const int before = cardRequests();
    ASSERT_GT(before, 0);
    tap(QStringLiteral("stepFourTwoCardsRetry"));
    // One tap must cause exactly one more request.
    ASSERT_TRUE(h.waitUntil([&] { return cardRequests() == before + 1; }));
    EXPECT_TRUE(h.waitUntil([&] { return shown(QStringLiteral("stepFourTwoCardsUnavailable")); }))
        << "still none: the word and the retry stay";
}

TEST_F(StepFourPointTwoScreen, AFailedLoadSaysSoAndContinueAsksAgain)
{
    start(h.server.baseUrl());
    // The lead data and the card list both fail.
    h.server.enqueue(ScriptedAnswer::json(500, R"({"status":"FAIL"})"));
    h.server.enqueue(ScriptedAnswer::json(500, R"({"status":"FAIL"})"));
    h.module->navigator().pushScreen(QStringLiteral("EKycStepFourPointTwo"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepFourPointTwo")));
    EXPECT_TRUE(h.module->services().overlay.isVisible());
    // Two conditions are needed: both requests have reached the server, and the notifier has
    // finished with the lead data. The request count alone would be reached before the answers are
    // handled.
    ASSERT_TRUE(h.waitUntil(
        [&] { return h.server.requests.size() == 2 && !state().isLoadingLeadInfo42(); }));
    h.settle();
    EXPECT_FALSE(h.module->services().overlay.isVisible()) << "no overlay left up";
    EXPECT_TRUE(toastShown(QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau")));
    // The card list's failure may have raised a toast of its own: tapped away too.
    for (int i = 0; i < 3 && item(QStringLiteral("toastBox")); ++i) {
        h.clickAt(QPointF(195, 20));
        h.settle();
    }
    ASSERT_EQ(item(QStringLiteral("toastBox")), nullptr);
    // The button has to stay enabled after a failed load, because tapping it is how the user asks
    // for the data again.
    EXPECT_TRUE(item(QStringLiteral("stepFourTwoContinue"))->property("isEnable").toBool());

    // Answers that never come hold the module in its loading state, so the overlay can be checked
    // without racing against a reply.
    h.server.enqueue(ScriptedAnswer::neverAnswer());
    h.server.enqueue(ScriptedAnswer::neverAnswer());
    tap(QStringLiteral("stepFourTwoContinue"));
    // Matches the exact path of the lead data, so a repeated card request cannot be mistaken for
    // it. The expected 2 is the failed first request plus the one from the tap.
    const auto leadRequests = [&] {
        return std::count_if(h.server.requests.begin(), h.server.requests.end(), [](const auto &r) {
            return r.target == "/user-api/lead-auth/private/api/leadInfo";
        });
    };
    ASSERT_TRUE(h.waitUntil([&] { return leadRequests() == 2; })) << "the lead data asked again";
    EXPECT_TRUE(h.module->services().overlay.isVisible()) << "loading again";
}

} // namespace
} // namespace ekyc::test

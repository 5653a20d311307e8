// Step-four state against a local server: what the two loads put in the forms, the user-name,
// e-mail and referral rules, the 4.2 checks with their flags and dialog, the two submissions as
// they reach the wire with their events, the final OTP request, the success event, and leaving
// the busy states when a call fails or is answered after the customer left.
#include "ekyc/main/state_registry.h"
#include "ekyc/step_four/ekyc_card_model.h"
#include "ekyc/step_four/ekyc_step_four_notifier.h"
#include "ekyc/step_four/fee_text.h"

#include "http/api_fixture.h"
#include "http/step_four_answers.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace ekyc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Toast text expected when the 4.1 check stops a submission before anything is sent.
const QString formIncomplete = QStringLiteral("Vui lòng nhập đầy đủ thông tin");
// Toast text expected once for a failing 4.2 check, however many fields are wrong; the details are
// in the error texts and flags of the fields.
const QString checkEntries = QStringLiteral("Vui lòng kiểm tra lại thông tin đã nhập");
const QString userNameFormat = QStringLiteral("Vui lòng nhập đúng định dạng và từ 6 đến 50 ký tự");

// An answer that arrives with HTTP 200 but carries status FAIL. Tests use it when a request must
// really go out and yet must not lead on to the next screen, which is a different path from a 500
// or a closed port.
const QByteArray failed = R"({"status":"FAIL","code":"X","message":"Từ chối"})";

// Builds a province answer with names P0, P1 and so on, and the codes "0", "1" as text. The code
// has to be text: the failure table further down sends the number 79 as a code to get an
// unreadable list. The count lets a test tell two lists apart by their size.
QByteArray provinceList(int count)
{
    // Starts as an explicit array, so a count of 0 would still send [] and not null.
    Json provinces = Json::array();
    for (int i = 0; i < count; ++i)
        provinces.push_back({{"provinceName", "P" + std::to_string(i)},
                             {"provinceCode", std::to_string(i)},
                             {"districtsInfos", Json::array()}});
    return QByteArray::fromStdString(
        Json{{"status", "SUCCESS"}, {"data", {{"provinceInfos", provinces}}}}.dump());
}

// Builds a card answer from card types, each titled "Thẻ " plus its type, so a title checked later
// also proves which entry it came from.
QByteArray cardList(std::initializer_list<const char *> types)
{
    // The explicit array matters for the empty list: cardList({}) must send "cards":[] because a
    // test relies on an empty list being a valid answer.
    Json cards = Json::array();
    for (const char *type : types)
        cards.push_back({{"cardType", type}, {"title", std::string("Thẻ ") + type}});
    return envelopeWith({{"cards", cards}});
}

// Runs the step-four state against the scripted server. Answers are queued first and handed out in
// the order the requests come in, so a test must queue exactly what the next call will ask for; an
// answer too many would be taken by a later call.
class StepFourNotifierTest : public ApiFixture
{
protected:
    // The body runs after the members below are built, so the event list already exists when it is
    // handed to the recorder. That list lives through the whole test, which is why the table tests
    // clear it at the start of a case.
    StepFourNotifierTest()
    {
        ts.data.setValue(QStringLiteral("JWT"));
        recordEvents(events);
    }

    // Builds the line a recorded event is compared with: the name, a blank, then the pairs as
    // EventHelper writes them. Since the text of the pairs comes from the same helper, the
    // comparisons pin the name, the keys, the values and their order, and not the helper's format.
    static QString event(const char *name, const QList<EventKeyValue> &pairs)
    {
        return QString::fromLatin1(name) + u' ' + EventHelper::buildText(pairs);
    }

    // Queues lead data, the full province list and the list of provinces with a branch, in the
    // order the load asks for them, then waits for the load to end. The sizes 3 and 2 differ so
    // that swapped lists would be noticed.
    void load41(EKycStepFourNotifier &holder, const Json &lead)
    {
        server.enqueue(ScriptedAnswer::json(200, envelopeWith(lead)));
        server.enqueue(ScriptedAnswer::json(200, provinceList(3)));
        server.enqueue(ScriptedAnswer::json(200, provinceList(2)));
        test::waitFor(holder.loadLeadInfo41Task());
    }

    /// Loads lead data 4.2 and waits for the referral lookup it starts, which finds "Mai".
    void load42(EKycStepFourNotifier &holder, const Json &lead)
    {
        server.enqueue(ScriptedAnswer::json(200, envelopeWith(lead)));
        server.enqueue(ScriptedAnswer::json(200, provinceList(3)));
        server.enqueue(ScriptedAnswer::json(200, provinceList(2)));
        // Works out which code the load is going to look up, so that the right number of answers
        // is queued. With daoCode 19655 it is the introducer, otherwise the daoCode itself. An
        // absent key reads as empty; a key that is present must hold text, because value()
        // converts what it finds.
        const std::string referral = lead.value("daoCode", "") == "19655"
                                         ? lead.value("introducer", "")
                                         : lead.value("daoCode", "");
        // The same limits as the lookup rule: "20417" has five characters and is looked up, "12"
        // has two and is not.
        const bool lookedUp = referral.size() >= 4 && referral.size() <= 6;
        // Queued under that condition only, since an unused answer would stay in the queue and be
        // given to the next request of the test.
        if (lookedUp)
            server.enqueue(ScriptedAnswer::json(200, envelopeWith({{"name", "Mai"}})));
        // Counted before the load so that the check below sees the requests of this load alone,
        // even when a test loads several times.
        const qsizetype before = server.requests.size();
        test::waitFor(holder.loadLeadInfo42Task());
        if (lookedUp) {
            // The lookup may still be running when the load task ends, so this polls until it has
            // left a name or an error, for up to ten seconds. Without the wait, a test could queue
            // its next answer while the lookup is still due one.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !holder.daoName().isEmpty() || !holder.daoError().isEmpty(); },
                10000));
            // Four requests: the lead data, the two province lists and the referral lookup.
            EXPECT_EQ(server.requests.size(), before + 4);
        }
    }

    // Owns the state objects of a test. It must stay above the reference below, because members
    // are initialised in the order they are declared. Tests that need untouched flags per case
    // build a second registry on the same services.
    StateRegistry registry{ts.services};
    EKycStepFourNotifier &notifier = registry.get<EKycStepFourNotifier>();
    // Filled while the code under test runs; entries stay in the order they were reported, and the
    // ElementsAre checks depend on that.
    QStringList events;
};

// Covers the whole 4.1 load: which requests go out and in what order, what the form takes from the
// lead, and how the purpose code becomes a position in the drop-down.
TEST_F(StepFourNotifierTest, LeadDataFillsTheFourPointOneForm)
{
    load41(notifier, lead41());
    ASSERT_TRUE(notifier.isLeadInfo41Loaded());
    EXPECT_FALSE(notifier.isLoadingLeadInfo41());
    QList<QByteArray> targets;
    for (const auto &request : server.requests)
        targets.append(request.target);
    // The order is part of the check. The helpers above queue their answers by position, so a load
    // that asked for the lists the other way round would also get them the other way round.
    EXPECT_THAT(targets, ElementsAre("/user-api/lead-auth/private/api/get-lead",
                                     "/user-api/static/province/find-all?hasBranch=false",
                                     "/user-api/static/province/find-all?hasBranch=true"));
    EXPECT_EQ(notifier.provinceInfos().size(), 3);
    EXPECT_EQ(notifier.provinceInfosHasBrannch().size(), 2);
    // The same list read as a property, which is the way QML gets it, so the conversion to a
    // variant list is covered as well as the C++ getter.
    EXPECT_EQ(notifier.property("provinceInfos").toList().size(), 3);
    EXPECT_FALSE(notifier.usePermantAddressAsCurrentAddress());
    // The lead's purpose is SALARY, as checked below through the form, and that is the second
    // entry, index 1.
    EXPECT_EQ(notifier.selectedUsesIndex(), 1);

    const FourPointOneRequestModel &form = *notifier.fourPointOneRequestModel();
    EXPECT_EQ(form.gender, u"0");
    EXPECT_FALSE(form.isUSCitizen) << "starts at no whatever the lead holds";
    EXPECT_EQ(form.residentialWardCode, u"00001");
    EXPECT_EQ(form.currentAddress, QStringLiteral("Tầng 5, số 39 Hàm Nghi"));
    EXPECT_FALSE(form.isUseCurAddress);
    EXPECT_EQ(notifier.property("fourPointOneRequestModel").toMap().value("uses").toString(),
              u"SALARY");

    // The purpose index follows the code; an unknown one selects the first entry while the form
    // keeps the lead's code. Without a code the form takes the one of the entry shown. A lead
    // without the check box has it ticked.
    const struct
    {
        // Held as Json and not as text so that the last row can send a real null, which has to
        // behave like the empty string in the first row.
        Json uses;
        // The entry shown in the drop-down; 0 is both the place of OTHER and the fallback for a
        // code that is not in the list.
        int index;
        // What the form holds afterwards. It can differ from the entry shown: "salary" in small
        // letters is not recognised, so index 0 is shown while the form keeps "salary".
        const char *sent;
    } purposes[] = {{"", 0, "OTHER"},
                    {"OTHER", 0, "OTHER"},
                    {"INTERNATIONAL_PAYMENT", 3, "INTERNATIONAL_PAYMENT"},
                    {"CASH_FLOW", 4, "CASH_FLOW"},
                    {"salary", 0, "salary"},
                    {nullptr, 0, "OTHER"}};
    for (const auto &c : purposes) {
        SCOPED_TRACE(c.uses.dump());
        // Loads again into the same notifier, so a row also proves that the previous one leaves
        // nothing behind: after CASH_FLOW at index 4, "salary" must bring the index back to 0. The
        // null check box is sent with each row and has to read as ticked.
        load41(notifier, lead41({{"uses", c.uses}, {"isUseCurAddress", nullptr}}));
        EXPECT_EQ(notifier.selectedUsesIndex(), c.index);
        EXPECT_EQ(notifier.fourPointOneRequestModel()->uses.toStdString(), c.sent);
        EXPECT_TRUE(notifier.usePermantAddressAsCurrentAddress());
        EXPECT_TRUE(notifier.fourPointOneRequestModel()->isUseCurAddress);
    }
}

// Follows a 4.1 submission from the edits on the screen to the exact body, the event and the next
// screen, once with the check box ticked and once without, and then a refused submission.
TEST_F(StepFourNotifierTest, FourPointOneSubmissionSendsTheAddressesAsChosen)
{
    // The part both bodies share. The street is the one written during the test and not the one
    // from the lead, so it proves that the edit made in the lead data reaches the request.
    const QByteArray residential =
        R"("residentialProvince":"Thành phố Hà Nội","residentialProvinceCode":"01",)"
        R"("residentialDistrict":"Quận Ba Đình","residentialDistrictCode":"001",)"
        R"("residentialWard":"Phường Phúc Xá","residentialWardCode":"00001",)"
        R"("residentialAddress":"Số 9 Phó Đức Chính")";
    const struct
    {
        const char *name;
        bool tick;
        // The code written into the form and sent in the body; the event reports a word for it
        // instead, "1" as Female and "0" as Male.
        const char *gender;
        // Compared with the request byte for byte, so the order of the keys and the missing blanks
        // count as well as the values.
        QByteArray body;
        const char *reported;
    } cases[] = {
        {"box ticked: the permanent address is the current one", true, "1",
         R"({"gender":"1","isUSCitizen":true,)" + residential +
             R"(,"isUseCurAddress":true,"currentProvince":"Thành phố Hà Nội",)"
             R"("currentDistrict":"Quận Ba Đình","currentWard":"Phường Phúc Xá",)"
             R"("currentProvinceCode":"01","currentDistrictCode":"001","currentWardCode":"00001",)"
             R"("currentAddress":"Số 9 Phó Đức Chính","uses":"CASH_FLOW"})",
         "Female"},
        {"box not ticked: the current address as chosen", false, "0",
         R"({"gender":"0","isUSCitizen":true,)" + residential +
             R"(,"isUseCurAddress":false,"currentProvince":"Tỉnh Huế",)"
             R"("currentDistrict":"Quận 1","currentWard":"Phường Bến Nghé",)"
             R"("currentProvinceCode":"46","currentDistrictCode":"760","currentWardCode":"26740",)"
             R"("currentAddress":"Tầng 5, số 39 Hàm Nghi","uses":"CASH_FLOW"})",
         "Male"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ts.navigator.calls.clear();
        // A new load gives the second case the lead's own values again. Without it the box ticked
        // in the first case would still be ticked.
        load41(notifier, lead41());
        // What the 4.1 screen writes: the permanent street detail goes into the lead data.
        EXPECT_TRUE(notifier.setLeadInfo41Field(QStringLiteral("residentialAddress"),
                                                QStringLiteral("Số 9 Phó Đức Chính")));
        // The setters answer whether the field was stored, so a misspelt field name fails here and
        // not later in the body.
        EXPECT_TRUE(
            notifier.setFourPointOneField(QStringLiteral("gender"), QString::fromLatin1(c.gender)));
        EXPECT_TRUE(notifier.setFourPointOneField(QStringLiteral("isUSCitizen"), true));
        EXPECT_TRUE(
            notifier.setFourPointOneField(QStringLiteral("uses"), QStringLiteral("CASH_FLOW")));
        // Writing single fields does not clear the levels below, unlike the address picks tested
        // further down. That is why the unticked body pairs province 46 with the lead's district
        // 760 and ward 26740. In the ticked case these values must not be sent at all, because the
        // permanent address replaces them.
        EXPECT_TRUE(notifier.setFourPointOneField(QStringLiteral("currentProvince"),
                                                  QStringLiteral("Tỉnh Huế")));
        EXPECT_TRUE(notifier.setFourPointOneField(QStringLiteral("currentProvinceCode"),
                                                  QStringLiteral("46")));
        // A number for a text field is refused and not converted. The check below does the same
        // for a field the form does not have; had either been stored, the body comparison would
        // show it.
        EXPECT_FALSE(notifier.setFourPointOneField(QStringLiteral("gender"), 1)) << "not a text";
        EXPECT_FALSE(notifier.setFourPointOneField(QStringLiteral("sex"), QStringLiteral("1")));
        // The lead has the box unticked; ticking it twice over shows that only the last state
        // counts.
        if (c.tick) {
            // The call switches the box, so three calls take it from off to on, off and on again,
            // and it ends ticked.
            notifier.checkUsePermantAddressAsCurrentAddress();
            notifier.checkUsePermantAddressAsCurrentAddress();
            notifier.checkUsePermantAddressAsCurrentAddress();
        }
        EXPECT_EQ(notifier.usePermantAddressAsCurrentAddress(), c.tick);

        // A success without any data is enough for a submission; nothing but the status is read
        // from it as far as this test goes.
        server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS"})"));
        test::waitFor(notifier.submitFourPointOneTask());
        EXPECT_EQ(server.requests.back().target,
                  "/user-api/lead-auth/private/api/additional/information");
        EXPECT_EQ(server.requests.back().body, c.body);
        // Exactly one event, sent for a submission that succeeded. The refused one below must
        // report nothing, which differs from 4.2, where the events go out with the request.
        EXPECT_THAT(events, ElementsAre(event(
                                "REGISTER_eKYC_INFORMATION_CONFIRM",
                                {{QStringLiteral("gender"), QString::fromLatin1(c.reported)}})));
        // Holds a single entry because the recorded calls were cleared at the start of the case.
        EXPECT_EQ(ts.navigator.operations(), QStringList{"push EKycStepFourPointTwo"});
        EXPECT_FALSE(notifier.isLoading());
    }

    // A refusal keeps the customer on the screen.
    events.clear();
    ts.navigator.calls.clear();
    server.enqueue(ScriptedAnswer::json(200, failed));
    // Submits the form left by the last case, without a new load, so the refusal meets a complete
    // form and the request really goes out.
    test::waitFor(notifier.submitFourPointOneTask());
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(ts.navigator.calls, IsEmpty());
    // The busy state must end after a refusal too, or the screen would stay blocked.
    EXPECT_FALSE(notifier.isLoading());
}

// What the 4.1 choosers store: a different province or district clears what lay under it in the
// form and the lead data, the same one again keeps it.
TEST_F(StepFourNotifierTest, AddressPicksClearTheLevelsBelowADifferentChoice)
{
    // Reads the form the way QML sees it. A key the map lacks also reads as empty text, so the
    // keys checked for being cleared have to be spelled exactly.
    const auto form = [&](const char *key) {
        return notifier.property("fourPointOneRequestModel").toMap().value(key).toString();
    };
    // Reads the lead data, which lies one level deeper, under "data". Picks are stored in both
    // places, so both are checked.
    const auto lead = [&](const char *key) {
        return notifier.property("leadInfoResponseModel41")
            .toMap()
            .value("data")
            .toMap()
            .value(key)
            .toString();
    };
    load41(notifier, lead41());
    // The lead already has province 01, so this pick is no change and the district and ward below
    // it must stay.
    notifier.setFourPointOneAddressPick(QStringLiteral("residential"), QStringLiteral("Province"),
                                        QStringLiteral("01"), QStringLiteral("Thành phố Hà Nội"));
    EXPECT_EQ(form("residentialDistrictCode"), u"001");
    EXPECT_EQ(form("residentialWard"), u"Phường Phúc Xá");

    // Code 79 differs from 01, so the district and the ward go, codes and names alike. If they
    // stayed, the form would join Hồ Chí Minh with a district of Hà Nội.
    notifier.setFourPointOneAddressPick(QStringLiteral("residential"), QStringLiteral("Province"),
                                        QStringLiteral("79"),
                                        QStringLiteral("Thành phố Hồ Chí Minh"));
    EXPECT_EQ(form("residentialProvinceCode"), u"79");
    EXPECT_EQ(form("residentialProvince"), u"Thành phố Hồ Chí Minh");
    EXPECT_EQ(lead("residentialProvinceCode"), u"79");
    for (const char *key : {"residentialDistrictCode", "residentialDistrict", "residentialWardCode",
                            "residentialWard"})
        EXPECT_EQ(form(key), QString()) << key;
    EXPECT_EQ(lead("residentialDistrictCode"), QString());
    EXPECT_EQ(lead("residentialWardCode"), QString());
    // The current address is untouched.
    EXPECT_EQ(form("currentDistrictCode"), u"760");

    // A change in the middle level: the ward below is cleared, while province 79 above is kept.
    notifier.setFourPointOneAddressPick(QStringLiteral("current"), QStringLiteral("District"),
                                        QStringLiteral("770"), QStringLiteral("Quận 3"));
    EXPECT_EQ(form("currentDistrict"), u"Quận 3");
    EXPECT_EQ(lead("currentDistrictCode"), u"770");
    EXPECT_EQ(form("currentWardCode"), QString());
    EXPECT_EQ(form("currentProvinceCode"), u"79");
    // Fills the ward again so that the next pick, the same district 770, has something it could
    // wrongly clear.
    notifier.setFourPointOneAddressPick(QStringLiteral("current"), QStringLiteral("Ward"),
                                        QStringLiteral("27139"),
                                        QStringLiteral("Phường Võ Thị Sáu"));
    notifier.setFourPointOneAddressPick(QStringLiteral("current"), QStringLiteral("District"),
                                        QStringLiteral("770"), QStringLiteral("Quận 3"));
    EXPECT_EQ(form("currentWardCode"), u"27139");

    // Unknown addresses or levels store nothing.
    notifier.setFourPointOneAddressPick(QStringLiteral("delivery"), QStringLiteral("Province"),
                                        QStringLiteral("01"), QStringLiteral("Hà Nội"));
    notifier.setFourPointOneAddressPick(QStringLiteral("current"), QStringLiteral("Street"),
                                        QStringLiteral("01"), QStringLiteral("Hà Nội"));
    // Still the values from before the two unknown picks, which named code 01.
    EXPECT_EQ(form("currentProvinceCode"), u"79");
    EXPECT_EQ(form("currentWardCode"), u"27139");
}

// Checks which gaps stop a 4.1 submission: a missing gender or address code does, a missing street
// detail does not. Only the gender has a flag raised of its own; for an address code the customer
// sees the toast alone.
TEST_F(StepFourNotifierTest, FourPointOneChecksGenderAndAddressCodes)
{
    const struct
    {
        const char *name;
        // The lead the form is filled from. Gaps come in through the load, as an empty text or as
        // null, and not through the setters.
        Json lead;
        // Whether a request may go out. A missing current district is valid once the box is
        // ticked, because the permanent address is then sent in its place.
        bool valid;
        bool genderFlag;
    } cases[] = {
        {"complete", lead41(), true, false},
        {"no gender", lead41({{"gender", ""}}), false, true},
        {"no permanent ward", lead41({{"residentialWardCode", ""}}), false, false},
        {"no current district", lead41({{"currentDistrictCode", nullptr}}), false, false},
        {"no current district, box ticked",
         lead41({{"currentDistrictCode", ""}, {"isUseCurAddress", true}}), true, false},
        {"no street details", lead41({{"residentialAddress", ""}, {"currentAddress", ""}}), true,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new registry per case, so an error flag raised by one lead cannot show up in the next.
        // The server, the toasts and the settings are still shared, hence the clearing and
        // counting below.
        StateRegistry fresh{ts.services};
        EKycStepFourNotifier &holder = fresh.get<EKycStepFourNotifier>();
        load41(holder, c.lead);
        ts.toasts.shown.clear();
        // Taken after the load, so the difference below is the submission alone.
        const qsizetype sent = server.requests.size();
        // The valid cases get a refusal, which is enough to show that the request was sent. The
        // others get no answer queued, since they must not ask for one and it would be left for
        // the load of the next case.
        if (c.valid)
            server.enqueue(ScriptedAnswer::json(200, failed));
        test::waitFor(holder.submitFourPointOneTask());
        EXPECT_EQ(holder.errorGender(), c.genderFlag);
        EXPECT_EQ(server.requests.size(), sent + (c.valid ? 1 : 0));
        if (!c.valid) {
            // Stops the test if there is no toast, because the next lines read the first one.
            ASSERT_EQ(ts.toasts.shown.size(), 1);
            EXPECT_EQ(ts.toasts.shown[0].message, formIncomplete);
            EXPECT_TRUE(ts.toasts.shown[0].error);
        }
        EXPECT_FALSE(holder.currentFourPointOneCityError()) << "raised by nothing";
    }
}

// The same rule as for the 4.1 addresses, here for the place a card is delivered to: a different
// choice clears what lies under it, and the same choice again keeps it.
TEST_F(StepFourNotifierTest, DeliveryPicksClearTheLevelsBelowADifferentChoice)
{
    const auto form = [&](const char *key) {
        return notifier.property("fourPointTwoRequestModel").toMap().value(key).toString();
    };
    // Delivered to the current address: Bến Nghé, Quận 1, Hồ Chí Minh.
    load42(notifier, lead42());
    // District 760 is the one already in the form, so its ward 26740 stays.
    notifier.setFourPointTwoDeliveryPick(QStringLiteral("District"), QStringLiteral("760"),
                                         QStringLiteral("Quận 1"));
    EXPECT_EQ(form("receiveAtHomeWardsCode"), u"26740");

    // From 760 to 770: the ward's code and name are both cleared and province 79 stays.
    notifier.setFourPointTwoDeliveryPick(QStringLiteral("District"), QStringLiteral("770"),
                                         QStringLiteral("Quận 3"));
    EXPECT_EQ(form("receiveAtHomeDistrict"), u"Quận 3");
    EXPECT_EQ(form("receiveAtHomeWardsCode"), QString());
    EXPECT_EQ(form("receiveAtHomeWards"), QString());
    EXPECT_EQ(form("receiveAtHomeProvinceCode"), u"79");
    // Sets a ward again so that the province pick below has two levels to clear and not just the
    // district.
    notifier.setFourPointTwoDeliveryPick(QStringLiteral("Ward"), QStringLiteral("27139"),
                                         QStringLiteral("Phường Võ Thị Sáu"));
    EXPECT_EQ(form("receiveAtHomeWards"), u"Phường Võ Thị Sáu");

    // A change at the top clears district and ward, each with code and name.
    notifier.setFourPointTwoDeliveryPick(QStringLiteral("Province"), QStringLiteral("01"),
                                         QStringLiteral("Thành phố Hà Nội"));
    EXPECT_EQ(form("receiveAtHomeProvince"), u"Thành phố Hà Nội");
    for (const char *key : {"receiveAtHomeDistrictCode", "receiveAtHomeDistrict",
                            "receiveAtHomeWardsCode", "receiveAtHomeWards"})
        EXPECT_EQ(form(key), QString()) << key;
    // The street detail is the customer's own to change.
    EXPECT_EQ(form("receiveAtHomeDetail"), u"Tầng 5, số 39 Hàm Nghi");
}

// Pins the text shown for a fee. An amount of zero or none reads as free and shows no currency; a
// number is grouped in threes from the right, with its fraction left out, and anything that is no
// number is passed through with the currency after it.
TEST(StepFourFeeLine, FreeForZeroOrNothingOtherwiseGroupedByBlanksWithTheCurrency)
{
    const struct
    {
        const char *amount;
        const char *currency;
        // UTF-16 text, so it can be compared with a QString without a conversion in between.
        const char16_t *shown;
    } cases[] = {
        {"0", "VND", u"Miễn phí"},
        {"", "VND", u"Miễn phí"},
        {"1500000", "VND", u"1 500 000 VND"},
        {"8000000.4", "VND", u"8 000 000 VND"},
        {"950", "USD", u"950 USD"},
        // Not a number: shown as it came.
        {"1,5 triệu", "VND", u"1,5 triệu VND"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(feeText(QString::fromUtf8(c.amount), QString::fromUtf8(c.currency)),
                  QStringView(c.shown))
            << c.amount;
}

// Covers the two forms a card takes: the JSON form, with a short list of renamed fields, and the
// map for QML, which also carries the whole card.
TEST(EKycCardModelTest, CardsKeepTheirPlaceAndTheJsonFormLeavesTheCardOut)
{
    EKycCard first;
    first.title = QStringLiteral("Thẻ Classic");
    first.cardType = QStringLiteral("KLV_DEBIT_CLASSIC");
    first.urlImg = QStringLiteral("kelvora_classic.png");
    first.description = Json::array({"Thẻ chip nội địa"});
    // One feature block with one line of text and a title; it is read back at the end through the
    // QML map.
    first.descriptionNew = {{{QStringLiteral("Rút tiền miễn phí")}, QStringLiteral("Tiện ích")}};
    EKycCard second;
    second.cardType = QStringLiteral("KLV_DEBIT_GLOBAL");

    const QList<EKycCardModel> models = EKycCardModel::fromCards({first, second});
    ASSERT_EQ(models.size(), 2);
    // The index is the place in the list given in, so the second card has 1.
    EXPECT_EQ(models[1].index, 1);
    EXPECT_EQ(models[1].cardType, u"KLV_DEBIT_GLOBAL");
    // The exact text shows the order of the fields and the renaming: title becomes cardName,
    // urlImg becomes cardImage. The feature block must not appear, as the card itself is left out
    // here.
    EXPECT_EQ(models[0].toJson().dump(),
              R"({"index":0,"cardName":"Thẻ Classic","cardDescription":["Thẻ chip nội địa"],)"
              R"("cardImage":"kelvora_classic.png","cardType":"KLV_DEBIT_CLASSIC"})");
    // QML also gets the card, for its feature blocks.
    const QVariantList blocks =
        models[0].toMap().value("card").toMap().value("descriptionNew").toList();
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].toMap().value("title").toString(), u"Tiện ích");
}

// Walks through the choices made when lead data becomes the 4.2 form: which referral code counts,
// which address the card goes to, whose user name is shown, and how answers that are missing
// differ from a plain no.
TEST_F(StepFourNotifierTest, LeadDataFillsTheFourPointTwoForm)
{
    const struct
    {
        const char *name;
        // Changes to the sample lead. A key set to null and a key that is absent are both used, as
        // the form has to treat either as not answered.
        Json overrides;
        // The code expected in the field. Without an override it is 31208; with daoCode 19655 it
        // is the introducer 20417 and not the channel's own code.
        const char *referral;
        // Tells which lead address was taken: 00001 belongs to the permanent one, 26740 to the
        // current one. With the check box absent the current address is used.
        const char *deliveryWard;
        const char *userName;
        // False where the phone number stands in as the user name, because the customer may not
        // change that one.
        bool userNameEditable;
        // Positions of radio buttons: for the two cards 0 is yes, 1 is no and -1 is not answered;
        // for the delivery 0 is at home and 1 is at a branch. An unknown delivery counts as 0.
        int primeCard, virtualCard, receiveAt;
        // The e-mail is checked while the form is filled, so a missing or malformed one shows its
        // error before the customer has typed anything.
        const char *emailError;
    } cases[] = {
        {"staff code", {{"daoCode", "20417"}}, "20417", "26740", "khachhang.01", true, 0, 1, 0, ""},
        {"digital channel code: its introducer",
         {{"daoCode", "19655"}},
         "20417",
         "26740",
         "khachhang.01",
         true,
         0,
         1,
         0,
         ""},
        {"permanent address is current",
         {{"isUseCurAddress", true}, {"isRegisterCard", false}, {"isRegisterCardVirtual", true}},
         "31208",
         "00001",
         "khachhang.01",
         true,
         1,
         0,
         0,
         ""},
        {"no user name of its own: the phone, locked",
         {{"isQuentaUserNamelExist", false}, {"isReceiveAtHome", false}},
         "31208",
         "26740",
         "0912345678",
         false,
         0,
         1,
         1,
         ""},
        {"no card answers yet",
         {{"isRegisterCard", absent},
          {"isRegisterCardVirtual", nullptr},
          {"isUseCurAddress", absent}},
         "31208",
         "26740",
         "khachhang.01",
         true,
         -1,
         -1,
         0,
         ""},
        {"virtual card unanswered",
         {{"isRegisterCardVirtual", absent}},
         "31208",
         "26740",
         "khachhang.01",
         true,
         0,
         -1,
         0,
         ""},
        {"delivery unknown: at home",
         {{"isReceiveAtHome", absent}, {"email", absent}},
         "31208",
         "26740",
         "khachhang.01",
         true,
         0,
         1,
         0,
         "Vui lòng nhập địa chỉ email"},
        {"capital letters",
         {{"email", "Khach.Hang@kelvora.vn"}},
         "31208",
         "26740",
         "khachhang.01",
         true,
         0,
         1,
         0,
         "Địa chỉ email không hợp lệ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        load42(notifier, lead42(c.overrides));
        ASSERT_TRUE(notifier.isLeadInfo42Loaded());
        EXPECT_FALSE(notifier.isLoadingLeadInfo42());
        // Fetched after the load, since a load builds the form anew.
        const FourPointTwoRequestModel &form = *notifier.fourPointTwoRequestModel();
        EXPECT_EQ(notifier.daoNumber(), QString::fromUtf8(c.referral));
        EXPECT_EQ(form.daoCode, QString::fromUtf8(c.referral));
        EXPECT_EQ(notifier.daoName(), u"Mai");
        EXPECT_EQ(form.receiveAtHomeWardsCode, QString::fromUtf8(c.deliveryWard));
        EXPECT_EQ(form.userNameRegisterOrin, QString::fromUtf8(c.userName));
        EXPECT_EQ(notifier.shouldEnableUserNameRegisterOrin(), c.userNameEditable);
        EXPECT_EQ(notifier.openPrimeCard(), c.primeCard);
        EXPECT_EQ(notifier.openVirtualCard(), c.virtualCard);
        // The form has just yes or no, so -1 and 1 both come out as false here. Whether the
        // question was answered can be told from the position alone.
        EXPECT_EQ(form.isRegisterCard, c.primeCard == 0);
        EXPECT_EQ(form.isRegisterCardVirtual, c.virtualCard == 0);
        EXPECT_EQ(notifier.receiveCardAt(), c.receiveAt);
        EXPECT_EQ(notifier.errEmail(), QString::fromUtf8(c.emailError));
    }

    // The whole delivery address comes from one of the two lead addresses.
    load42(notifier, lead42({{"isUseCurAddress", true}}));
    const FourPointTwoRequestModel &home = *notifier.fourPointTwoRequestModel();
    // Compared as one list so that a mix of the two addresses, for instance a permanent province
    // with a current ward, would show at once.
    EXPECT_EQ(QStringList({home.receiveAtHomeDetail, home.receiveAtHomeProvince,
                           home.receiveAtHomeProvinceCode, home.receiveAtHomeDistrict,
                           home.receiveAtHomeDistrictCode, home.receiveAtHomeWards,
                           home.receiveAtHomeWardsCode}),
              QStringList({"Số 1 Hồng Hà", "Thành phố Hà Nội", "01", "Quận Ba Đình", "001",
                           "Phường Phúc Xá", "00001"}));
    EXPECT_EQ(home.secretQuestion, u"SQS");
    EXPECT_EQ(home.receiveCardBranchName, QStringLiteral("Kelvora Sài Gòn"));

    // The form holds the question the drop-down shows: an unknown or empty code shows (and so
    // sends) the first one, as an absent or null key reads.
    const struct
    {
        // Names the case in the trace; the value itself is in the next field.
        const char *stored;
        Json value;
    } questions[] = {
        {"SQX", "SQX"}, {"empty", ""}, {"null", nullptr}, {"absent", absent}, {"SQS", "SQS"}};
    for (const auto &q : questions) {
        SCOPED_TRACE(q.stored);
        load42(notifier, lead42({{"secretQuestion", q.value}}));
        // SQS is known and kept, and the other four rows must all end as SQM, the first question.
        EXPECT_EQ(notifier.fourPointTwoRequestModel()->secretQuestion,
                  q.value == "SQS" ? u"SQS" : u"SQM");
    }
    EXPECT_EQ(notifier.property("leadInfoResponseModel")
                  .toMap()
                  .value("data")
                  .toMap()
                  .value("isRegisterCard"),
              true);
}

// Uses the notifier from a script engine as the screens do, which covers the conversions between
// script values and the typed form that C++ calls would bypass.
TEST_F(StepFourNotifierTest, ScreensReadAndWriteTheFormsFromScript)
{
    load42(notifier, lead42({{"isRegisterCard", absent}}));
    QJSEngine engine;
    // The registry owns the notifier. An object without a parent that is handed to newQObject
    // would otherwise belong to the engine, whose garbage collector could delete it, so this has
    // to come before the next line.
    QJSEngine::setObjectOwnership(&notifier, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("holder"), engine.newQObject(&notifier));
    // Evaluates one script and returns its value. A script error is reported with its text, so a
    // misspelt name is not mistaken for an empty result.
    const auto run = [&](const char *script) {
        const QJSValue value = engine.evaluate(QString::fromUtf8(script));
        EXPECT_FALSE(value.isError()) << value.toString().toStdString();
        return value.toVariant();
    };
    // The lead left the card question open: the form reads false while the position reads -1, and
    // the screen needs the position to show neither button chosen.
    EXPECT_EQ(run("holder.fourPointTwoRequestModel.isRegisterCard"), false);
    EXPECT_EQ(run("holder.openPrimeCard"), -1);
    EXPECT_EQ(run("holder.setFourPointTwoField('isRegisterCard', true)"), true);
    EXPECT_EQ(run("holder.setFourPointTwoField('email', 'moi@kelvora.vn')"), true);
    // Writes with the wrong type are refused: neither the number 5 nor null is turned into text.
    // The e-mail read back below is therefore still the one accepted before.
    EXPECT_EQ(run("holder.setFourPointTwoField('email', 5)"), false);
    EXPECT_EQ(run("holder.setFourPointTwoField('email', null)"), false);
    EXPECT_EQ(run("holder.setFourPointTwoField('nope', 'x')"), false);
    EXPECT_TRUE(notifier.fourPointTwoRequestModel()->isRegisterCard);
    EXPECT_EQ(notifier.fourPointTwoRequestModel()->email, u"moi@kelvora.vn");
    EXPECT_EQ(run("holder.fourPointTwoRequestModel.email").toString(), u"moi@kelvora.vn");
    // Strict comparison, so the open answer has to reach the script as null; undefined or false
    // would fail.
    EXPECT_EQ(run("holder.leadInfoResponseModel.data.isRegisterCard === null"), true);
    EXPECT_EQ(run("holder.provinceInfosHasBrannch.length"), 2);
    // The last of the three provinces of the full list, whose names start at P0.
    EXPECT_EQ(run("holder.provinceInfos[2].provinceName").toString(), u"P2");
    EXPECT_EQ(run("holder.isEmailValid('abcde@gmail.com')"), true);
    EXPECT_EQ(run("holder.setFourPointOneField('gender', '1')"), false) << "no 4.1 form yet";
}

// Pins the limits of both rules from each side, and that validating the user name notifies the
// screen once.
TEST_F(StepFourNotifierTest, UserNameAndEmailRules)
{
    load42(notifier, lead42());
    const struct
    {
        QString name;
        // The expected text; empty means the name is accepted. The rows meet the limits exactly: 5
        // characters fail and 6 pass, 50 pass and 51 fail. A letter with an accent, a blank and a
        // line break at the end are refused.
        QString error;
    } names[] = {
        {QString(), QStringLiteral("Vui lòng nhập tên đăng nhập")},
        {QStringLiteral("abc12"), userNameFormat},
        {QStringLiteral("abc123"), QString()},
        {QStringLiteral("a@b_c.d-e"), QString()},
        {QString(50, u'x'), QString()},
        {QString(51, u'x'), userNameFormat},
        {QStringLiteral("tên123"), userNameFormat},
        {QStringLiteral("abc 123"), userNameFormat},
        {QStringLiteral("abc123\n"), userNameFormat},
    };
    for (const auto &c : names) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(notifier.setFourPointTwoField(QStringLiteral("userNameRegisterOrin"), c.name));
        // Created after the name has been written, so a notification from the write is not
        // counted.
        QSignalSpy notified(&notifier, &EKycStepFourNotifier::changed);
        EXPECT_EQ(notifier.validateUsernameORIN(), c.error.isEmpty());
        EXPECT_EQ(notifier.errUserName(), c.error);
        // One notification per check, also when the error text stays the same as before.
        EXPECT_EQ(notified.size(), 1);
    }

    const struct
    {
        const char *email;
        // The rows show the rule: at least five characters before the @ (abcd fails), small
        // letters alone, no plus sign, at least two characters in each part of the domain, and no
        // more than two parts after the first, so gmail.com.vn passes and gmail.co.uk.vn does not.
        // A line break at the end fails although "$" in many patterns would accept it.
        bool valid;
    } emails[] = {
        {"abcde@gmail.com", true},       {"abc_d.e-f@mail123.vn", true},
        {"abcde@gmail.com.vn", true},    {"Abcde@gmail.com", false},
        {"abcde@Gmail.com", false},      {"abcd@gmail.com", false},
        {"abcde@g.com", false},          {"abcde@gmail.c", false},
        {"abcde@gmail.co.uk.vn", false}, {"abcde@gmail.com\n", false},
        {"abcde+1@gmail.com", false},    {"", false},
    };
    // Called on the class, so the rule depends on the text alone and on no state of the form.
    for (const auto &c : emails)
        EXPECT_EQ(EKycStepFourNotifier::isEmailValid(QString::fromLatin1(c.email)), c.valid)
            << c.email;
    ASSERT_TRUE(
        notifier.setFourPointTwoField(QStringLiteral("email"), QStringLiteral("Khach@kelvora.vn")));
    // Turns the same rule into the error text shown at the field; the call below, without an
    // argument, takes it away again.
    notifier.validateEmail();
    EXPECT_EQ(notifier.errEmail(), QStringLiteral("Địa chỉ email không hợp lệ"));
    notifier.setErrEmail();
    EXPECT_EQ(notifier.errEmail(), QString());
}

// Follows a typed referral code to the request, the name and the error, including codes too short
// or too long to be asked for and a call that fails.
TEST_F(StepFourNotifierTest, ReferralCodesOfFourToSixCharactersAreLookedUp)
{
    // Starts with a two-character code, so the load itself sends no lookup and the counts below
    // begin from a quiet server.
    load42(notifier, lead42({{"daoCode", "12"}}));
    const struct
    {
        const char *code;
        // True for lengths of four to six. Length is what decides, not the kind of character:
        // "1&2#" is looked up too.
        bool lookedUp;
        const char *name; // the answer's name
        // Expected when the lookup succeeds but the answer's name is empty. A code that is not
        // looked up shows neither name nor error.
        const char *error;
    } cases[] = {
        {"123", false, "", ""},
        {"4821", true, "Lê Hoàng Phúc", ""},
        {"557310", true, "Phạm Minh Châu", ""},
        {"00000", true, "", "Mã DAO Không chính xác"},
        {"1234567", false, "", ""},
        {"", false, "", ""},
        {"1&2#", true, "", "Mã DAO Không chính xác"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Taken before the code is set, so a request sent by the setter itself would be counted as
        // well.
        const qsizetype sent = server.requests.size();
        notifier.setDaoNumber(QString::fromUtf8(c.code));
        if (c.lookedUp)
            server.enqueue(ScriptedAnswer::json(200, envelopeWith({{"name", c.name}})));
        test::waitFor(notifier.getDAOTask());
        EXPECT_EQ(server.requests.size(), sent + (c.lookedUp ? 1 : 0));
        // Also proves that the old name goes away: "557310" finds a name and "00000" right after
        // it must show none.
        EXPECT_EQ(notifier.daoName(), QString::fromUtf8(c.name));
        EXPECT_EQ(notifier.daoError(), QString::fromUtf8(c.error));
        EXPECT_EQ(notifier.fourPointTwoRequestModel()->daoCode, QString::fromUtf8(c.code))
            << "stored as typed";
    }
    // The code is percent-encoded. Left as they are, the & would start another parameter and the #
    // would cut off the rest of the address.
    EXPECT_EQ(server.requests.back().target,
              "/user-api/lead-auth/private/api/daoInfo?daoNumber=1%262%23");

    // A failed lookup leaves the field without a name and without an error.
    notifier.setDaoNumber(QStringLiteral("20417"));
    server.enqueue(ScriptedAnswer::json(500, "{}"));
    test::waitFor(notifier.getDAOTask());
    EXPECT_EQ(notifier.daoName(), QString());
    EXPECT_EQ(notifier.daoError(), QString());
}

// The card list and the lead data can arrive in either order. The test pins who decides the chosen
// card in both orders, and what an empty list does.
TEST_F(StepFourNotifierTest, CardsPreselectOnlyAFormThatExists)
{
    // Before any 4.2 form: the cards are kept, nothing else happens.
    {
        QSignalSpy notified(&notifier, &EKycStepFourNotifier::changed);
        server.enqueue(
            ScriptedAnswer::json(200, cardList({"KLV_DEBIT_CLASSIC", "KLV_DEBIT_GLOBAL"})));
        test::waitFor(notifier.getListCardsTask());
        EXPECT_EQ(notifier.cards().size(), 2);
        // Loading cards must not create a form; its absence is what tells the screen that lead
        // data is still missing.
        EXPECT_FALSE(notifier.fourPointTwoRequestModel());
        EXPECT_EQ(notifier.property("cards").toList().at(1).toMap().value("title"),
                  QStringLiteral("Thẻ KLV_DEBIT_GLOBAL"));
        // With no form to change, the call raises no change signal at all, not even for a busy
        // state.
        EXPECT_EQ(notified.size(), 0);
    }

    // Lead data first, cards after: the first card is chosen.
    load42(notifier, lead42());
    // The card stored in the lead, which is not among the two cards of the list. That makes the
    // change below visible.
    EXPECT_EQ(notifier.fourPointTwoRequestModel()->cardRegister, u"KLV_DEBIT_YOUNG");
    server.enqueue(ScriptedAnswer::json(200, cardList({"KLV_DEBIT_CLASSIC", "KLV_DEBIT_GLOBAL"})));
    test::waitFor(notifier.getListCardsTask());
    // A list arriving after the form replaces the lead's card with its first entry.
    EXPECT_EQ(notifier.fourPointTwoRequestModel()->cardRegister, u"KLV_DEBIT_CLASSIC");

    // A form built after the cards carries the lead's card.
    load42(notifier, lead42());
    // The other order: the list is already there, and the newly built form takes the lead's card
    // and not the first of the list.
    EXPECT_EQ(notifier.fourPointTwoRequestModel()->cardRegister, u"KLV_DEBIT_YOUNG");
    // The cards are kept apart from the form, so loading lead data again does not drop them.
    EXPECT_EQ(notifier.cards().size(), 2);

    // An empty list keeps the form's card.
    server.enqueue(ScriptedAnswer::json(200, cardList({})));
    test::waitFor(notifier.getListCardsTask());
    EXPECT_THAT(notifier.cards(), IsEmpty());
    EXPECT_EQ(notifier.fourPointTwoRequestModel()->cardRegister, u"KLV_DEBIT_YOUNG");
}

// Changes one thing at a time in a complete 4.2 form and compares the full set of flags and texts,
// so a check that also marks a field it has nothing to do with fails as well.
TEST_F(StepFourNotifierTest, FourPointTwoChecksRaiseOnlyTheirOwnFlags)
{
    // One bit per address flag, so that a case can state them in a single number: Ward | Street is
    // 4 + 8 = 12, and 0 says that none is raised.
    enum Flag
    {
        Province = 1,
        District = 2,
        Ward = 4,
        Street = 8,
        Branch = 16
    };
    const struct
    {
        const char *name;
        // Applied to a complete form right before the check, in the way the screen would change
        // it.
        std::function<void(EKycStepFourNotifier &)> change;
        bool valid;
        int flags;
        // Expected error texts in this order; an empty one means the field must show no error.
        const char *userName, *email, *card, *virtualCard, *answer;
        // True where the customer is told in a dialog to choose a card. The toast is shown in that
        // case too.
        bool dialog;
    } cases[] = {
        {"everything given", [](EKycStepFourNotifier &) {}, true, 0, "", "", "", "", "", false},
        {"card at a branch, no branch chosen",
         [](EKycStepFourNotifier &n) {
             // Position 1 is a branch. The home address is emptied along with the branch code, yet
             // just the branch flag is expected, because the address is not asked for when the
             // card is fetched.
             n.setReceiveCardAt(1);
             for (const char *key :
                  {"receiveAtHomeProvinceCode", "receiveAtHomeDistrictCode",
                   "receiveAtHomeWardsCode", "receiveAtHomeDetail", "receiveCardBranchCode"})
                 n.setFourPointTwoField(QString::fromLatin1(key), QString());
         },
         false, Branch, "", "", "", "", "", false},
        {"card at home, no ward and no street",
         [](EKycStepFourNotifier &n) {
             // Delivery stays at home here, so the two gaps raise their own flags, and province
             // and district stay unmarked.
             n.setFourPointTwoField(QStringLiteral("receiveAtHomeWardsCode"), QString());
             n.setFourPointTwoField(QStringLiteral("receiveAtHomeDetail"), QString());
         },
         false, Ward | Street, "", "", "", "", "", false},
        {"card question unanswered", [](EKycStepFourNotifier &n) { n.setOpenPrimeCard(-1); }, false,
         0, "", "", "Quý khách vui lòng lựa chọn mở thẻ hoặc không", "", "", false},
        {"virtual card unanswered", [](EKycStepFourNotifier &n) { n.setOpenVirtualCard(-1); },
         false, 0, "", "", "", "Quý khách vui lòng lựa chọn mở thẻ phi vật lý (Thẻ ảo) hoặc không",
         "", false},
        {"no security answer",
         [](EKycStepFourNotifier &n) {
             n.setFourPointTwoField(QStringLiteral("answerQuestion"), QString());
         },
         false, 0, "", "", "", "", "Vui lòng nhập câu trả lời", false},
        {"no card: its questions are not asked",
         [](EKycStepFourNotifier &n) {
             // Position 1 is no. The position and the field in the form are set separately, as a
             // screen does it. The open virtual card question, the missing answer and the missing
             // province must then go unnoticed, since they matter for a card alone.
             n.setOpenPrimeCard(1);
             n.setOpenVirtualCard(-1);
             n.setFourPointTwoField(QStringLiteral("isRegisterCard"), false);
             n.setFourPointTwoField(QStringLiteral("answerQuestion"), QString());
             n.setFourPointTwoField(QStringLiteral("receiveAtHomeProvinceCode"), QString());
         },
         true, 0, "", "", "", "", "", false},
        {"several cards, none chosen",
         [](EKycStepFourNotifier &n) {
             n.setFourPointTwoField(QStringLiteral("cardRegister"), QString());
         },
         false, 0, "", "", "", "", "", true},
        {"five-character user name",
         [](EKycStepFourNotifier &n) {
             n.setFourPointTwoField(QStringLiteral("userNameRegisterOrin"),
                                    QStringLiteral("abc12"));
         },
         false, 0, "Vui lòng nhập đúng định dạng và từ 6 đến 50 ký tự", "", "", "", "", false},
        {"no user name, capital e-mail",
         [](EKycStepFourNotifier &n) {
             // Two fields wrong at once: both errors are expected, so the check must not stop at
             // the first one it finds.
             n.setFourPointTwoField(QStringLiteral("userNameRegisterOrin"), QString());
             n.setFourPointTwoField(QStringLiteral("email"), QStringLiteral("KH@kelvora.vn"));
         },
         false, 0, "Vui lòng nhập tên đăng nhập", "Địa chỉ email không hợp lệ", "", "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Flags and texts stay on a notifier after a check, so a new one per case keeps them from
        // leaking into the next.
        StateRegistry fresh{ts.services};
        EKycStepFourNotifier &holder = fresh.get<EKycStepFourNotifier>();
        load42(holder, lead42());
        // Two cards, so that there is a choice to be made. Loading them also selects the first
        // one, which leaves the form complete until a case empties the field.
        server.enqueue(
            ScriptedAnswer::json(200, cardList({"KLV_DEBIT_CLASSIC", "KLV_DEBIT_GLOBAL"})));
        test::waitFor(holder.getListCardsTask());
        holder.setFourPointTwoField(QStringLiteral("answerQuestion"), QStringLiteral("Hoa"));
        c.change(holder);
        // Cleared last, so what is recorded from here on comes from the check itself.
        ts.toasts.shown.clear();
        ts.navigator.calls.clear();

        EXPECT_EQ(holder.validateFourPointTwo(), c.valid);
        // Packs the five flags into one number, using the same bits as the table.
        const int flags = (holder.isReceiveAtCurrentAddressProvinceError() ? Province : 0) |
                          (holder.isReceiveAtCurrentAddressDistrictError() ? District : 0) |
                          (holder.isReceiveAtCurrentAddressWardError() ? Ward : 0) |
                          (holder.isReceiveAtCurrentAddressAddressError() ? Street : 0) |
                          (holder.errorReceiveCardBrannchCode() ? Branch : 0);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(holder.errUserName(), QString::fromUtf8(c.userName));
        EXPECT_EQ(holder.errEmail(), QString::fromUtf8(c.email));
        EXPECT_EQ(holder.errCardRegister(), QString::fromUtf8(c.card));
        EXPECT_EQ(holder.errorVirtualCard(), QString::fromUtf8(c.virtualCard));
        EXPECT_EQ(holder.errAnswerQuestion(), QString::fromUtf8(c.answer));
        if (c.valid) {
            EXPECT_THAT(ts.toasts.shown, IsEmpty());
        } else {
            // One toast for the whole check, even in the cases with two errors.
            ASSERT_EQ(ts.toasts.shown.size(), 1);
            EXPECT_EQ(ts.toasts.shown[0].message, checkEntries);
        }
        if (c.dialog) {
            // The dialog goes through the navigator, so it is found among the recorded calls; its
            // title, text and single button are in the arguments.
            ASSERT_EQ(ts.navigator.calls.size(), 1);
            const QVariantMap shown = ts.navigator.calls[0].arguments;
            EXPECT_EQ(shown.value("title"), QStringLiteral("Thông báo"));
            EXPECT_EQ(shown.value("paragraphs").toStringList(),
                      QStringList{QStringLiteral("Vui lòng chọn một loại thẻ")});
            EXPECT_EQ(shown.value("buttons").toStringList(), QStringList{QStringLiteral("Đồng ý")});
            // Closes the dialog so that it is not still open on the shared navigator when the next
            // case starts.
            ts.navigator.pop(0);
        } else {
            EXPECT_THAT(ts.navigator.calls, IsEmpty());
        }
    }
}

// Pins what a 4.2 submission sends with and without a card. In both cases the e-mail the customer
// typed goes out as emailRegisterOrin, while the field email is sent empty.
TEST_F(StepFourNotifierTest, FourPointTwoSubmissionBodiesAndEvents)
{
    // The end of both bodies. The branch is sent whether or not a card is wanted, and also when
    // the card is delivered at home.
    const QByteArray branch =
        R"("receiveCardBranchCode":"KLV079","secretQuestion":"SQS",)"
        R"("userNameRegisterOrin":"khachhang.01","receiveCardBranchAddress":"Số 5 Nguyễn Huệ",)"
        R"("receiveCardBranchProvince":"Thành phố Hồ Chí Minh","receiveCardBranchProvinceCode":"79",)"
        R"("receiveCardBranchDistrict":"Quận 1","receiveCardBranchDistrictCode":"760",)"
        R"("receiveCardBranchName":"Kelvora Sài Gòn"})";
    const struct
    {
        const char *name;
        bool card;
        QByteArray body;
        // The answer both events report for the card question.
        const char *reported;
    } cases[] = {
        {"card declined: nothing of the card is sent", false,
         R"({"answerQuestion":"","cardRegister":"","daoCode":"1234567","email":"",)"
         R"("emailRegisterOrin":"moi.email@kelvora.vn","isReceiveAtHome":false,)"
         R"("isRegisterCard":false,"isRegisterCardVirtual":false,"receiveAtHomeDetail":"",)"
         R"("receiveAtHomeDistrict":"","receiveAtHomeDistrictCode":"","receiveAtHomeProvince":"",)"
         R"("receiveAtHomeProvinceCode":"","receiveAtHomeWards":"","receiveAtHomeWardsCode":"",)" +
             branch,
         "No"},
        {"card wanted", true,
         R"({"answerQuestion":"Hoa","cardRegister":"KLV_DEBIT_YOUNG","daoCode":"1234567",)"
         R"("email":"","emailRegisterOrin":"moi.email@kelvora.vn","isReceiveAtHome":true,)"
         R"("isRegisterCard":true,"isRegisterCardVirtual":true,)"
         R"("receiveAtHomeDetail":"Tầng 5, số 39 Hàm Nghi","receiveAtHomeDistrict":"Quận 1",)"
         R"("receiveAtHomeDistrictCode":"760","receiveAtHomeProvince":"Thành phố Hồ Chí Minh",)"
         R"("receiveAtHomeProvinceCode":"79","receiveAtHomeWards":"Phường Bến Nghé",)"
         R"("receiveAtHomeWardsCode":"26740",)" +
             branch,
         "Yes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ts.navigator.calls.clear();
        // The virtual card is wanted at first, so the false in the declined body shows that the
        // submission turned it off and not the lead.
        load42(notifier, lead42({{"isRegisterCardVirtual", true}}));
        // What the 4.2 screen writes as the customer types and chooses.
        notifier.setFourPointTwoField(QStringLiteral("email"),
                                      QStringLiteral("moi.email@kelvora.vn"));
        notifier.setFourPointTwoField(QStringLiteral("answerQuestion"), QStringLiteral("Hoa"));
        // Seven characters are outside the lookup limits, so no request is due for this code; the
        // submission still sends it as typed.
        notifier.setDaoNumber(QStringLiteral("1234567"));
        if (!c.card) {
            // Declining takes two writes, the position for the check and the field for the form.
            // The rest of the card data is left filled in, and the body must be empty of it all
            // the same.
            notifier.setOpenPrimeCard(1);
            notifier.setFourPointTwoField(QStringLiteral("isRegisterCard"), false);
        }
        server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS"})"));
        test::waitFor(notifier.submitFourPointTwoTask());
        EXPECT_EQ(server.requests.back().target, "/user-api/lead-auth/private/api/stepFourSubmit");
        // Byte for byte again, so fields that are empty have to be present as empty texts and not
        // be missing.
        EXPECT_EQ(server.requests.back().body, c.body);
        const QString answer = QString::fromLatin1(c.reported);
        // The two events carry the same answer under different keys, and their order counts.
        EXPECT_THAT(events, ElementsAre(event("REGISTER_eKYC_VAS",
                                              {{QStringLiteral("card_active"), answer}}),
                                        event("REGISTER_eKYC_VAS_INSIDER",
                                              {{QStringLiteral("IDC_issue"), answer}})));
        EXPECT_EQ(ts.navigator.operations(), QStringList{"push EKycStepFourConfirm"});
        EXPECT_FALSE(notifier.isLoading());
        // The emptying and renaming happen on the way out, so after an error or a step back the
        // customer would find the entries unchanged.
        EXPECT_EQ(notifier.fourPointTwoRequestModel()->email, u"moi.email@kelvora.vn")
            << "the form itself is not changed";
    }
}

// Checks the request for the last code: a refusal changes nothing, and a success stores the new
// session in the step-one state and opens the code screen with the lead code.
TEST_F(StepFourNotifierTest, FinalOtpRequestOpensTheOtpScreenInStepFourMode)
{
    // Taken from the same registry, so it is the very object the notifier writes the session into.
    EKycStepOneNotifier &stepOne = registry.get<EKycStepOneNotifier>();
    // A known value, so that the refusal below can be shown to leave it alone.
    stepOne.setSessionToConfirmed(QStringLiteral("S-1"));

    // The refusal carries a code and an empty data object; neither may be used.
    server.enqueue(ScriptedAnswer::json(
        200, R"({"status":"FAIL","code":"LEAD-13","message":"Đã hoàn tất","data":{}})"));
    test::waitFor(notifier.registerOTPFinalStepTask());
    EXPECT_THAT(ts.navigator.calls, IsEmpty());
    EXPECT_EQ(stepOne.sessionToConfirmed(), u"S-1");
    EXPECT_FALSE(notifier.isLoadingRegisterOTP());

    server.enqueue(ScriptedAnswer::json(
        200,
        R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"sessionToConfirmed":"S-7"}})"));
    QSignalSpy notified(&notifier, &EKycStepFourNotifier::changed);
    // A QCoro task runs as soon as it is called, up to its first wait. The busy state can
    // therefore be checked here, before the event loop has had a chance to deliver the answer.
    auto task = notifier.registerOTPFinalStepTask();
    EXPECT_TRUE(notifier.isLoadingRegisterOTP());
    test::waitFor(std::move(task));
    EXPECT_FALSE(notifier.isLoadingRegisterOTP());
    // One notification for the start of the busy state and one for its end; storing the session
    // adds none on this notifier.
    EXPECT_EQ(notified.size(), 2);
    EXPECT_EQ(server.requests.back().target, "/user-api/lead-auth/private/api/registerOTP");
    EXPECT_EQ(server.requests.back().body, "");
    EXPECT_EQ(stepOne.sessionToConfirmed(), u"S-7");
    ASSERT_EQ(ts.navigator.calls.size(), 1);
    EXPECT_EQ(ts.navigator.calls[0].target, u"EKycOtp");
    // The lead code is the code of the answer, LEAD-01, and not something from its data. The type
    // tells the code screen which step it serves.
    EXPECT_EQ(ts.navigator.calls[0].arguments,
              (QVariantMap{{"otpType", QStringLiteral("OTP_STEP_FOUR")},
                           {"leadCode", QStringLiteral("LEAD-01")}}));
}

// Sends the five calls through different failures, such as error codes, incomplete or unreadable
// answers and a closed port, and checks that none of them leaves a busy state, a loaded flag or a
// navigation behind.
TEST_F(StepFourNotifierTest, FailedCallsEndTheirBusyAndLoadingStates)
{
    enum class Op
    {
        Load41,
        Load42,
        Submit41,
        Submit42,
        FinalOtp
    };
    const struct
    {
        const char *name;
        Op op;
        QList<ScriptedAnswer> answers; // after the loads a submission needs
        // True where nothing listens at the address, so the call fails without any answer; these
        // cases queue none.
        bool refused;
    } cases[] = {
        {"4.1 lead data, 500", Op::Load41, {ScriptedAnswer::json(500, "{}")}, false},
        {"4.1 lead data without id",
         Op::Load41,
         {ScriptedAnswer::json(200, R"({"data":{}})")},
         false},
        {"4.1 provinces not JSON",
         Op::Load41,
         {ScriptedAnswer::json(200, envelopeWith(lead41())), ScriptedAnswer::html(200, "<html>")},
         false},
        {"4.2 lead data, refused", Op::Load42, {}, true},
        {"4.2 branch list unreadable",
         Op::Load42,
         {ScriptedAnswer::json(200, envelopeWith(lead42())),
          ScriptedAnswer::json(200, provinceList(1)),
          ScriptedAnswer::json(200, R"({"data":{"provinceInfos":[{"provinceCode":79}]}})")},
         false},
        {"4.1 submission, 502", Op::Submit41, {ScriptedAnswer::json(502, "{}")}, false},
        {"4.2 submission, refused", Op::Submit42, {}, true},
        {"final OTP, 500", Op::FinalOtp, {ScriptedAnswer::json(500, "{}")}, false},
        {"final OTP, answer without data",
         Op::FinalOtp,
         {ScriptedAnswer::json(200, R"({"status":"SUCCESS","code":"","message":""})")},
         false},
    };
    // Kept so that the server's address can be put back after a case has replaced it.
    const QString reachable = ts.settings.baseUrlDev;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StateRegistry fresh{ts.services};
        EKycStepFourNotifier &holder = fresh.get<EKycStepFourNotifier>();
        // Put back before the loads a submission needs, because the case before may have pointed
        // the settings at a closed port.
        ts.settings.baseUrlDev = reachable;
        // A submission needs a filled form, and this load still has to reach the server, so it
        // comes before the address is changed.
        if (c.op == Op::Submit41)
            load41(holder, lead41());
        // The security answer is given so that the 4.2 check passes. Otherwise the submission
        // would end at the check and the failed call would never be tried.
        if (c.op == Op::Submit42)
            load42(holder, lead42({{"answerQuestion", "Hoa"}}));
        ts.navigator.calls.clear();
        events.clear();
        // Changed after the notifier was built and loaded; the case works because the address is
        // read again for the next call.
        if (c.refused)
            ts.settings.baseUrlDev =
                QStringLiteral("http://127.0.0.1:%1/").arg(RawHttpServer::unusedPort());
        for (const ScriptedAnswer &answer : c.answers)
            server.enqueue(answer);
        switch (c.op) {
        case Op::Load41:
            test::waitFor(holder.loadLeadInfo41Task());
            break;
        case Op::Load42:
            test::waitFor(holder.loadLeadInfo42Task());
            break;
        case Op::Submit41:
            test::waitFor(holder.submitFourPointOneTask());
            break;
        case Op::Submit42:
            test::waitFor(holder.submitFourPointTwoTask());
            break;
        case Op::FinalOtp:
            test::waitFor(holder.registerOTPFinalStepTask());
            break;
        }
        // In one case the lead data arrives and just the provinces fail. The state still counts as
        // not loaded, since the form cannot be used without its lists.
        if (c.op == Op::Load41) {
            EXPECT_FALSE(holder.isLeadInfo41Loaded());
        }
        if (c.op == Op::Load42) {
            EXPECT_FALSE(holder.isLeadInfo42Loaded());
        }
        // All four busy states are checked whatever the call was, so one that raises the wrong
        // state and leaves it on is caught too.
        EXPECT_FALSE(holder.isLoadingLeadInfo41());
        EXPECT_FALSE(holder.isLoadingLeadInfo42());
        EXPECT_FALSE(holder.isLoading());
        EXPECT_FALSE(holder.isLoadingRegisterOTP());
        EXPECT_THAT(ts.navigator.calls, IsEmpty());
        if (c.op == Op::Submit42) {
            EXPECT_EQ(events.size(), 2) << "the events go out with the request";
        } else {
            EXPECT_THAT(events, IsEmpty());
        }
    }
    // Leaves the settings as they were found, whichever case comes last in the table.
    ts.settings.baseUrlDev = reachable;
}

// Steps back while a request is running. The two submissions keep their screen and lead on, while
// the request for the final code lets the customer go and its answer is dropped.
TEST_F(StepFourNotifierTest, SubmissionsHoldTheirScreenAndOtherAnswersAfterLeavingChangeNothing)
{
    // A submission stores what the customer chose: going back while it runs does nothing and its
    // success leads on. The final-code request commits nothing: after leaving, nothing follows.
    EKycStepOneNotifier &stepOne = registry.get<EKycStepOneNotifier>();
    stepOne.setSessionToConfirmed(QStringLiteral("S-1"));
    // Both forms are loaded up front and serve all cases, as a submission without its form would
    // have nothing to send. The 4.2 lead brings the security answer so that the check passes.
    load41(notifier, lead41());
    load42(notifier, lead42({{"answerQuestion", "Hoa"}}));
    const struct
    {
        const char *name;
        const char *screen;
        // Wrapped in a function so that the request starts after its screen has been pushed and
        // belongs to that screen.
        std::function<QCoro::Task<>()> start;
        QByteArray answer;
        const char *next; // the screen its success opens even so; null: nothing follows
        // Events expected although the customer tried to leave: one for 4.1, two for 4.2, none for
        // the code request.
        qsizetype events;
    } cases[] = {
        {"4.1 submission", "EKycStepFourPointOne",
         [&] { return notifier.submitFourPointOneTask(); }, R"({"status":"SUCCESS"})",
         "EKycStepFourPointTwo", 1},
        {"4.2 submission", "EKycStepFourPointTwo",
         [&] { return notifier.submitFourPointTwoTask(); }, R"({"status":"SUCCESS"})",
         "EKycStepFourConfirm", 2},
        {"final OTP request", "EKycStepFourConfirm",
         [&] { return notifier.registerOTPFinalStepTask(); },
         R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"sessionToConfirmed":"S-2"}})",
         nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(ScriptedAnswer::json(200, c.answer));
        ts.navigator.calls.clear();
        auto screen = ts.navigator.push(QString::fromLatin1(c.screen));
        // The depth with the screen on top. It is the measure for whether going back worked, and
        // for the tidying at the end.
        const int depth = ts.navigator.depth();
        events.clear();
        auto task = c.start();
        // The event loop has not run since the start, so the answer cannot have been handled yet
        // and the request is certainly still in flight.
        ts.navigator.pop(); // the customer goes back while it is answered
        // Unchanged where the screen is held; one less for the code request, which lets it close.
        EXPECT_EQ(ts.navigator.depth(), c.next ? depth : depth - 1);
        test::waitFor(std::move(task));
        // The pop is recorded even when the held screen refuses it, so it is expected in each
        // case; the depth above is what tells the two apart.
        QStringList expected{QStringLiteral("push ") + QString::fromLatin1(c.screen), "pop"};
        if (c.next)
            expected.append(QStringLiteral("push ") + QString::fromLatin1(c.next));
        EXPECT_EQ(ts.navigator.operations(), expected);
        EXPECT_EQ(events.size(), c.events);
        EXPECT_FALSE(notifier.isLoading());
        EXPECT_FALSE(notifier.isLoadingRegisterOTP());
        // The hold ends with the request, or the customer could not leave the screen later on.
        EXPECT_FALSE(ts.navigator.leavingHeld());
        // Removes what the case has left: the held screen and the one opened above it. After the
        // code request the depth is already lower and the loop does nothing.
        while (ts.navigator.depth() >= depth)
            ts.navigator.dismissTop();
    }
    // The dropped answer carried S-2. The old value proves that it was not stored after the
    // customer had left.
    EXPECT_EQ(stepOne.sessionToConfirmed(), u"S-1");
}

// Pins the three values of the success event, two of which are worked out from the lead and the
// account number.
TEST_F(StepFourNotifierTest, SuccessEventDescribesCustomerAndAccount)
{
    const struct
    {
        // Sent as text. Exactly "true" gives "no" as the customer type; "false", an empty text and
        // "TRUE" in capitals all give "yes".
        const char *isEtb;
        // Decides the account type: empty gives esothuong, ten digits starting with 0 give
        // phonenumber, and the rest esodep. 1912345678 has ten digits but starts with 1, and
        // 09123456789 has eleven, so neither is a phone number.
        const char *account;
        const char *customer;
        const char *type;
    } cases[] = {
        {"true", "", "no", "esothuong"},         {"false", "0912345678", "yes", "phonenumber"},
        {"", "68686868", "yes", "esodep"},       {"TRUE", "1912345678", "yes", "esodep"},
        {"true", "09123456789", "no", "esodep"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.account);
        events.clear();
        // The event reads the lead data anew, so one answer is queued per case; the province lists
        // are not asked for.
        server.enqueue(ScriptedAnswer::json(200, envelopeWith(lead41({{"isEtb", c.isEtb}}))));
        test::waitFor(notifier.logEventEkycSuccessTask(QString::fromLatin1(c.account),
                                                       QStringLiteral("FT2612345")));
        EXPECT_EQ(server.requests.back().target, "/user-api/lead-auth/private/api/get-lead");
        EXPECT_THAT(events, ElementsAre(event(
                                "REGISTER_eKYC_SUCCESS",
                                {{QStringLiteral("cus_type"), QString::fromLatin1(c.customer)},
                                 {QStringLiteral("account_type"), QString::fromLatin1(c.type)},
                                 {QStringLiteral("transactionid"), QStringLiteral("FT2612345")}})));
    }
    // Without lead data the customer type is unknown, and then no event is sent at all.
    events.clear();
    server.enqueue(ScriptedAnswer::json(500, "{}"));
    test::waitFor(notifier.logEventEkycSuccessTask(QString(), QString()));
    EXPECT_THAT(events, IsEmpty());
}

} // namespace
} // namespace ekyc::test

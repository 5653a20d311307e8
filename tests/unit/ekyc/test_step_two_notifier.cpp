// Account-number state against a local server: the length ranges, the search walk, the three
// ways out with their events, where each last step leads, and leaving the busy states.
#include "ekyc/main/state_registry.h"
#include "ekyc/step_two/ekyc_step_two_notifier.h"

#include "http/api_fixture.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace ekyc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the account-number notifier through its tasks against a scripted local server and checks
// the request, the recorded events, the state left behind and the screen pushed. One task serves
// two ways: with the tail way it searches and stays, with the phone way it books the phone number
// and moves on. Choosing a found number and declining are tasks of their own and also move on.
// Moving on goes by the last step and resets the state, so a test that loops has to choose its way
// again each time.
const QString tailWay = QStringLiteral("SPECIAL_NUMBER_TYPE_TAIL_NUMBER");
const QString phoneWay = QStringLiteral("SPECIAL_NUMBER_TYPE_PHONE_NUMBER");

// The data goes in as raw JSON, so a case can pass "null" as well as an object.
QByteArray searchAnswer(const QByteArray &data, const QByteArray &status = "SUCCESS")
{
    return R"({"status":")" + status +
           R"(","code":"00","message":"","path":"/search","requestId":"r","data":)" + data + "}";
}

// The second value becomes the online fee, the third the offline one. The defaults give a number
// that is free online and costs 500000 offline, which is how the expected rows below read.
QByteArray item(const char *account, const char *fee = "0", const char *origional = "500000")
{
    return QByteArray(R"({"account":")") + account + R"(","onlineFeeAmount":")" + fee +
           R"(","offlineFeeAmount":")" + origional + R"(","vatAmount":0})";
}

class StepTwoNotifierTest : public ApiFixture
{
protected:
    StepTwoNotifierTest()
    {
        ts.data.setValue(QStringLiteral("JWT"));
        recordEvents(events);
        // Set on the step-one notifier of the same registry, since that is where the phone way
        // takes its number from.
        registry.get<EKycStepOneNotifier>().setPhoneNumber(QStringLiteral("0912345678"));
        // Fills in the four length ranges before a test picks one by index.
        notifier.initTailNumberTypeDropDownButtonList();
    }

    static QString event(const char *name, const QList<EventKeyValue> &pairs)
    {
        // Uses the helper's own text format, so the tests fix names, keys and values and not the
        // layout of the text.
        return QString::fromLatin1(name) + u' ' + EventHelper::buildText(pairs);
    }
    static QString inputEvent(const char *name, const char *type, const QString &length)
    {
        return event(name, {{QStringLiteral("account_type"), QString::fromLatin1(type)},
                            {QStringLiteral("account_length"), length}});
    }

    /// Types `digits` into the tail field as the screen does, then presses the main button.
    void searchFor(const QString &digits, const QByteArray &answer)
    {
        notifier.setSpecialNumberType(tailWay);
        notifier.setTailNumber(digits);
        // The range follows the number of digits: "6868" has four, which gives index 0 and sends
        // "3-6".
        notifier.setSelectedTailNumberType(notifier.tailNumberTypeForLength(int(digits.size())));
        server.enqueue(ScriptedAnswer::json(200, answer));
        test::waitFor(notifier.searchSpecialAccountTask());
    }

    QStringList pushed() const
    {
        QStringList screens;
        for (const auto &call : ts.navigator.calls)
            screens.append(call.operation + u' ' + call.target);
        return screens;
    }

    StateRegistry registry{ts.services};
    // Must be declared after the registry, which is initialised first and hands out this object.
    EKycStepTwoNotifier &notifier = registry.get<EKycStepTwoNotifier>();
    QStringList events;
};

TEST_F(StepTwoNotifierTest, TypedLengthPicksTheRangeThatIsSent)
{
    // The limits of each range are tried on both sides: 6 digits still give "3-6", 7 give "7-9".
    // Fewer than three digits, even none, fall into the first range and are sent all the same.
    const struct
    {
        int length;
        int range;
        const char *value;
    } cases[] = {{0, 0, "3-6"},    {2, 0, "3-6"},   {3, 0, "3-6"},    {6, 0, "3-6"},
                 {7, 1, "7-9"},    {9, 1, "7-9"},   {10, 2, "10-12"}, {12, 2, "10-12"},
                 {13, 3, "13-15"}, {15, 3, "13-15"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        const QString digits(c.length, u'8');
        searchFor(digits, searchAnswer("null"));
        EXPECT_EQ(notifier.selectedTailNumberType(), c.range);
        const QByteArray expected = QByteArray(R"({"range":")") + c.value + R"(","suffix":")" +
                                    digits.toLatin1() + R"(","isPhone":false})";
        EXPECT_EQ(server.requests.back().body, expected);
    }

    // A range chosen in the drop-down afterwards wins over the typed length.
    notifier.setSelectedTailNumberType(3);
    server.enqueue(ScriptedAnswer::json(200, searchAnswer("null")));
    test::waitFor(notifier.searchSpecialAccountTask());
    EXPECT_EQ(server.requests.back().body,
              R"({"range":"13-15","suffix":")" + QByteArray(15, '8') + R"(","isPhone":false})");
}

TEST_F(StepTwoNotifierTest, SearchWalksTheGroupsIntoRowsAndButtons)
{
    // Each group with hits gives one button: its position, a label and the group's length as
    // value. Empty and null groups give none, so vip7 leaves no gap and nine gets id 1 right after
    // five. The group of three is labelled "3 - 4". The current length is that of the selected
    // button, or 0 when there are no buttons.
    const struct
    {
        const char *name;
        QByteArray data;
        QStringList buttons; // "id name value"
        int rows;
        int currentLength;
    } cases[] = {
        {"five and nine",
         R"({"vip9":[)" + item("123456789") + "," + item("987654321", "2000000") + R"(],"vip5":[)" +
             item("68686") + R"(],"vip7":[]})",
         {"0 TK 5 ký tự 5", "1 TK 9 ký tự 9"},
         3,
         5},
        {"three", R"({"vip3":[)" + item("686") + "]}", {"0 TK 3 - 4 ký tự 3"}, 1, 3},
        {"fifteen", R"({"vip15":[)" + item("999999123456789") + "]}", {"0 TK 15 ký tự 15"}, 1, 15},
        {"all empty", R"({"vip3":[],"vip10":null})", {}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the second button, so that 0 afterwards proves that the search moved the
        // selection back to the first.
        notifier.setSelectedEKycStepTwoSelectButtonIndex(1);
        searchFor(QStringLiteral("6868"), searchAnswer(c.data));
        QStringList buttons;
        for (const auto &button : notifier.selectButtonModels())
            buttons.append(
                QStringLiteral("%1 %2 %3").arg(button.id).arg(button.name, button.value));
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(notifier.accountList().size(), c.rows);
        EXPECT_EQ(notifier.getCurrentSelectedAccountLength(), c.currentLength);
        if (!c.buttons.isEmpty()) {
            EXPECT_EQ(notifier.selectedEKycStepTwoSelectButtonIndex(), 0);
        }
        EXPECT_FALSE(notifier.isLoading());
    }

    // Rows come group by group in length order, each group in answer order.
    searchFor(QStringLiteral("6868"), searchAnswer(cases[0].data));
    // The answer lists vip9 before vip5, yet the row of length 5 comes first. Within nine, the
    // free number stays ahead of the paid one, as it was sent.
    const auto &rows = notifier.accountList();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (EKycAccountListModel{0, "68686", "0", "500000", 5}));
    EXPECT_EQ(rows[1], (EKycAccountListModel{0, "123456789", "0", "500000", 9}));
    EXPECT_EQ(rows[2], (EKycAccountListModel{0, "987654321", "2000000", "500000", 9}));
    notifier.setSelectedEKycStepTwoSelectButtonIndex(1);
    EXPECT_EQ(notifier.getCurrentSelectedAccountLength(), 9);
    // There are two buttons, so index 2 is just past the end; the length then falls back to 0.
    notifier.setSelectedEKycStepTwoSelectButtonIndex(2);
    EXPECT_EQ(notifier.getCurrentSelectedAccountLength(), 0) << "out of range";

    // A search reports two events, this one last. Both carry the range "3-6" and not the four
    // digits typed, and they name the account type differently.
    EXPECT_EQ(events.back(),
              inputEvent("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ", "esodep", QStringLiteral("3-6")));
    EXPECT_EQ(events[events.size() - 2],
              inputEvent("REGISTER_ESODEP_NUMBER_INPUT", "lucky_account", QStringLiteral("3-6")));
    EXPECT_THAT(ts.navigator.calls, IsEmpty()) << "a search never moves on";
}

TEST_F(StepTwoNotifierTest, RefusedSearchClearsTheOldResultsAndReportsNothing)
{
    searchFor(QStringLiteral("686"), searchAnswer(R"({"vip3":[)" + item("686") + "]}"));
    ASSERT_EQ(notifier.accountList().size(), 1);
    // Drops the events of the successful search, so that the refused one can be checked for
    // reporting none.
    events.clear();
    QSignalSpy notified(&notifier, &EKycStepTwoNotifier::changed);
    // The refusal still carries a row, so an empty list afterwards shows that its data is ignored
    // as well as the old rows removed.
    searchFor(QStringLiteral("686"), searchAnswer(R"({"vip3":[)" + item("686") + "]}", "FAIL"));
    EXPECT_THAT(notifier.accountList(), IsEmpty());
    EXPECT_THAT(notifier.selectButtonModels(), IsEmpty());
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(notifier.isLoading());
    EXPECT_GE(notified.size(), 3) << "busy, emptied, done";
}

TEST_F(StepTwoNotifierTest, PhoneWayBooksTheStepOnePhoneAndMovesOn)
{
    notifier.setLastStep(QString());
    // No way is chosen here: a new notifier starts on the phone way, so the search task books the
    // number and does not search.
    test::waitFor(notifier.searchSpecialAccountTask());
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].target, "/user-api/lead-auth/private/api/select/special-account");
    EXPECT_EQ(server.requests[0].body, R"({"accountNumber":"0912345678","isPhone":true})");
    // The length reported here is the phone number's own digit count, 10, and not a range such as
    // "10-12".
    EXPECT_THAT(events, ElementsAre(inputEvent("REGISTER_ESODEP_NUMBER_INPUT", "lucky_account",
                                               QStringLiteral("10")),
                                    inputEvent("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ",
                                               "Phonenumber", QStringLiteral("10"))));
    EXPECT_THAT(pushed(), ElementsAre(QStringLiteral("push EKycStepThree")));
    EXPECT_FALSE(notifier.isLoading());
}

TEST_F(StepTwoNotifierTest, ChoosingANumberReportsWhetherItIsPaid)
{
    // Only a fee that reads as zero counts as unpaid, so "0.00" is "no" like "0". A text that is
    // no number, even an empty one, is reported as paid.
    const struct
    {
        const char *fee;
        const char *paid;
    } cases[] = {{"0", "no"},      {"0.00", "no"}, {"1500000", "yes"},
                 {"50000", "yes"}, {"abc", "yes"}, {"", "yes"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fee);
        events.clear();
        ts.navigator.calls.clear();
        // Chosen again in each round, because moving on puts the way back to the phone one, and
        // the body would then say isPhone true.
        notifier.setSpecialNumberType(tailWay);
        server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS","data":{"id":1}})"));
        // The third value, the online fee, decides about "paid". The offline fee is "1" throughout
        // and does not count: with "0" online the answer is still "no".
        test::waitFor(notifier.selectSpecialAccountTask(
            {0, QStringLiteral("68686868"), QString::fromLatin1(c.fee), QStringLiteral("1"), 8}));
        EXPECT_EQ(server.requests.back().body, R"({"accountNumber":"68686868","isPhone":false})");
        EXPECT_THAT(events, ElementsAre(event("REGISTER_ESODEP_CHOOSE_ACCOUNT",
                                              {{QStringLiteral("luckyaccount_paid"),
                                                QString::fromLatin1(c.paid)}})));
        EXPECT_EQ(notifier.selectingAccountNumber(), QString());
        EXPECT_THAT(pushed(), ElementsAre(QStringLiteral("push EKycStepThree")));
    }
}

TEST_F(StepTwoNotifierTest, DecliningReportsAnOrdinaryAccount)
{
    test::waitFor(notifier.uselectedSpecialAccountTask());
    EXPECT_EQ(server.requests.back().target,
              "/user-api/lead-auth/private/api/un-selected/special-account");
    // Declining sends the same two events as the other ways, but with one account type for both
    // and an empty length.
    EXPECT_THAT(events,
                ElementsAre(inputEvent("REGISTER_ESODEP_NUMBER_INPUT", "normal_account", QString()),
                            inputEvent("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ", "normal_account",
                                       QString())));
    EXPECT_FALSE(notifier.isLoadingUnselectedAccount());
    EXPECT_THAT(pushed(), ElementsAre(QStringLiteral("push EKycStepThree")));
}

TEST_F(StepTwoNotifierTest, LastStepDecidesTheNextScreen)
{
    // The split in step three lies at "3-3": "3-0" to "3-2" open step three again, "3-3" opens the
    // first screen of step four. Steps are matched as whole texts, so a bare "2" is known while a
    // bare "3" leads nowhere, just like "3-4" or "x".
    const struct
    {
        const char *lastStep;
        const char *next; // "" when nothing is pushed
    } cases[] = {
        {"", "EKycStepThree"},
        {"1-1", "EKycStepTwo"},
        {"2-1", "EKycStepThree"},
        {"2", "EKycStepThree"},
        {"3-0", "EKycStepThree"},
        {"3-1", "EKycStepThree"},
        {"3-2", "EKycStepThree"},
        {"3-3", "EKycStepFourPointOne"},
        {"4-1", "EKycStepFourPointTwo"},
        {"4-2", "EKycStepFourPointTwo"},
        {"3-4", ""},
        {"3", ""},
        {"4-3", ""},
        {"5-1", ""},
        {"x", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lastStep);
        ts.navigator.calls.clear();
        notifier.setLastStep(QString::fromLatin1(c.lastStep));
        notifier.navigateStep();
        // An unknown step must push nothing at all, and there is then no call to look at below.
        if (*c.next == '\0') {
            EXPECT_THAT(ts.navigator.calls, IsEmpty());
            continue;
        }
        ASSERT_EQ(ts.navigator.calls.size(), 1);
        EXPECT_EQ(ts.navigator.calls[0].operation, u"push") << "step two stays below";
        EXPECT_EQ(ts.navigator.calls[0].target, QString::fromLatin1(c.next));
        // Step two is opened anew with an empty last step. If "1-1" were passed on, the next move
        // would lead back to step two again; an empty one leads to step three.
        if (QByteArrayView(c.next) == "EKycStepTwo") {
            EXPECT_EQ(ts.navigator.calls[0].arguments,
                      (QVariantMap{{QStringLiteral("lastStep"), QString()}}));
        }
    }
}

TEST_F(StepTwoNotifierTest, NavigateStepClearsEverythingButTheLastStep)
{
    searchFor(QStringLiteral("123456789"),
              searchAnswer(R"({"vip9":[)" + item("123456789") + "],\"vip10\":[" +
                           item("1234567890") + "]}"));
    notifier.setLastStep(QStringLiteral("3-3"));
    notifier.setSelectedEKycStepTwoSelectButtonIndex(1);
    notifier.setSelectingAccountNumber(QStringLiteral("123456789"));

    notifier.navigateStep();
    EXPECT_EQ(notifier.lastStep(), u"3-3");
    EXPECT_EQ(notifier.specialNumberType(), phoneWay);
    EXPECT_EQ(notifier.tailNumber(), QString());
    EXPECT_EQ(notifier.selectedTailNumberType(), 0);
    EXPECT_THAT(notifier.accountList(), IsEmpty());
    EXPECT_THAT(notifier.selectButtonModels(), IsEmpty());
    EXPECT_EQ(notifier.selectedEKycStepTwoSelectButtonIndex(), 0);
    EXPECT_EQ(notifier.selectingAccountNumber(), QString());
    EXPECT_FALSE(notifier.isLoading());
    EXPECT_FALSE(notifier.isLoadingUnselectedAccount());
    EXPECT_EQ(notifier.tailNumberTypes().size(), 4) << "the ranges stay";
    EXPECT_THAT(pushed(), ElementsAre(QStringLiteral("push EKycStepFourPointOne")));
}

TEST_F(StepTwoNotifierTest, FailedRequestsEndTheirBusyStateWithoutMovingOn)
{
    enum class Op
    {
        Phone,
        Search,
        Select,
        Decline
    };
    // Covers the ways a request can fail: an HTTP error, a refusal inside a 200 answer, a body
    // that is not JSON and a connection that is turned down. The last kind needs no answer, hence
    // the empty braces.
    const struct
    {
        const char *name;
        Op op;
        ScriptedAnswer answer;
        bool refused; // nothing listens at the backend's address
    } cases[] = {
        {"phone, 500", Op::Phone, ScriptedAnswer::json(500, "{}"), false},
        {"phone, FAIL", Op::Phone, ScriptedAnswer::json(200, R"({"status":"FAIL"})"), false},
        {"search, refused", Op::Search, {}, true},
        {"search, not JSON", Op::Search, ScriptedAnswer::html(200, "<html>"), false},
        {"select, 503", Op::Select, ScriptedAnswer::json(503, "{}"), false},
        {"select, refused", Op::Select, {}, true},
        {"decline, 500", Op::Decline, ScriptedAnswer::json(500, "{}"), false},
        {"decline, FAIL", Op::Decline, ScriptedAnswer::json(200, R"({"status":"FAIL"})"), false},
    };
    // Remembered because the refused rows point the address at an unused port and the rows after
    // them need the server again.
    const QString reachable = ts.settings.baseUrlDev;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ts.settings.baseUrlDev =
            c.refused ? QStringLiteral("http://127.0.0.1:%1/").arg(RawHttpServer::unusedPort())
                      : reachable;
        // An answer queued for a row that never reaches the server would be left over for a later
        // one.
        if (!c.refused)
            server.enqueue(c.answer);
        // Phone and search run the same task, so this setting alone decides which of the two
        // requests goes out.
        notifier.setSpecialNumberType(c.op == Op::Phone ? phoneWay : tailWay);
        switch (c.op) {
        case Op::Phone:
        case Op::Search:
            test::waitFor(notifier.searchSpecialAccountTask());
            break;
        case Op::Select:
            test::waitFor(notifier.selectSpecialAccountTask(
                {0, QStringLiteral("686868"), QStringLiteral("0"), QStringLiteral("0"), 6}));
            break;
        case Op::Decline:
            test::waitFor(notifier.uselectedSpecialAccountTask());
            break;
        }
        // The three busy states are checked after every row, whichever operation ran, so a flag
        // left up by the wrong task shows as well.
        EXPECT_FALSE(notifier.isLoading());
        EXPECT_EQ(notifier.selectingAccountNumber(), QString());
        EXPECT_FALSE(notifier.isLoadingUnselectedAccount());
        // Neither the calls nor the events are cleared between rows, so both must stay empty over
        // the whole run.
        EXPECT_THAT(ts.navigator.calls, IsEmpty());
        EXPECT_THAT(events, IsEmpty());
    }
}

TEST_F(StepTwoNotifierTest, PricesAreGroupedWithBlanks)
{
    // Digits are grouped in threes from the right after rounding to a whole number: "1234.6"
    // becomes 1235 and then "1 235 VND". A text that is no number comes back unchanged and without
    // the currency, so an empty fee shows nothing.
    const struct
    {
        const char *amount;
        const char *shown;
    } cases[] = {
        {"1500000", "1 500 000 VND"},
        {"50000", "50 000 VND"},
        {"0", "0 VND"},
        {"999", "999 VND"},
        {"1234.6", "1 235 VND"},
        {"12000000.00", "12 000 000 VND"},
        {"abc", "abc"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EKycStepTwoNotifier::priceText(QString::fromLatin1(c.amount)),
                  QString::fromLatin1(c.shown))
            << c.amount;
}

} // namespace
} // namespace ekyc::test

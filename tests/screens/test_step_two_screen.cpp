// The account-number screen inside the real module: the two ways, the search results by
// length, booking a row, declining, and the fee sheet.
#include "screen_harness.h"

#include "ekyc/helpers/app_data.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"

#include <QFile>

#include <cstring>

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

// Passed to the harness when the fixture is built, so each test's module starts from this
// configuration.
const QString devConfig = QStringLiteral(R"({"env":"dev"})");

// The rows cover three cases: free online with an offline price (68686), a lower online price
// (86868), and a second length group holding a single number (686868686).
const QByteArray fiveAndNine = R"({"status":"SUCCESS","code":"00","message":"","path":"/s",
  "requestId":"r","data":{
  "vip5":[{"account":"68686","onlineFeeAmount":"0","offlineFeeAmount":"1500000"},
          {"account":"86868","onlineFeeAmount":"1500000","offlineFeeAmount":"3000000"}],
  "vip9":[{"account":"686868686","onlineFeeAmount":"50000","offlineFeeAmount":"100000"}]}})";

class StepTwoScreen : public ::testing::Test
{
protected:
    // Leaves step two on top of step one, in the phone way and with no request sent, so the tests
    // can count requests from zero.
    void SetUp() override
    {
        // The screen that follows keeps only that it was opened.
        const QString next = h.pages.filePath(QStringLiteral("EKycStepThree.qml"));
        QFile file(next);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nItem { objectName: \"stepThreeStandIn\" }");
        file.close();
        h.module->navigator().registerScreen(QStringLiteral("EKycStepThree"),
                                             QUrl::fromLocalFile(next));
        h.module->navigator().registerScreen(
            QStringLiteral("EKycStepTwo"),
            QUrl(QStringLiteral("qrc:/EKyc/StepTwo/EKycStepTwo.qml")));

        ASSERT_TRUE(h.start());
        h.module->services().data.setValue(QStringLiteral("JWT"));
        // Set before the push because the page is expected to show this number at once, and
        // booking by phone sends it as the account number.
        stepOne().setPhoneNumber(QStringLiteral("0912345678"));
        h.module->navigator().pushScreen(QStringLiteral("EKycStepTwo"),
                                         {{QStringLiteral("lastStep"), QString()}});
        ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("EKycStepTwo")); }));
        h.settle();
    }

    EKycStepOneNotifier &stepOne() { return h.module->registry().get<EKycStepOneNotifier>(); }
    EKycStepTwoNotifier &state() { return h.module->registry().get<EKycStepTwoNotifier>(); }
    QQuickItem *item(const char *name) { return h.find(QString::fromLatin1(name)); }
    // The named item wraps the real input and exposes it as its "field" property. Text, cursor
    // position and clicks go through that inner item.
    QQuickItem *tailField() { return item("stepTwoTail")->property("field").value<QQuickItem *>(); }
    QString submitLabel() { return item("stepTwoSubmit")->property("title").toString(); }
    bool radioSelected(const char *name) { return item(name)->property("isSelected").toBool(); }
    // False for an item that does not exist as well as for one that is hidden, so a negative check
    // does not tell the two apart.
    bool shown(const char *name)
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // Knows only the three numbers of fiveAndNine and lists them in this fixed order. It tells
    // which rows are visible, not how they are arranged or whether other rows exist.
    QStringList shownRows()
    {
        QStringList rows;
        for (const char *number : {"68686", "86868", "686868686"}) {
            if (shown(("ekycAccountRow" + std::string(number)).c_str()))
                rows.append(QString::fromLatin1(number));
        }
        return rows;
    }

    /// Scrolls the screen to its end, where the results are.
    void scrollDown()
    {
        // The furthest scroll position is the content height minus the visible height: 1000 of
        // content in a 640 view gives 360. Content shorter than the view would give a negative
        // value, hence the floor of 0.
        QQuickItem *flick = item("stepTwo");
        flick->setProperty(
            "contentY", std::max(0.0, flick->property("contentHeight").toReal() - flick->height()));
        h.settle();
    }

    /// Scrolls `target` into view, as the customer would before tapping it on a small phone.
    QQuickItem *reveal(QQuickItem *target)
    {
        h.window.grabWindow(); // positions as the customer sees them
        // A function written in QML takes its untyped arguments as QVariant, so the item pointer
        // has to be wrapped for the call to find its match.
        QMetaObject::invokeMethod(item("stepTwo"), "ensureVisible",
                                  Q_ARG(QVariant, QVariant::fromValue(target)));
        h.settle();
        // Handing the target back lets the call be nested, as in h.click(reveal(item)), so the
        // click uses the position after scrolling.
        return target;
    }

    // Clicking the tail field is what turns the submit button into the search button, so the click
    // has to come before the submit. Digits are added to whatever the field already holds; a test
    // that searches twice must clear it in between.
    void searchFor(const QString &digits, const QByteArray &answer)
    {
        h.click(reveal(tailField()));
        h.typeText(digits);
        // Queued before the submit click, so the scripted answer is already waiting when the
        // request arrives.
        h.server.enqueue(ScriptedAnswer::json(200, answer));
        h.click(reveal(item("stepTwoSubmit")));
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // to its own checks.
        ASSERT_TRUE(h.waitUntil([&] { return !state().isLoading(); }));
        h.settle();
        scrollDown();
    }

    // GoogleTest builds a new fixture for each test, so the window, the scripted answers and the
    // recorded requests and events are not shared between tests.
    ScreenHarness h{devConfig};
};

TEST_F(StepTwoScreen, FocusingTheTailFieldSwitchesTheWay)
{
    EXPECT_NE(h.findText(QStringLiteral("Bước 2: Chọn số tài khoản mong muốn")), nullptr);
    EXPECT_TRUE(radioSelected("stepTwoPhoneRadio"));
    EXPECT_FALSE(radioSelected("stepTwoTailRadio"));
    EXPECT_EQ(submitLabel(), u"Tiếp tục");
    EXPECT_FALSE(shown("stepTwoLengthChooser"));
    EXPECT_EQ(
        item("stepTwoPhone")->property("field").value<QQuickItem *>()->property("text").toString(),
        u"0912345678");
    h.screenshot(QStringLiteral("step_two_phone_way"));

    // Focus alone must switch the way; the tail radio is never clicked here.
    h.click(tailField());
    EXPECT_TRUE(radioSelected("stepTwoTailRadio"));
    EXPECT_FALSE(radioSelected("stepTwoPhoneRadio"));
    EXPECT_EQ(submitLabel(), u"Tìm kiếm");
    EXPECT_TRUE(shown("stepTwoLengthChooser"));

    // The range follows the typed length; the field takes at most fifteen digits.
    h.typeText(QStringLiteral("1234567"));
    EXPECT_NE(h.findText(QStringLiteral("7 đến 9 số")), nullptr);
    h.typeText(QStringLiteral("123456789x"));
    // Seven digits are already there, so only eight of the ten typed characters fit: 1234567 plus
    // 12345678 makes fifteen. The 9 and the x are dropped.
    EXPECT_EQ(state().tailNumber(), u"123456712345678");
    EXPECT_EQ(tailField()->property("cursorPosition").toInt(), 15);
    EXPECT_NE(h.findText(QStringLiteral("13 đến 15 số")), nullptr);
}

TEST_F(StepTwoScreen, ResultsFollowTheLengthButtonsWithPrices)
{
    searchFor(QStringLiteral("6868"), fiveAndNine);
    ASSERT_TRUE(shown("ekycStepTwoSelectButton5"));
    ASSERT_TRUE(shown("ekycStepTwoSelectButton9"));
    // The shortest length is selected without a click, so only the five-digit rows are visible at
    // first.
    EXPECT_EQ(shownRows(), (QStringList{"68686", "86868"}));
    EXPECT_NE(h.findText(QStringLiteral("Miễn phí")), nullptr);
    // For 68686 the online fee is 0, so the row reads as free and its offline fee is struck
    // through. The same amount is also the online fee of 86868, which is why the object name is
    // checked: it tells the struck text from a plain fee.
    QQuickItem *struck = h.findText(QStringLiteral("1 500 000 VND"));
    ASSERT_NE(struck, nullptr);
    EXPECT_EQ(struck->objectName(), u"ekycAccountFeeOrigional");
    EXPECT_TRUE(struck->property("font").value<QFont>().strikeOut());
    h.screenshot(QStringLiteral("step_two_tail_results"));

    h.click(item("ekycStepTwoSelectButton9"));
    // The index counts the length buttons, not digits: 0 is the five-digit group and 1 the
    // nine-digit group.
    EXPECT_EQ(state().selectedEKycStepTwoSelectButtonIndex(), 1);
    EXPECT_EQ(shownRows(), QStringList{"686868686"});
    QQuickItem *fee = h.findText(QStringLiteral("50 000 VND"));
    ASSERT_NE(fee, nullptr);
    EXPECT_EQ(fee->objectName(), u"ekycAccountFee");
    // Four typed digits fall into the range 3-6. Checked after the length button was clicked, this
    // also shows that the last request is still a search and not something the button sent.
    EXPECT_EQ(h.server.requests.back().body, R"({"range":"3-6","suffix":"6868","isPhone":false})");
}

TEST_F(StepTwoScreen, PhoneRadioClearsTheSearch)
{
    searchFor(QStringLiteral("6868"), fiveAndNine);
    ASSERT_TRUE(shown("ekycAccountList"));
    h.click(item("stepTwoPhoneRadio"));
    // The input itself is read, so text left behind in the field would be caught even if the
    // notifier had been cleared.
    EXPECT_EQ(tailField()->property("text").toString(), QString());
    EXPECT_FALSE(shown("ekycAccountList"));
    EXPECT_FALSE(shown("ekycStepTwoSelectButton5"));
    EXPECT_FALSE(shown("stepTwoLengthChooser"));
    EXPECT_EQ(submitLabel(), u"Tiếp tục");
}

TEST_F(StepTwoScreen, BookingARowDisablesEveryChooseButton)
{
    searchFor(QStringLiteral("6868"), fiveAndNine);
    // An answer that never comes keeps the booking pending, so the busy state cannot end before
    // the checks below have run.
    h.server.enqueue(ScriptedAnswer::neverAnswer());
    h.click(item("ekycAccountChoose86868"));
    // The search was the first request and the booking is the second.
    ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == 2; }));
    EXPECT_EQ(h.server.requests.back().body, R"({"accountNumber":"86868","isPhone":false})");
    for (const char *button : {"ekycAccountChoose68686", "ekycAccountChoose86868"})
        EXPECT_FALSE(item(button)->isEnabled()) << button;
    // Each choose button has a spinner with the same object name, so it is looked up below one
    // particular button. All buttons are disabled, but only the pressed one may spin.
    QQuickItem *busy = item("ekycAccountChoose86868")
                           ->findChild<QQuickItem *>(QStringLiteral("ekycAccountListButtonBusy"));
    ASSERT_NE(busy, nullptr);
    EXPECT_TRUE(busy->isVisible());
    EXPECT_FALSE(item("ekycAccountChoose68686")
                     ->findChild<QQuickItem *>(QStringLiteral("ekycAccountListButtonBusy"))
                     ->isVisible());
    h.screenshot(QStringLiteral("step_two_booking"));
}

TEST_F(StepTwoScreen, DeclineLinkTurnsIntoASpinnerWhileAsked)
{
    h.server.enqueue(ScriptedAnswer::neverAnswer());
    h.click(h.findText(QStringLiteral("Tôi không muốn sử dụng số đẹp")));
    // No search came before, so the first request to arrive is the decline itself.
    ASSERT_TRUE(h.waitUntil([&] { return !h.server.requests.isEmpty(); }));
    EXPECT_TRUE(shown("stepTwoDeclineBusy"));
    EXPECT_FALSE(shown("stepTwoDeclineLink"));
}

TEST_F(StepTwoScreen, PhoneChoiceMovesOnAndComingBackShowsTheClearedStep)
{
    // Digits are typed and then abandoned for the phone way, to show that the booking below sends
    // the phone number and not the 68.
    h.click(tailField());
    h.typeText(QStringLiteral("68"));
    h.click(item("stepTwoPhoneRadio"));
    h.server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS","data":{"id":3}})"));
    h.click(item("stepTwoSubmit"));
    ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("stepThreeStandIn")); }));
    EXPECT_EQ(h.server.requests.back().body, R"({"accountNumber":"0912345678","isPhone":true})");
    // Events reach the host a few loop turns later, not with the screen change.
    EXPECT_TRUE(h.waitUntil(
        [&] { return h.events.contains(QStringLiteral("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ")); }));

    h.module->navigator().pop();
    ASSERT_TRUE(h.waitUntil([&] { return h.topPage() == item("EKycStepTwo"); }));
    // The step must come back ready for use: no spinner left from the booking, and the phone way's
    // label on the button.
    EXPECT_FALSE(item("stepTwoSubmit")->property("isLoading").toBool());
    EXPECT_EQ(submitLabel(), u"Tiếp tục");
}

TEST_F(StepTwoScreen, BookingsHoldTheScreenAndALateSearchChangesNothing)
{
    // Booking a row's number or the phone number, or declining a special one, commits it to the
    // lead: the back arrow is inert until the answer, which then leads on.
    const QByteArray booked = R"({"status":"SUCCESS","code":"00","message":"","data":{}})";
    // Runs one commit from tap to next screen. The caller queues a held answer first, and `ask`
    // must send exactly one request. The lambda ends with step two on top again, so that the cases
    // can follow one another.
    const auto heldDuring = [&](const char *operation, const std::function<void()> &ask) {
        SCOPED_TRACE(operation);
        const qsizetype before = h.server.requests.size();
        ask();
        ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == before + 1; }));
        // Searched inside the step-two page, so an arrow on another page in the stack cannot be
        // picked up instead.
        QQuickItem *back = h.find(QStringLiteral("ekycStepBack"), item("EKycStepTwo"));
        EXPECT_FALSE(back->isEnabled());
        EXPECT_LT(back->opacity(), 1.0) << "the arrow shows it is off";
        // The tap on the inert arrow is the real test: the page must still be on top afterwards,
        // whatever the enabled flag says.
        h.click(reveal(back));
        h.settle();
        EXPECT_EQ(h.topPage(), h.find(QStringLiteral("EKycStepTwo")));
        ASSERT_TRUE(h.server.releaseHeld());
        ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("stepThreeStandIn")); }));
        EXPECT_TRUE(h.waitUntil([&] {
            return !state().isLoading() && state().selectingAccountNumber().isEmpty() &&
                   !state().isLoadingUnselectedAccount();
        })) << "nothing is left spinning";
        // Neither the tap on the arrow nor the late answer may have sent anything more.
        EXPECT_EQ(h.server.requests.size(), before + 1);
        // Back on step two for the next case.
        h.module->navigator().popPage();
        ASSERT_TRUE(
            h.waitUntil([&] { return h.find(QStringLiteral("stepThreeStandIn")) == nullptr; }));
        h.settle();
        EXPECT_TRUE(h.find(QStringLiteral("ekycStepBack"), item("EKycStepTwo"))->isEnabled());
    };

    searchFor(QStringLiteral("6868"), fiveAndNine);
    h.server.enqueue(ScriptedAnswer::held(booked));
    heldDuring("booking", [&] { h.click(item("ekycAccountChoose86868")); });

    h.server.enqueue(ScriptedAnswer::held(booked));
    // No radio is clicked first: after the return from step three the page is in the phone way
    // again, so submit books the phone number.
    heldDuring("phone number", [&] { h.click(reveal(item("stepTwoSubmit"))); });

    h.server.enqueue(ScriptedAnswer::held(booked));
    heldDuring("declining", [&] {
        h.click(reveal(h.findText(QStringLiteral("Tôi không muốn sử dụng số đẹp"))));
    });

    // A search commits nothing: the customer may leave, and its late answer changes nothing.
    h.click(reveal(tailField()));
    h.typeText(QStringLiteral("6868"));
    h.server.enqueue(ScriptedAnswer::held(fiveAndNine));
    // Cleared after the typing and before the search, so the empty check at the end covers the
    // search, the step back and the late answer.
    h.events.clear();
    const qsizetype before = h.server.requests.size();
    h.click(reveal(item("stepTwoSubmit")));
    // The target is checked as well as the count, to be sure the held request is the search and
    // not a booking.
    ASSERT_TRUE(h.waitUntil([&] {
        return h.server.requests.size() == before + 1 &&
               h.server.requests.back().target.endsWith("search/special-account");
    }));
    EXPECT_TRUE(state().isLoading());
    h.click(reveal(h.find(QStringLiteral("ekycStepBack"), item("EKycStepTwo"))));
    ASSERT_TRUE(h.waitUntil([&] { return h.find(QStringLiteral("EKycStepTwo")) == nullptr; }));
    ASSERT_TRUE(h.server.releaseHeld());
    // The page is gone by now, but the notifier belongs to the module's registry, so its state can
    // still be read.
    EXPECT_TRUE(h.waitUntil([&] { return !state().isLoading(); })) << "nothing is left spinning";
    // That nothing happens cannot be waited for, so the event loop gets several rounds in which a
    // late navigation, event or result would show itself.
    for (int i = 0; i < 5; ++i)
        h.settle();
    EXPECT_EQ(h.topPage(), h.find(QStringLiteral("EKycStepOne")));
    EXPECT_TRUE(h.events.isEmpty()) << h.events.join(u',').toStdString();
    EXPECT_TRUE(state().accountList().isEmpty()) << "the late results are not shown";
}

/// An answer of `perGroup` five-digit and as many nine-digit numbers, each with a fee.
QByteArray longOffer(int perGroup)
{
    QByteArray five;
    QByteArray nine;
    for (int i = 0; i < perGroup; ++i) {
        const QByteArray sep = i ? "," : "";
        // Numbers run on from 10000 and 100000000, so row i is the first number plus i. The
        // five-digit group keeps its length up to 90000 rows, where it ends at 99999.
        five += sep + R"({"account":")" + QByteArray::number(10000 + i) +
                R"(","onlineFeeAmount":"500000","offlineFeeAmount":"1000000"})";
        nine += sep + R"({"account":")" + QByteArray::number(100000000 + i) +
                R"(","onlineFeeAmount":"0","offlineFeeAmount":"200000"})";
    }
    return R"({"status":"SUCCESS","code":"00","message":"","path":"/s","requestId":"r",)"
           R"("data":{"vip5":[)" +
           five + R"(],"vip9":[)" + nine + "]}}";
}

/// The table rows that exist as items, found through the item tree.
QStringList madeRows(QQuickItem *from)
{
    QStringList rows;
    // childItems also returns invisible items, so this counts rows that were created, whereas
    // shownRows counts visible ones. The walk goes through all levels below `from`, and only the
    // number after the name's prefix is kept.
    for (QQuickItem *child : from->childItems()) {
        if (child->objectName().startsWith(u"ekycAccountRow"))
            rows.append(child->objectName().mid(int(std::strlen("ekycAccountRow"))));
        rows += madeRows(child);
    }
    return rows;
}

TEST_F(StepTwoScreen, ALongOfferMakesOnlyTheRowsOnScreenAndEveryRowCanBeChosen)
{
    constexpr int perGroup = 5000;
    searchFor(QStringLiteral("6868"), longOffer(perGroup));
    ASSERT_EQ(state().accountList().size(), 2 * perGroup);
    QQuickItem *table = item("ekycAccountList");
    const int rowHeight = table->property("rowHeight").toInt();
    // The height counts all 5000 rows of the selected length although few exist as items. Without
    // it the page could not scroll as far as the last number.
    EXPECT_EQ(table->height(), 40 + perGroup * rowHeight) << "the page scrolls over every row";

    for (const char *button : {"ekycStepTwoSelectButton5", "ekycStepTwoSelectButton9"}) {
        SCOPED_TRACE(button);
        h.click(reveal(item(button)));
        // The button name's last character tells the group. With 5000 rows each, the last numbers
        // are 14999 and 100004999.
        const QString first = button[std::strlen(button) - 1] == '5' ? QStringLiteral("10000")
                                                                     : QStringLiteral("100000000");
        const QString last = QString::number(first.toLongLong() + perGroup - 1);
        QStringList made = madeRows(table);
        EXPECT_TRUE(made.contains(first));
        EXPECT_LT(made.size(), 60) << "a few screens of rows, not the offer";

        // At the end of the page the last numbers are there, each at its place in the list.
        scrollDown();
        // Collected anew, because scrolling changes which rows exist.
        made = madeRows(table);
        ASSERT_TRUE(made.contains(last));
        EXPECT_LT(made.size(), 60);
        QQuickItem *row = item(("ekycAccountRow" + last.toStdString()).c_str());
        // Measured in the table's own coordinates, so the page's scroll position does not matter.
        // Row i starts at 40 + i * rowHeight, and the last row has index 4999.
        const QRectF area = row->mapRectToItem(table, QRectF(0, 0, row->width(), row->height()));
        EXPECT_EQ(area.top(), 40 + (perGroup - 1) * rowHeight);
        EXPECT_TRUE(shown(("ekycAccountChoose" + last.toStdString()).c_str()));
        // Back to the top, so the next length starts from the same position and not from the end
        // of the previous list.
        item("stepTwo")->setProperty("contentY", 0);
        h.settle();
    }

    // The last row of the long list books its own number.
    scrollDown();
    h.server.enqueue(ScriptedAnswer::neverAnswer());
    // The nine-digit list is still selected after the loop, and its last number is 100000000 +
    // 5000 - 1.
    h.click(item("ekycAccountChoose100004999"));
    ASSERT_TRUE(h.waitUntil([&] { return h.server.requests.size() == 2; }));
    EXPECT_EQ(h.server.requests.back().body, R"({"accountNumber":"100004999","isPhone":false})");
}

TEST_F(StepTwoScreen, LongNumbersNeverOverprintTheFee)
{
    // Fifteen digits is the most the tail field accepts, and 68686 is the short counterpart. Both
    // have the same fees, so only the number's length differs between the two rows.
    const QByteArray longest = R"({"status":"SUCCESS","code":"00","message":"","path":"/s",
      "requestId":"r","data":{
      "vip15":[{"account":"868686868686868","onlineFeeAmount":"1500000","offlineFeeAmount":"3000000"}],
      "vip5":[{"account":"68686","onlineFeeAmount":"1500000","offlineFeeAmount":"3000000"}]}})";
    const auto sceneRect = [](QQuickItem *item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    for (const QSize size : {QSize(320, 568), QSize(360, 640), QSize(390, 844)}) {
        for (const char *number : {"868686868686868", "68686"}) {
            SCOPED_TRACE(QStringLiteral("%1 wide, %2").arg(size.width()).arg(number).toStdString());
            h.window.resize(size);
            h.settle();
            searchFor(QStringLiteral("8686"), longest);
            // The button's name ends in the number's length, so 868686868686868 needs
            // ekycStepTwoSelectButton15.
            h.click(reveal(
                item(("ekycStepTwoSelectButton" + std::to_string(std::strlen(number))).c_str())));
            h.window.grabWindow(); // the rows laid out, as the next frame shows them
            QQuickItem *row = item(("ekycAccountRow" + std::string(number)).c_str());
            ASSERT_NE(row, nullptr);
            QQuickItem *numberCell = h.find(QStringLiteral("ekycAccountNumber"), row);
            QQuickItem *fees = h.find(QStringLiteral("ekycAccountFees"), row);
            QQuickItem *choose = h.find(QStringLiteral("ekycAccountChoose") + number, row);
            const QRectF table = sceneRect(item("ekycAccountList"));
            const QRectF cells[] = {sceneRect(numberCell), sceneRect(fees), sceneRect(choose)};
            // Three cells give the pairs 0-1, 0-2 and 1-2. Each cell must also lie inside the
            // table, or cells pushed out over its edge would pass the overlap check.
            for (int a = 0; a < 3; ++a) {
                EXPECT_TRUE(table.contains(cells[a])) << a;
                for (int b = a + 1; b < 3; ++b)
                    EXPECT_FALSE(cells[a].intersects(cells[b])) << a << " overlaps " << b;
            }
            QQuickItem *numberText = h.findText(QString::fromLatin1(number));
            ASSERT_NE(numberText, nullptr);
            // implicitWidth is the width the text needs, not the width it was given, so a number
            // cut short by its cell would fail here. The half pixel allows for rounding.
            EXPECT_LE(
                numberText->mapRectToScene(QRectF(0, 0, numberText->implicitWidth(), 1)).right(),
                cells[0].right() + 0.5)
                << "the whole number is shown";
            for (const char *heading :
                 {"Số tài khoản", "Phí đăng ký", "Số tài khoản / Phí đăng ký", "Lựa chọn"}) {
                // The headings depend on the layout, so one that is not found is skipped; those on
                // screen must not be cut off.
                if (QQuickItem *shown = h.findText(QString::fromUtf8(heading))) {
                    EXPECT_FALSE(shown->property("truncated").toBool()) << heading;
                }
            }
            QQuickItem *fee = h.findText(QStringLiteral("1 500 000 VND"));
            ASSERT_NE(fee, nullptr);
            EXPECT_LE(fee->property("lineCount").toInt(), 2);
            if (size.width() == 320 && std::strlen(number) == 15)
                h.screenshot(QStringLiteral("step_two_long_number_320"));
            // Going to the phone way empties the tail field. Otherwise the next round would type
            // its digits after the old ones.
            h.click(reveal(item("stepTwoPhoneRadio")));
        }
    }
}

TEST_F(StepTwoScreen, FeeSheetShowsFourRowsEveryTime)
{
    // The second opening shows whether rows pile up: four more added to the first four would give
    // a size of 8 and a fifth row.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        h.click(item("stepTwoFeeLink"));
        ASSERT_TRUE(
            h.waitUntil([&] { return shown("FeeDetailModal") || shown("feeDetailTable"); }));
        h.settle();
        EXPECT_EQ(h.module->registry().get<FeeDetailModalNotifier>().lstFeeDetailModel().size(), 4);
        for (int row = 1; row <= 4; ++row)
            EXPECT_TRUE(shown(("feeDetailRow" + std::to_string(row)).c_str())) << row;
        EXPECT_FALSE(shown("feeDetailRow5"));
        QQuickItem *last = item("feeDetailRow4");
        // Rows lying on top of each other would all count as visible, so the last one must also be
        // lower than the first.
        EXPECT_GT(last->mapToScene({0, 0}).y(), item("feeDetailRow1")->mapToScene({0, 0}).y());
        EXPECT_NE(h.findText(QStringLiteral("3- 6 ký tự")), nullptr);
        EXPECT_NE(h.findText(QStringLiteral("50-300 tr")), nullptr);
        EXPECT_EQ(item("feeDetailPicture")->childItems().first()->property("status").toInt(),
                  1 /* Image.Ready */);
        if (opening == 0)
            h.screenshot(QStringLiteral("step_two_fee_sheet"));
        h.click(item("feeDetailClose"));
        // Waits until the table is hidden, or the next opening's wait would be met by the sheet
        // that is still closing.
        ASSERT_TRUE(h.waitUntil([&] { return !shown("feeDetailTable"); }));
    }
    EXPECT_EQ(h.topPage(), item("EKycStepTwo"));
}

} // namespace
} // namespace ekyc::test

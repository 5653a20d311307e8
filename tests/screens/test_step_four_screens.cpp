// Step 4.1 and its address choosers inside the real module: the choosers on a page of their own
// with a hand-made province list, and the 4.1 screen against the sandbox backend (real province
// data, the backend's own checks) or the raw test server (exact wire bodies, odd lead data).
#include "module_fixture.h"

#include "ekyc/helpers/app_data.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/services.h"
#include "ekyc/step_four/json_variant.h"

#include "sandbox_context.h"

#include <gtest/gtest.h>

namespace ekyc::test {
namespace {

// Label of a level with no pick. The tests compare against it to see that a level was left empty
// or has been cleared.
const QString choose = QStringLiteral("Chọn ...");

// Two provinces; the Hoàn Kiếm branch is listed under its district only.
const char *const provincesJson = R"([
  {"provinceName": "Thành phố Hà Nội", "provinceCode": "01",
   "districtsInfos": [
     {"districtName": "Quận Ba Đình", "districtCode": "001",
      "wardsInfos": [{"wardName": "Phường Phúc Xá", "wardCode": "00001"},
                     {"wardName": "Phường Trúc Bạch", "wardCode": "00004"}],
      "branchInfos": [{"branchName": "Kelvora Ba Đình", "branchCode": "KLV001",
                       "branchAddress": "Số 18 Điện Biên Phủ, Quận Ba Đình"}]},
     {"districtName": "Quận Hoàn Kiếm", "districtCode": "002",
      "wardsInfos": [{"wardName": "Phường Hàng Bạc", "wardCode": "00055"}],
      "branchInfos": [{"branchName": "Kelvora Hoàn Kiếm", "branchCode": "KLV002",
                       "branchAddress": "Số 2 Hàng Bạc"}]}],
   "branchInfos": [{"branchName": "Kelvora Ba Đình", "branchCode": "KLV001",
                    "branchAddress": "Số 18 Điện Biên Phủ, Quận Ba Đình"}]},
  {"provinceName": "Thành phố Hồ Chí Minh", "provinceCode": "79",
   "districtsInfos": [
     {"districtName": "Quận 1", "districtCode": "760",
      "wardsInfos": [{"wardName": "Phường Tân Định", "wardCode": "26734"},
                     {"wardName": "Phường Bến Nghé", "wardCode": "26740"}]}]}
])";

// A page that holds one chooser and writes down every pick it reports.
const char *const chooserPage = R"(import QtQuick
import EKyc.StepFour.Components.ChooseAddress
Item {
    id: page
    objectName: "chooserPage"
    property var provinces: []
    property string kind: "address"
    property string provinceCode
    property string districtCode
    property string wardCode
    property string branchCode
    property string calls
    Loader {
        x: 16; y: 16; width: parent.width - 32
        sourceComponent: page.kind === "branch" ? branch
                         : page.kind === "loading" ? loading : address
    }
    Component {
        id: address
        EKycChooseAddress {
            objectName: "chooser"; namePrefix: "address"
            provinces: page.provinces
            initialProvinceCode: page.provinceCode
            initialDistrictCode: page.districtCode
            initialWardCode: page.wardCode
            onProvinceChosen: item => page.calls += "province " + item.value + ";"
            onDistrictChosen: item => page.calls += "district " + item.value + ";"
            onWardChosen: item => page.calls += "ward " + item.value + ";"
        }
    }
    Component {
        id: branch
        EKycChooseBranch {
            objectName: "chooser"; namePrefix: "branch"
            provinces: page.provinces
            initialProvinceCode: page.provinceCode
            initialDistrictCode: page.districtCode
            initialBranchCode: page.branchCode
            onProvinceChosen: item => page.calls += "province " + item.value + ";"
            onDistrictChosen: item => page.calls += "district " + item.value + ";"
            onBranchChosen: (item, where, name) =>
                page.calls += "branch " + item.value + "|" + where + "|" + name + ";"
        }
    }
    Component { id: loading; EKycChooseAddressLoading { objectName: "chooser" } }
}
)";

// Wraps the data in the success envelope, so a test writes only the part it cares about.
QByteArray envelopeWith(const Json &data)
{
    return QByteArray::fromStdString(
        Json{{"status", "SUCCESS"}, {"code", "00"}, {"message", ""}, {"data", data}}.dump());
}

// Serves the same hand-made list that the chooser page gets, so codes such as 001 or 26740 mean
// the same in both kinds of test.
QByteArray provinceAnswer()
{
    return envelopeWith({{"provinceInfos", Json::parse(provincesJson)}});
}

// Lead data for the raw server. The overrides replace whole top-level keys and leave the rest
// alone: passing only gender changes that one field and keeps both addresses.
Json rawLead(Json overrides = Json::object())
{
    // The two addresses lie in different provinces, 01 and 79, so a label or a sent field shows
    // which of them it was taken from. All their codes exist in provincesJson.
    Json d = {{"id", 7},
              {"gender", "0"},
              {"residentialAddress", "Số 21 Nguyễn Chí Thanh"},
              {"residentialWard", "Phường Trúc Bạch"},
              {"residentialWardCode", "00004"},
              {"residentialDistrict", "Quận Ba Đình"},
              {"residentialDistrictCode", "001"},
              {"residentialProvince", "Thành phố Hà Nội"},
              {"residentialProvinceCode", "01"},
              {"currentAddress", "Số 5 Nguyễn Huệ"},
              {"currentWard", "Phường Bến Nghé"},
              {"currentWardCode", "26740"},
              {"currentDistrict", "Quận 1"},
              {"currentDistrictCode", "760"},
              {"currentProvince", "Thành phố Hồ Chí Minh"},
              {"currentProvinceCode", "79"},
              {"isUSCitizen", false},
              {"isUseCurAddress", true},
              {"uses", "SALARY"}};
    d.update(overrides);
    return d;
}

/// The sandbox backend with leads that have passed the face check.
class Sandbox : public SandboxBackend
{
public:
    using SandboxBackend::SandboxBackend;
    // The returned token has to be put into the fixture's token before start(), as the sandbox
    // tests do.
    QString leadAtStepFour(const std::string &pid, const std::string &phone)
    {
        return leadAt("3-3", pid, phone);
    }
    /// What the backend stored from the 4.1 submission.
    sandbox::Json infoOne(const std::string &pid)
    {
        // Reads the store inside locked() and returns a copy, so the result can be examined after
        // the call. An unknown pid gives a null value, while a known lead with nothing submitted
        // gives an empty object, on which value() returns its defaults.
        return locked([&](sandbox::SandboxContext &ctx) {
            const auto lead = ctx.store.byPid(pid);
            return lead ? lead->doc.value("info41", sandbox::Json::object()) : sandbox::Json();
        });
    }
};

class StepFourScreens : public ::testing::Test, public ModuleFixture
{
protected:
    StepFourScreens()
    {
        addPage(QStringLiteral("EKycStepFourPointTwo"),
                "import QtQuick\nItem { objectName: \"pointTwoStandIn\" }");
        addPage(QStringLiteral("EKycStepThreeLiveness"),
                "import QtQuick\nItem { objectName: \"livenessStandIn\" }");
        addPage(QStringLiteral("ChooserPage"), chooserPage);
    }

    // Gives the notifier the screen itself works with, so a test can read values that are not on
    // view at the moment.
    EKycStepFourNotifier &state() { return h.module->registry().get<EKycStepFourNotifier>(); }
    // The request model as it stands before sending. It lets a test check codes and names right
    // after a pick, without a submission.
    QVariantMap form() { return state().property("fourPointOneRequestModel").toMap(); }
    // Returns -1 when no list is found, so a list that is missing is never taken for one that is
    // open with 0 rows.
    int rows()
    {
        QQuickItem *list = item(QStringLiteral("searchableListRows"));
        return list ? list->property("count").toInt() : -1;
    }
    void back()
    {
        tap(QStringLiteral("searchableListBack"));
        h.settle();
    }
    // Each argument sets the page property of the same name; without a kind the page shows the
    // address chooser. The province list is inserted last and so replaces one passed in by the
    // caller.
    QQuickItem *chooserPageWith(const QVariantMap &arguments)
    {
        QVariantMap withList = arguments;
        withList.insert(QStringLiteral("provinces"),
                        jsonToVariant(Json::parse(provincesJson)).toList());
        h.module->navigator().pushScreen(QStringLiteral("ChooserPage"), withList);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(open(QStringLiteral("chooserPage")));
        h.settle();
        return item(QStringLiteral("chooserPage"));
    }
    // The log grows for as long as the page lives and is never reset, so a check must spell out
    // all picks since the page was opened, in order.
    QString calls() { return item(QStringLiteral("chooserPage"))->property("calls").toString(); }
    // Reads a list property of the chooser by its name. A misspelt name also reads as 0, so keep
    // the names in step with the chooser.
    int listSize(const char *list)
    {
        return item(QStringLiteral("chooser"))->property(list).toList().size();
    }
    /// Opens 4.1 and waits until its data is loaded.
    bool openPointOne()
    {
        // An open page is not enough, as its data arrives later; the permanent province label
        // appears only once the load has succeeded. A test of a failed load therefore can't use
        // this helper.
        h.module->navigator().pushScreen(QStringLiteral("EKycStepFourPointOne"));
        return open(QStringLiteral("EKycStepFourPointOne")) &&
               h.waitUntil([&] { return shown(QStringLiteral("stepFourOnePermanentProvince")); });
    }
    // Queues the answers for one load of 4.1: the lead first, then the province list twice. Call
    // it before each action that starts a load, since answers are used up.
    void enqueueRawLoad(const Json &lead)
    {
        h.server.enqueue(ScriptedAnswer::json(200, envelopeWith(lead)));
        h.server.enqueue(ScriptedAnswer::json(200, provinceAnswer()));
        h.server.enqueue(ScriptedAnswer::json(200, provinceAnswer()));
    }
};

// Covers the chooser from nothing picked to a full address, including the search in the list and
// leaving the list without a pick.
TEST_F(StepFourScreens, ChooserWithoutStoredCodesOpensEmptyListsUntilAProvinceIsChosen)
{
    start(h.server.baseUrl());
    chooserPageWith({});
    for (const char *box : {"addressProvince", "addressDistrict", "addressWard"})
        EXPECT_EQ(label(QString::fromLatin1(box)), choose) << box;
    h.screenshot(QStringLiteral("step-four-chooser-empty"));

    // With no province chosen the lower boxes still open the list page; it just has nothing to
    // offer.
    for (const char *box : {"addressDistrictBox", "addressWardBox"}) {
        SCOPED_TRACE(box);
        tap(QString::fromLatin1(box));
        ASSERT_TRUE(open(QStringLiteral("EKycSearchableList")));
        EXPECT_EQ(rows(), 0);
        // An empty list says so rather than leave a blank page.
        EXPECT_TRUE(shown(QStringLiteral("searchableListEmpty")));
        EXPECT_EQ(text(QStringLiteral("searchableListEmpty")),
                  u"Chưa có dữ liệu để lựa chọn, vui lòng thử lại sau");
        back();
        ASSERT_TRUE(open(QStringLiteral("chooserPage")));
    }

    // The list searches as the customer types; back from it changes nothing.
    tap(QStringLiteral("addressProvinceBox"));
    ASSERT_TRUE(open(QStringLiteral("EKycSearchableList")));
    EXPECT_EQ(rows(), 2);
    QQuickItem *search = item(QStringLiteral("searchableListSearch"));
    // The expected text uses combining accents (U+0300 and U+0301). QString compares code units
    // without normalising, so the same words typed with precomposed letters would not be equal.
    EXPECT_EQ(search->property("placeholderText").toString(),
              QStringLiteral("Ti\u0300m kiê\u0301m"));
    tap(QStringLiteral("searchableListSearch"));
    // Lower case without accents must find "Thành phố Hồ Chí Minh", one row of two.
    h.typeText(QStringLiteral("ho chi"));
    EXPECT_EQ(rows(), 1);
    h.screenshot(QStringLiteral("step-four-searchable-list-search"));
    // An accent that is typed counts: "hà noi" has the accent of the first word but lacks those of
    // the second, so it does not match "Thành phố Hà Nội".
    search->setProperty("text", QStringLiteral("hà noi"));
    EXPECT_EQ(rows(), 0);
    // This message differs from the one checked above: here the list has entries but none fits the
    // search, there it had no entries at all.
    EXPECT_EQ(text(QStringLiteral("searchableListEmpty")), u"Không tìm thấy kết quả phù hợp");
    search->setProperty("text", QString());
    EXPECT_EQ(rows(), 2);
    back();
    ASSERT_TRUE(open(QStringLiteral("chooserPage")));
    EXPECT_EQ(label(QStringLiteral("addressProvince")), choose);
    // Opening a list, searching it and going back must not be reported as a pick.
    EXPECT_EQ(calls(), QString());

    // The third argument of pick() is the text to search for before choosing; capitals without
    // accents must match too.
    pick(QStringLiteral("addressProvince"), QStringLiteral("79"), QStringLiteral("HO CHI MINH"));
    EXPECT_EQ(label(QStringLiteral("addressProvince")), u"Thành phố Hồ Chí Minh");
    EXPECT_EQ(calls(), u"province 79;");
    // A search text is not kept from one opening to the next.
    tap(QStringLiteral("addressProvinceBox"));
    ASSERT_TRUE(open(QStringLiteral("EKycSearchableList")));
    EXPECT_EQ(item(QStringLiteral("searchableListSearch"))->property("text").toString(), QString());
    EXPECT_EQ(rows(), 2);
    back();
    pick(QStringLiteral("addressDistrict"), QStringLiteral("760"));
    pick(QStringLiteral("addressWard"), QStringLiteral("26740"), QStringLiteral("ben nghe"));
    EXPECT_EQ(label(QStringLiteral("addressWard")), u"Phường Bến Nghé");
    // One report for each pick, top level first. Looking into the province list again in between
    // has added nothing.
    EXPECT_EQ(calls(), u"province 79;district 760;ward 26740;");
}

// Starts from codes alone and checks that names are found for them, when the lists are filled, and
// what a province pick does to the levels below.
TEST_F(StepFourScreens, StoredCodesShowNamesAndANewProvinceClearsTheLevelsBelow)
{
    start(h.server.baseUrl());
    chooserPageWith({{"provinceCode", "01"}, {"districtCode", "001"}, {"wardCode", "00004"}});
    EXPECT_EQ(label(QStringLiteral("addressProvince")), u"Thành phố Hà Nội");
    EXPECT_EQ(label(QStringLiteral("addressDistrict")), u"Quận Ba Đình");
    EXPECT_EQ(label(QStringLiteral("addressWard")), u"Phường Trúc Bạch");
    // The labels are already right although the lists are still empty: names are found from the
    // codes, and a list is filled only when it is needed.
    EXPECT_EQ(listSize("districtItems"), 0);
    EXPECT_EQ(listSize("wardItems"), 0);
    h.screenshot(QStringLiteral("step-four-chooser-stored"));

    tap(QStringLiteral("addressWardBox"));
    ASSERT_TRUE(open(QStringLiteral("EKycSearchableList")));
    EXPECT_EQ(rows(), 2);
    back();
    // Opening the ward box fills the ward list alone, here with 00001 and 00004 of district 001;
    // the district list stays empty.
    EXPECT_EQ(listSize("wardItems"), 2);
    EXPECT_EQ(listSize("districtItems"), 0);

    // The same province again keeps what lies under it.
    pick(QStringLiteral("addressProvince"), QStringLiteral("01"));
    EXPECT_EQ(label(QStringLiteral("addressDistrict")), u"Quận Ba Đình");
    EXPECT_EQ(label(QStringLiteral("addressWard")), u"Phường Trúc Bạch");

    // Another one leaves nothing of the old district: the ward picker opens on an empty list.
    pick(QStringLiteral("addressProvince"), QStringLiteral("79"));
    EXPECT_EQ(label(QStringLiteral("addressDistrict")), choose);
    EXPECT_EQ(label(QStringLiteral("addressWard")), choose);
    // The two wards loaded before must go as well. Otherwise the ward picker would offer wards of
    // Hà Nội under a province that has just changed.
    EXPECT_EQ(listSize("wardItems"), 0);
    tap(QStringLiteral("addressWardBox"));
    ASSERT_TRUE(open(QStringLiteral("EKycSearchableList")));
    EXPECT_EQ(rows(), 0);
    back();
    // Choosing the same province again is still reported, though it clears nothing. The clearing
    // of district and ward under province 79 is not reported as a pick.
    EXPECT_EQ(calls(), u"province 01;province 79;");
}

// A branch's address is shown and reported only if the branch is in the province's own
// branchInfos; an address found only under a district is left out.
TEST_F(StepFourScreens, BranchChooserShowsOnlyAddressesOfTheProvinceList)
{
    start(h.server.baseUrl());
    // No district is given. KLV001 is still found, because Hà Nội lists it at province level too.
    chooserPageWith({{"kind", "branch"}, {"provinceCode", "01"}, {"branchCode", "KLV001"}});
    EXPECT_EQ(label(QStringLiteral("branchBranch")), u"Kelvora Ba Đình");
    EXPECT_TRUE(shown(QStringLiteral("branchAddress")));
    h.screenshot(QStringLiteral("step-four-branch-chooser-stored"));

    // A new province lists its own branches at once.
    pick(QStringLiteral("branchProvince"), QStringLiteral("01"));
    // Unlike the address chooser, which keeps the lower levels when the same province is chosen
    // again, this one drops the branch.
    EXPECT_EQ(label(QStringLiteral("branchBranch")), choose);
    EXPECT_FALSE(shown(QStringLiteral("branchAddress")));
    // Only KLV001 stands in the province's own list; KLV002 is offered once its district has been
    // chosen.
    EXPECT_EQ(listSize("branchItems"), 1);

    pick(QStringLiteral("branchDistrict"), QStringLiteral("002"));
    pick(QStringLiteral("branchBranch"), QStringLiteral("KLV002"));
    EXPECT_EQ(label(QStringLiteral("branchBranch")), u"Kelvora Hoàn Kiếm");
    // KLV002 does have an address in the data, but under its district only, so nothing is shown
    // for it.
    EXPECT_FALSE(shown(QStringLiteral("branchAddress")));

    pick(QStringLiteral("branchDistrict"), QStringLiteral("001"));
    pick(QStringLiteral("branchBranch"), QStringLiteral("KLV001"));
    EXPECT_TRUE(shown(QStringLiteral("branchAddress")));
    // The parts of a branch entry are code, address and name. The two bars with nothing between
    // them after KLV002 are the address left out.
    EXPECT_EQ(calls(), u"province 01;district 002;branch KLV002||Kelvora Hoàn Kiếm;district 001;"
                       u"branch KLV001|Số 18 Điện Biên Phủ, Quận Ba Đình|Kelvora Ba Đình;");
    h.screenshot(QStringLiteral("step-four-branch-chooser-address"));
}

// While data is loading, the placeholder looks like the chooser but must not open a list or accept
// a street.
TEST_F(StepFourScreens, LoadingPlaceholderIgnoresTapsAndText)
{
    start(h.server.baseUrl());
    chooserPageWith({{"kind", "loading"}});
    EXPECT_TRUE(h.findText(QStringLiteral("Đang tải ...")));
    // Clicks every visible mouse area that has no objectName. The type is matched by class name,
    // which needs no private Qt header.
    for (QQuickItem *box : h.ui.findAllShown([](QQuickItem *i) {
             return i->objectName().isEmpty() && i->inherits("QQuickMouseArea");
         }))
        h.click(box);
    h.settle();
    // Had one of the clicks opened a list, that page would now be on top.
    EXPECT_EQ(h.topPage()->objectName(), u"chooserPage");
    QQuickItem *street =
        h.find(QStringLiteral("ekycEditTextField"), item(QStringLiteral("chooserStreetDetail")));
    ASSERT_TRUE(street);
    EXPECT_TRUE(street->property("readOnly").toBool());
    EXPECT_EQ(street->property("placeholderText").toString(), u"Đang tải...");
    h.screenshot(QStringLiteral("step-four-chooser-loading"));
}

// The plain way through 4.1 against the sandbox: the box is ticked, nothing is changed, and the
// stored submission must hold the permanent address twice.
TEST_F(StepFourScreens, TickedBoxHidesTheCurrentAddressAndSendsThePermanentOne)
{
    Sandbox sandbox(temp.path());
    token = sandbox.leadAtStepFour("079090000007", "0907000007");
    start(sandbox.baseUrl());
    ASSERT_TRUE(openPointOne());
    EXPECT_EQ(label(QStringLiteral("stepFourOnePermanentProvince")), u"Thành phố Hà Nội");
    EXPECT_EQ(label(QStringLiteral("stepFourOnePermanentWard")), u"Phường Quan Hoa");
    EXPECT_FALSE(shown(QStringLiteral("stepFourOneCurrentProvince")));
    EXPECT_TRUE(selected(QStringLiteral("stepFourOneGender_0")));
    EXPECT_TRUE(selected(QStringLiteral("stepFourOneUsPerson_false")));
    // Entry 0 is the purpose on view, and its code OTHER must be what is sent below even though
    // the customer never touched the drop-down.
    EXPECT_EQ(item(QStringLiteral("stepFourOnePurpose"))->property("selectedIndex").toInt(), 0);
    EXPECT_TRUE(h.findText(QStringLiteral("Các mục đích khác phục vụ đời sống")));
    EXPECT_FALSE(h.module->services().overlay.isVisible());
    h.screenshot(QStringLiteral("step-four-point-one-ticked"));

    tap(QStringLiteral("stepFourOneContinue"));
    ASSERT_TRUE(open(QStringLiteral("pointTwoStandIn")));
    const sandbox::Json sent = sandbox.infoOne("079090000007");
    EXPECT_EQ(sent.value("uses", ""), "OTHER") << "the purpose shown is the one sent";
    EXPECT_EQ(sent.value("gender", ""), "0");
    // Here and in the next check the default is the wrong answer, so a field missing from the
    // submission fails the test instead of passing unnoticed.
    EXPECT_FALSE(sent.value("isUSCitizen", true));
    EXPECT_TRUE(sent.value("isUseCurAddress", false));
    // The defaults "?" and "!" differ on purpose: a part missing on both sides would otherwise
    // compare as equal.
    for (const char *part : {"ProvinceCode", "DistrictCode", "WardCode", "Address"})
        EXPECT_EQ(sent.value(std::string("current") + part, "?"),
                  sent.value(std::string("residential") + part, "!"))
            << part;
    // Pins one real code, as the loop above only shows that both addresses agree, not that they
    // are the right one.
    EXPECT_EQ(sent.value("residentialWardCode", ""), "00160");
    // The event may come after the next page has opened, so the test waits for it before comparing
    // the whole list.
    EXPECT_TRUE(h.waitUntil([&] { return !h.events.isEmpty(); }));
    EXPECT_EQ(h.events, QStringList{"REGISTER_eKYC_INFORMATION_CONFIRM"});
}

// Submits twice with the same lead: first with a current address of its own, then with the box
// ticked again.
TEST_F(StepFourScreens, UntickedBoxTakesTheCurrentAddressChosenThroughTheLists)
{
    Sandbox sandbox(temp.path());
    token = sandbox.leadAtStepFour("079090000007", "0907000007");
    start(sandbox.baseUrl());
    ASSERT_TRUE(openPointOne());

    // Unticked, the current address starts from the lead data.
    tap(QStringLiteral("stepFourOneUsePermanent"));
    ASSERT_TRUE(shown(QStringLiteral("stepFourOneCurrentProvince")));
    EXPECT_EQ(label(QStringLiteral("stepFourOneCurrentProvince")), u"Thành phố Hà Nội");
    EXPECT_EQ(label(QStringLiteral("stepFourOneCurrentWard")), u"Phường Quan Hoa");

    // Moves from province 01 to 79, which must clear district and ward on the screen and in the
    // request model alike.
    pick(QStringLiteral("stepFourOneCurrentProvince"), QStringLiteral("79"),
         QStringLiteral("ho chi minh"));
    EXPECT_EQ(label(QStringLiteral("stepFourOneCurrentDistrict")), choose);
    EXPECT_EQ(label(QStringLiteral("stepFourOneCurrentWard")), choose);
    EXPECT_EQ(form().value("currentProvinceCode").toString(), u"79");
    EXPECT_EQ(form().value("currentDistrictCode").toString(), QString());
    // Names are sent next to codes, so the name has to be cleared too, or the old ward's name
    // would go out under the new province.
    EXPECT_EQ(form().value("currentWard").toString(), QString());
    pick(QStringLiteral("stepFourOneCurrentDistrict"), QStringLiteral("760"));
    pick(QStringLiteral("stepFourOneCurrentWard"), QStringLiteral("26740"),
         QStringLiteral("ben nghe"));
    tap(QStringLiteral("stepFourOneCurrentStreetDetail"));
    QQuickItem *street = h.find(QStringLiteral("ekycEditTextField"),
                                item(QStringLiteral("stepFourOneCurrentStreetDetail")));
    // The tap has given the field the focus; emptying it first makes the typed text the whole
    // address instead of an addition to the lead's.
    street->setProperty("text", QString());
    h.typeText(QStringLiteral("So 5 Nguyen Hue"));
    tap(QStringLiteral("stepFourOneGender_1"));
    tap(QStringLiteral("stepFourOneUsPerson_true"));
    EXPECT_TRUE(selected(QStringLiteral("stepFourOneUsPerson_true")));
    h.screenshot(QStringLiteral("step-four-point-one-current-address"));

    tap(QStringLiteral("stepFourOneContinue"));
    ASSERT_TRUE(open(QStringLiteral("pointTwoStandIn")));
    sandbox::Json sent = sandbox.infoOne("079090000007");
    EXPECT_FALSE(sent.value("isUseCurAddress", true));
    EXPECT_EQ(sent.value("currentProvinceCode", ""), "79");
    EXPECT_EQ(sent.value("currentDistrict", ""), "Quận 1");
    EXPECT_EQ(sent.value("currentWard", ""), "Phường Bến Nghé");
    EXPECT_EQ(sent.value("currentAddress", ""), "So 5 Nguyen Hue");
    // The permanent address must stay at 01: picks in the current chooser don't spill over into
    // it.
    EXPECT_EQ(sent.value("residentialProvinceCode", ""), "01");
    EXPECT_EQ(sent.value("gender", ""), "1");
    EXPECT_TRUE(sent.value("isUSCitizen", false));

    // Ticked again, the current address chosen is not sent.
    h.module->navigator().pop();
    ASSERT_TRUE(open(QStringLiteral("EKycStepFourPointOne")));
    tap(QStringLiteral("stepFourOneUsePermanent"));
    EXPECT_FALSE(shown(QStringLiteral("stepFourOneCurrentProvince")));
    tap(QStringLiteral("stepFourOneContinue"));
    ASSERT_TRUE(open(QStringLiteral("pointTwoStandIn")));
    // Read again after the second submission. The province is back to 01, taken from the permanent
    // address, although 79 was picked on the screen and sent the first time.
    sent = sandbox.infoOne("079090000007");
    EXPECT_TRUE(sent.value("isUseCurAddress", false));
    EXPECT_EQ(sent.value("currentProvinceCode", ""), "01");
}

// Feeds the screen lead values that it does not show as they came, then follows the refusals of
// Continue up to the exact body sent.
TEST_F(StepFourScreens, LeadAnswersAreShownAsTheScreenMustAndTheWireCarriesThePicks)
{
    start(h.server.baseUrl());
    enqueueRawLoad(rawLead(
        {{"gender", ""}, {"isUSCitizen", true}, {"uses", "salary"}, {"isUseCurAddress", false}}));
    ASSERT_TRUE(openPointOne());
    // The lead says true, yet the screen starts on "false", and false is also what the body below
    // carries.
    EXPECT_TRUE(selected(QStringLiteral("stepFourOneUsPerson_false")));
    EXPECT_FALSE(selected(QStringLiteral("stepFourOneUsPerson_true")));
    EXPECT_FALSE(selected(QStringLiteral("stepFourOneGender_0")));
    EXPECT_FALSE(selected(QStringLiteral("stepFourOneGender_1")));
    // Codes are matched with their case: "salary" matches no entry and leaves entry 0 selected,
    // while "SALARY" selects entry 1 in the test of the purpose choice.
    EXPECT_EQ(item(QStringLiteral("stepFourOnePurpose"))->property("selectedIndex").toInt(), 0);
    EXPECT_EQ(label(QStringLiteral("stepFourOneCurrentWard")), u"Phường Bến Nghé");

    // No gender: the red line and the toast, nothing sent.
    const qsizetype loads = h.server.requests.size();
    tap(QStringLiteral("stepFourOneContinue"));
    ASSERT_TRUE(
        h.waitUntil([&] { return h.findText(QStringLiteral("Vui lòng nhập đầy đủ thông tin")); }));
    EXPECT_TRUE(shown(QStringLiteral("stepFourOneGenderError")));
    // Continue is the last control of the page, so the view is moved back to the top before the
    // screenshot.
    item(QStringLiteral("stepFourOne"))->setProperty("contentY", 0);
    h.screenshot(QStringLiteral("step-four-point-one-no-gender"));
    EXPECT_TRUE(toastShown(QStringLiteral("Vui lòng nhập đầy đủ thông tin")));
    tap(QStringLiteral("stepFourOneGender_1"));
    EXPECT_FALSE(shown(QStringLiteral("stepFourOneGenderError")));

    // A new permanent province leaves no district or ward to send with it.
    pick(QStringLiteral("stepFourOnePermanentProvince"), QStringLiteral("79"));
    EXPECT_EQ(label(QStringLiteral("stepFourOnePermanentDistrict")), choose);
    tap(QStringLiteral("stepFourOneContinue"));
    EXPECT_TRUE(toastShown(QStringLiteral("Vui lòng nhập đầy đủ thông tin")));
    // Holds for both refusals so far, the missing gender and the missing district: neither has
    // reached the server.
    EXPECT_EQ(h.server.requests.size(), loads);
    pick(QStringLiteral("stepFourOnePermanentDistrict"), QStringLiteral("760"));
    pick(QStringLiteral("stepFourOnePermanentWard"), QStringLiteral("26734"));
    tap(QStringLiteral("stepFourOnePermanentStreetDetail"));
    // No clearing here, so the text is added at the end and the body below has the lead's street
    // followed by ", tang 2".
    h.typeText(QStringLiteral(", tang 2"));

    // Queued only now, as the presses before it must not send anything. A bare status is enough
    // for the screen to move on; no data is needed.
    h.server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS"})"));
    tap(QStringLiteral("stepFourOneContinue"));
    ASSERT_TRUE(open(QStringLiteral("pointTwoStandIn")));
    // Fatal on purpose: the body check reads the last request, which is the submission only if
    // exactly one has been added.
    ASSERT_EQ(h.server.requests.size(), loads + 1);
    // Compared as text, so the order of the keys, the unquoted booleans and the unescaped
    // Vietnamese letters all count, and an extra field such as the lead's id would fail it.
    EXPECT_EQ(
        h.server.requests.back().body.toStdString(),
        R"({"gender":"1","isUSCitizen":false,"residentialProvince":"Thành phố Hồ Chí Minh",)"
        R"("residentialProvinceCode":"79","residentialDistrict":"Quận 1",)"
        R"("residentialDistrictCode":"760","residentialWard":"Phường Tân Định",)"
        R"("residentialWardCode":"26734","residentialAddress":"Số 21 Nguyễn Chí Thanh, tang 2",)"
        R"("isUseCurAddress":false,"currentProvince":"Thành phố Hồ Chí Minh",)"
        R"("currentDistrict":"Quận 1","currentWard":"Phường Bến Nghé",)"
        R"("currentProvinceCode":"79","currentDistrictCode":"760","currentWardCode":"26740",)"
        R"("currentAddress":"Số 5 Nguyễn Huệ","uses":"salary"})");
}

// Covers the parts of 4.1 that need no submission: the street check on leaving the field, the
// purpose drop-down and the way back.
TEST_F(StepFourScreens, StreetDetailErrorsPurposeChoiceAndTheBackArrow)
{
    start(h.server.baseUrl());
    enqueueRawLoad(rawLead({{"isUseCurAddress", false}}));
    ASSERT_TRUE(openPointOne());
    EXPECT_EQ(item(QStringLiteral("stepFourOnePurpose"))->property("selectedIndex").toInt(), 1);

    // An emptied street detail is flagged when the field loses the focus.
    tap(QStringLiteral("stepFourOneCurrentStreetDetail"));
    h.find(QStringLiteral("ekycEditTextField"),
           item(QStringLiteral("stepFourOneCurrentStreetDetail")))
        ->setProperty("text", QString());
    // This tap does two things: it takes the focus from the street field, which starts the check,
    // and it ticks the box, which hides the current address. The error is therefore read from the
    // state first.
    tap(QStringLiteral("stepFourOneUsePermanent"));
    EXPECT_TRUE(state().currentFourPointOneAddressError());
    // Unticks the box so the current address is on view again; the error must have outlasted being
    // hidden.
    tap(QStringLiteral("stepFourOneUsePermanent"));
    EXPECT_TRUE(shown(QStringLiteral("stepFourOneCurrentStreetDetailError")));

    // The purpose drop-down stores the code of the entry chosen.
    QQuickItem *box =
        h.find(QStringLiteral("ekycDropDownBox"), item(QStringLiteral("stepFourOnePurpose")));
    ASSERT_TRUE(box);
    // Emits the signal a customer's choice would cause, without opening the popup. Setting the
    // index alone would not go through the same handler.
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 3));
    h.settle();
    EXPECT_EQ(state().selectedUsesIndex(), 3);
    EXPECT_EQ(form().value("uses").toString(), u"INTERNATIONAL_PAYMENT");

    // The test opened 4.1 directly, so no liveness page lies beneath it; the arrow has to open
    // that screen by itself.
    h.click(h.find(QStringLiteral("ekycStepBack"), item(QStringLiteral("stepFourOneIndicator"))));
    ASSERT_TRUE(open(QStringLiteral("livenessStandIn")));
    EXPECT_EQ(h.module->navigator().depth(), 2);
    EXPECT_TRUE(h.waitUntil([&] { return !h.events.isEmpty(); }));
    EXPECT_EQ(h.events, QStringList{"REGISTER_eKYC_INFORMATION_BACK"});
}

// Continue has two roles: with data loaded it submits, and after a failed load it fetches the data
// again.
TEST_F(StepFourScreens, AFailedLoadLeavesTheScreenUsableAndContinueLoadsAgain)
{
    start(h.server.baseUrl());
    h.server.enqueue(ScriptedAnswer::json(500, R"({"status":"FAIL"})"));
    // Pushed by hand because openPointOne() waits for the province label, which a failed load
    // never brings up.
    h.module->navigator().pushScreen(QStringLiteral("EKycStepFourPointOne"));
    ASSERT_TRUE(open(QStringLiteral("EKycStepFourPointOne")));
    EXPECT_TRUE(h.module->services().overlay.isVisible());
    // The loading flag drops first and the overlay follows, so the test lets the screen settle
    // before it checks that the overlay is gone.
    ASSERT_TRUE(h.waitUntil([&] { return !state().isLoadingLeadInfo41(); }));
    h.settle();
    EXPECT_FALSE(h.module->services().overlay.isVisible());
    // With no data the placeholder stays where the choosers would be.
    EXPECT_TRUE(shown(QStringLiteral("ekycChooseAddressLoading")));
    h.screenshot(QStringLiteral("step-four-point-one-load-failed"));
    EXPECT_TRUE(toastShown(QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau")));

    // The answers must be waiting before the tap, as it starts the new load at once.
    enqueueRawLoad(rawLead());
    tap(QStringLiteral("stepFourOneContinue"));
    EXPECT_TRUE(h.waitUntil([&] { return shown(QStringLiteral("stepFourOnePermanentProvince")); }));
    EXPECT_EQ(label(QStringLiteral("stepFourOnePermanentDistrict")), u"Quận Ba Đình");
}

// Checks the layout on a small and a larger phone size, then that all tappable items on view meet
// the fixture's common checks.
TEST_F(StepFourScreens, PointOneScrollsToItsLastControlAndEveryTapShows)
{
    for (const QSize size : {QSize(320, 568), QSize(390, 844)}) {
        SCOPED_TRACE(size.width());
        // The module is started once, in the first round; the second round only resizes its
        // window.
        if (!h.root)
            start(h.server.baseUrl(), size);
        h.window.resize(size);
        // Each opening loads afresh and needs its own answers. The unticked box gives the longer
        // page, with both address choosers on view.
        enqueueRawLoad(rawLead({{"isUseCurAddress", false}}));
        ASSERT_TRUE(openPointOne());
        h.screenshot(
            QStringLiteral("step-four-point-one-%1x%2").arg(size.width()).arg(size.height()));
        scrollToEnd(QStringLiteral("stepFourOne"));
        QQuickItem *last = item(QStringLiteral("stepFourOneContinue"));
        // The button's own coordinates are turned into those of the scene, so they can be compared
        // with the window: at 320 by 568 its bottom edge may be at 568 at most.
        const QRectF area = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
        EXPECT_GE(area.top(), 0);
        EXPECT_LE(area.bottom(), size.height());
        h.screenshot(
            QStringLiteral("step-four-point-one-%1x%2-end").arg(size.width()).arg(size.height()));
        // Leaves 4.1 so that the next opening is a new page at the new size, not a second copy on
        // top of the old one.
        h.module->navigator().pop();
        h.settle();
    }

    // Every tappable item of the screen and of the list speaks to a screen reader and shows a
    // finger held on it.
    enqueueRawLoad(rawLead({{"isUseCurAddress", false}}));
    ASSERT_TRUE(openPointOne());
    checkShownTappables("4.1");
    // This box is there to tap only because the lead above has the current address unticked.
    tap(QStringLiteral("stepFourOneCurrentProvinceBox"));
    ASSERT_TRUE(open(QStringLiteral("EKycSearchableList")));
    checkShownTappables("searchable list");
}

} // namespace
} // namespace ekyc::test

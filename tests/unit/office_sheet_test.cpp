// The drawing office's sheets: contacts linked to their coils and timers, terminal
// markings, potentials for the wire numbers, the title block's fields, and the sheets'
// count and cross-references.
#include <gtest/gtest.h>

#include <string>

#include "circuit/circuit.h"
#include "platform/pdf_file.h"
#include "shell/print/contact_mirror.h"
#include "shell/print/office_sheet.h"
#include "shell/print/potentials.h"

namespace
{

class OfficeSheet : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ClearCircuit();
        NeutralRow = 7;
    }
    void TearDown() override { ClearCircuit(); }
    Element *Put(const char *name, int16_t x, int16_t y, uint8_t kind, uint16_t downcon = 0)
    {
        StoreElement(name, x, y, 5, kind);
        for (Element *e = data_list; e; e = e->Next)
            if (e->Posx == x && e->Posy == y) {
                e->Downcon = downcon;
                return e;
            }
        return nullptr;
    }
    // Every text on the sheets, one a line.
    static std::string Texts(const VectorPicture &picture, size_t page)
    {
        std::string all = "\n";
        for (const Ink &ink : picture.pages.at(page).inks)
            if (ink.kind == InkText)
                all += ink.text + "\n";
        return all;
    }
};

TEST_F(OfficeSheet, ContactsNumberedInPathOrderByTheirFunction)
{
    Element *stop = Put("K1", 0, 0, ContactNC);
    Element *hold = Put("K1", 1, 0, ContactNO);
    Element *second_nc = Put("K1", 2, 0, ContactNC);
    Element *overload = Put("F1", 3, 0, ThermalContactNC);
    Element *timed = Put("KT", 4, 0, OnDelayContactNO);
    Element *timed_nc = Put("KT", 4, 1, OnDelayContactNC);
    Element *coil = Put("K1", 0, 7, Coil);
    Element *lamp = Put("H1", 1, 7, Lamp);
    DeviceTable t = BuildDeviceTable();
    struct Want {
        const Element *e;
        const char *top, *bottom;
    } wants[] = {{stop, "11", "12"},     {hold, "23", "24"},  {second_nc, "31", "32"},
                 {overload, "95", "96"}, {timed, "17", "18"}, {timed_nc, "25", "26"},
                 {coil, "A1", "A2"},     {lamp, "X1", "X2"}};
    for (const Want &w : wants) {
        EXPECT_EQ(t.marks.at(w.e).top, w.top) << w.top;
        EXPECT_EQ(t.marks.at(w.e).bottom, w.bottom) << w.top;
    }
}

TEST_F(OfficeSheet, ContactsFollowTheFirstCoilOrTimerOfTheirName)
{
    Element *contact = Put("K1", 0, 0, ContactNO);
    Element *interval = Put("KT", 1, 0, ContactNC);
    Element *delayed = Put("KT", 2, 0, OnDelayContactNO);
    Element *stray = Put("KX", 3, 0, ContactNO);
    Element *first = Put("K1", 0, 7, Coil);
    Put("K1", 1, 7, CoilTwoStrokes);
    Element *timer = Put("KT", 2, 7, IntervalTimer);
    DeviceTable t = BuildDeviceTable();
    EXPECT_EQ(t.marks.at(contact).driver, first);
    // Named after an interval timer, a plain contact is that timer's, as a run makes it;
    // the on-delay contact finds no on-delay timer.
    EXPECT_EQ(t.marks.at(interval).kind, IntervalContactNC);
    EXPECT_EQ(t.marks.at(interval).driver, timer);
    EXPECT_EQ(t.marks.at(delayed).driver, nullptr);
    EXPECT_EQ(t.marks.at(stray).driver, nullptr);
    ASSERT_EQ(t.mirror.at(first).size(), 1u);
    EXPECT_EQ(t.mirror.count(timer), 1u);
    // The lists are read only.
    EXPECT_EQ(interval->OrigKind, ContactNC);
    EXPECT_EQ(contact->Driver, nullptr);
    ASSERT_EQ(t.devices.size(), 3u);
    EXPECT_EQ(t.devices[0].name, "K1");
    EXPECT_EQ(t.devices[0].main, first);
    EXPECT_EQ(t.devices[0].elements.size(), 3u);
}

// The starter: F1, S0, S1 down column 0 to the coil, K1's holding contact beside S1
// joined above and below it, K1's second contact and the lamp in column 2.
TEST_F(OfficeSheet, PotentialsJoinedByWiresAndRails)
{
    Element *f1 = Put("F1", 0, 0, ThermalContactNC, 1);
    Element *s0 = Put("S0", 0, 1, PushButtonNC, 2);
    Element *s1 = Put("S1", 0, 2, PushButtonNO, 7);
    Element *coil = Put("K1", 0, 7, Coil);
    Element *hold = Put("K1", 1, 2, ContactNO);
    Element *lamp_contact = Put("K1", 2, 0, ContactNO, 7);
    Element *lamp = Put("H1", 2, 7, Lamp);
    AddConnection(1, 2, 2, 2);
    AddConnection(1, 3, 2, 3);
    auto n = NumberPotentials();
    EXPECT_EQ(n.at(f1).top, 1); // the phase rail
    EXPECT_EQ(n.at(lamp_contact).top, 1);
    EXPECT_EQ(n.at(f1).bottom, n.at(s0).top);
    EXPECT_EQ(n.at(s0).bottom, n.at(hold).top);
    EXPECT_EQ(n.at(s1).bottom, n.at(hold).bottom);
    EXPECT_EQ(n.at(s1).bottom, n.at(coil).top);
    EXPECT_EQ(n.at(coil).bottom, n.at(lamp).bottom);
    EXPECT_EQ(n.at(lamp_contact).bottom, n.at(lamp).top);
    EXPECT_NE(n.at(lamp).top, n.at(coil).top);
    EXPECT_NE(n.at(f1).bottom, n.at(s0).bottom);
    int highest = 0;
    for (auto &[e, leads] : n)
        highest = std::max({highest, leads.top, leads.bottom});
    EXPECT_EQ(highest, 6); // R, F1-S0, S0-S1, S1-coil, N, contact-lamp
}

TEST_F(OfficeSheet, CrossReferencesNameTheSheetWhenTheyLeaveIt)
{
    Put("K1", 9, 0, ContactNO, 7);
    Put("K1", 0, 7, Coil);
    Put("K2", 9, 7, Coil);
    VectorPicture sheets = OfficeSheetsA4("wide.cir", {});
    ASSERT_EQ(sheets.pages.size(), 3u); // two column pages and the device list
    std::string first = Texts(sheets, 0), second = Texts(sheets, 1);
    EXPECT_NE(first.find("\n2.10\n"), std::string::npos) << first; // K1's mirror
    EXPECT_NE(second.find("\n(1.1)\n"), std::string::npos) << second;
    // The path numbers count on.
    EXPECT_NE(second.find("\n9\n"), std::string::npos);
    EXPECT_NE(second.find("\n16\n"), std::string::npos);
    EXPECT_NE(second.find("sheet 2 of 3"), std::string::npos);
}

TEST(SheetFields, KeysAndValues)
{
    struct Case {
        const char *arg;
        bool taken;
        const char *school, *class_name;
    } cases[] = {
        {"school=Escola", true, "Escola", ""},
        {"class=3B", true, "", "3B"},
        {"class=", true, "", ""},
        {"class=a=b", true, "", "a=b"},
        {"school=A\x01"
         "B",
         true, "A?B", ""},
        {"school=\xC3\xA9\xC3", true, "\xC3\xA9?", ""}, // a broken sequence at the end
        // Sequences the sheet's text cannot show, which would leave the sheet blank.
        {"school=A\xED\xA0\x80"
         "B",
         true, "A???B", ""}, // a surrogate
        {"school=A\xC0\xAF"
         "B",
         true, "A??B", ""}, // an overlong '/'
        {"school=A\xF4\x90\x80\x80"
         "B",
         true, "A????B", ""}, // past U+10FFFF
        {"teacher=X", false, "", ""},
        {"school", false, "", ""},
    };
    for (const Case &c : cases) {
        SheetFields f;
        EXPECT_EQ(SetSheetField(&f, c.arg), c.taken) << c.arg;
        EXPECT_EQ(f.school, c.school) << c.arg;
        EXPECT_EQ(f.class_name, c.class_name) << c.arg;
    }
}

// A text cairo refuses leaves the page blank from there on: the document is no document.
TEST(SheetFields, APageCairoRefusesTextOnIsNotWritten)
{
    for (bool refused : {false, true}) {
        PdfDocument *doc = PdfBegin(595, 842);
        PdfText(doc, 10, 10, 12,
                refused ? "A\xED\xA0\x80"
                          "B"
                        : "AB",
                PdfAnchorStart);
        std::string bytes;
        EXPECT_EQ(PdfEnd(doc, &bytes), !refused);
        EXPECT_EQ(bytes.empty(), refused);
    }
}

} // namespace

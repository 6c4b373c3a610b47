/*
 * Checks the spread file format end to end: spreadFileText writes a Spread as XML text, and
 * readSpreadDocument builds a Spread from a document that parseXml has filled. The tests pin the
 * exact bytes for a mixed spread and check that reading and rewriting give the same text. They
 * also cover switched-off electrodes, overlap slots, reuse of the file's ids, coordinate
 * renumbering, boreholes, stations and panel ids. Refusal cases check that a rejected file leaves
 * the target spread untouched and, where asked, reports the reason through the error string.
 */
#include <gtest/gtest.h>

#include "common/xmltree.h"
#include "spread/spreadfile.h"
#include "spreadprobe.h"

using qv::Spread;

namespace {

// ES cable, main-unit cable, a borehole at its right end, a station excluding cable 2, the pole
// mode and both panel electrodes; two slots per cable keep the text short.
Spread mixedSpread()
{
    Spread spread;
    // Two slots per cable, so each cable in the expected text holds two electrodes.
    spread.electrodes = 2;
    spread.insertnewcable({.rightofQV = false});
    spread.insertnewcable({.rightofQV = false, .EScable = true});
    // The borehole hangs at the right end of cable 2, so in the text it shares that cable's last X
    // of 3.0 and takes Z 1 and 2 with switch addresses 33 and 34.
    spread.insertnewborehole(2, true);
    spread.spreadname = "Line <A> & B";
    spread.spreaddescription = "Test";
    // Excluded cable indexes count from 0 here, so {1} is written as the Exclude text 2-.
    spread.stations.push_back({"S1", {5, 0, 0}, {1}});
    spread.spreadpole2half = true;
    // The two remote flags add the panel cable, whose ids 102 and 104 sit on base 100 and carry
    // the switch addresses 2 and 4.
    spread.spreadremotec2 = true;
    spread.spreadremotep2 = true;
    return spread;
}

// The name must come out escaped as &lt;, &gt; and &amp;, with tab indentation, and the whole text
// must match byte for byte.
const char* const mixedSpreadText = R"(<?xml version="1.0" encoding="UTF-8"?>
<Spread>
	<Name>Line &lt;A&gt; &amp; B</Name>
	<Description>Test</Description>
	<CreateStation>
		<Name>S1</Name>
		<X>5</X>
		<Exclude>2-</Exclude>
	</CreateStation>
	<Rollalong>
		<X>2</X>
	</Rollalong>
	<PoleMode>P2Half</PoleMode>
	<Cable>
		<Name>1</Name>
		<Electrode>
			<Id>1</Id>
			<X>0.0</X>
			<Name>1-1</Name>
			<SwitchId>2</SwitchId>
			<SwitchAddress>1</SwitchAddress>
		</Electrode>
		<Electrode>
			<Id>2</Id>
			<X>1.0</X>
			<Name>1-2</Name>
			<SwitchId>2</SwitchId>
			<SwitchAddress>2</SwitchAddress>
		</Electrode>
	</Cable>
	<Cable>
		<Name>2</Name>
		<Electrode>
			<Id>3</Id>
			<X>2.0</X>
			<Name>2-1</Name>
			<SwitchAddress>1</SwitchAddress>
		</Electrode>
		<Electrode>
			<Id>4</Id>
			<X>3.0</X>
			<Name>2-2</Name>
			<SwitchAddress>2</SwitchAddress>
		</Electrode>
	</Cable>
	<Cable>
		<Name>BH_1</Name>
		<Electrode>
			<Id>5</Id>
			<X>3.0</X>
			<Z>1.0</Z>
			<Name>BH_1-1</Name>
			<SwitchAddress>33</SwitchAddress>
		</Electrode>
		<Electrode>
			<Id>6</Id>
			<X>3.0</X>
			<Z>2.0</Z>
			<Name>BH_1-2</Name>
			<SwitchAddress>34</SwitchAddress>
		</Electrode>
	</Cable>
	<Cable>
		<Name>QV Panel</Name>
		<Electrode>
			<Id>102</Id>
			<Name>C2 Current</Name>
			<SwitchId>0</SwitchId>
			<SwitchAddress>2</SwitchAddress>
		</Electrode>
		<Electrode>
			<Id>104</Id>
			<Name>P2 Potential</Name>
			<SwitchId>0</SwitchId>
			<SwitchAddress>4</SwitchAddress>
		</Electrode>
	</Cable>
</Spread>)";

Spread readBack(const std::string& text)
{
    // EXPECT does not stop the helper, so a parse or read failure is reported with the error text
    // and the spread is still returned in whatever state it reached.
    qv::XmlDocument document;
    EXPECT_TRUE(qv::parseXml(text, document));
    Spread spread;
    std::string error;
    EXPECT_TRUE(qv::readSpreadDocument(document, spread, &error)) << error;
    return spread;
}

TEST(SpreadFile, WritesTheExactText)
{
    EXPECT_EQ(qv::spreadFileText(mixedSpread()), mixedSpreadText);
}

TEST(SpreadFile, ReadsBackWhatItWroteAndWritesTheSameBytes)
{
    // Reading records the file ids in origids and leaves spreadupdated and electrodessliderenabled
    // false; writing the result again must reproduce the same bytes.
    const Spread spread = readBack(mixedSpreadText);
    EXPECT_EQ(spread.spreadname, "Line <A> & B");
    EXPECT_TRUE(spread.spreadpole2half);
    EXPECT_TRUE(spread.spreadremotec2);
    EXPECT_TRUE(spread.spreadremotep2);
    ASSERT_EQ(spread.stations.size(), 1u);
    EXPECT_EQ(spread.stations[0], (qv::Station{"S1", {5, 0, 0}, {1}}));
    ASSERT_EQ(spread.surfaceCableCount(), 2);
    ASSERT_EQ(spread.boreholetabs.size(), 1u);
    // The cable with nonzero Z is taken as a borehole attached after cable 2, which restores the
    // entry name Borehole 2R in the third line position.
    EXPECT_EQ(spread.boreholetabs[0].cablenumber, 2);
    EXPECT_TRUE(spread.boreholetabs[0].after);
    EXPECT_EQ(spread.borecabletabs[2]->name, "Borehole 2R");
    EXPECT_TRUE(spread.surfaceCable(1).electrodeones(0));
    EXPECT_EQ(spread.origids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(spread.spreadupdated);
    EXPECT_FALSE(spread.electrodessliderenabled);

    EXPECT_EQ(qv::spreadFileText(spread), mixedSpreadText);
}

TEST(SpreadFile, ASwitchedOffElectrodeStaysOffAndOlderFilesReadActive)
{
    Spread spread = mixedSpread();
    ASSERT_NE(spread.surfaceCable(2).switchaddress(1), 0);
    // Switching off an addressed electrode must emit exactly one Active element with 0, because
    // active electrodes write none; the second search, starting just past the first match, must
    // fail.
    spread.surfaceCable(2).setElectrodebool(1, false);
    const std::string text = qv::spreadFileText(spread);
    const std::size_t active = text.find("<Active>0</Active>");
    ASSERT_NE(active, std::string::npos);
    EXPECT_EQ(text.find("<Active>", active + 1), std::string::npos) << "only the switched-off one";

    const Spread reread = readBack(text);
    EXPECT_FALSE(reread.surfaceCable(2).electrodebool(1));
    EXPECT_EQ(reread.surfaceCable(2).switchaddress(1), spread.surfaceCable(2).switchaddress(1));
    EXPECT_TRUE(reread.surfaceCable(2).electrodebool(0));
    EXPECT_EQ(qv::spreadFileText(reread), text);

    // A file without the element: every addressed electrode is active.
    std::string older = text;
    // Removing that one line with its tabs and newline imitates a file written without the
    // element, and the electrode then reads as active.
    older.erase(older.find("\t\t\t<Active>0</Active>\n"),
                std::string("\t\t\t<Active>0</Active>\n").size());
    EXPECT_TRUE(readBack(older).surfaceCable(2).electrodebool(1));
}

TEST(SpreadFile, FourOverlappingCablesOfTwentyOneSlots)
{
    Spread spread = qvtest::cablesLeftThenRight(21, 4);
    // Each overlap slot is left out of the text, so cables 1, 2 and 4 write 20 electrodes and
    // cable 3 writes all 21, which makes 81 in all.
    spread.cableoverlap();
    const std::string text = qv::spreadFileText(spread);
    qv::XmlDocument document;
    ASSERT_TRUE(qv::parseXml(text, document));
    std::vector<std::size_t> written;
    for (const qv::XmlElement* cable : document.children(document.root(), "Cable"))
        written.push_back(document.children(*cable, "Electrode").size());
    EXPECT_EQ(written, (std::vector<std::size_t>{20, 20, 21, 20}));
    // The last cable's names count its slots from 1, the overlap slot included.
    EXPECT_NE(text.find("<Name>4-2</Name>"), std::string::npos);
    EXPECT_NE(text.find("<Name>4-21</Name>"), std::string::npos);
    EXPECT_EQ(text.find("<Name>4-1</Name>"), std::string::npos);

    // Reading restores the overlap flags, the mode and the shared x positions, and the ids match
    // the original spread's, so the rewrite is byte identical.
    const Spread read = readBack(text);
    EXPECT_TRUE(read.surfaceCable(1).overlapbool());
    EXPECT_TRUE(read.surfaceCable(2).overlapbool());
    EXPECT_FALSE(read.surfaceCable(3).overlapbool());
    EXPECT_TRUE(read.surfaceCable(4).overlapbool());
    EXPECT_TRUE(read.cableoverlapvar);
    EXPECT_TRUE(read.surfaceCable(4).isOverlapSlot(0));
    EXPECT_EQ(qvtest::xOf(read.surfaceCable(1)), qvtest::realRun(0, 20));
    EXPECT_EQ(qvtest::xOf(read.surfaceCable(4)), qvtest::realRun(60, 80));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(qvtest::idsOf(read.surfaceCable(n)), qvtest::idsOf(spread.surfaceCable(n)));
    EXPECT_EQ(qv::spreadFileText(read), text);
}

TEST(SpreadFile, ReusesTheFileIdsWhileTheAddressedElectrodesAreUnchanged)
{
    // Four file ids, 101 to 104, each with an address; the panel base follows the last file id,
    // 104, which puts C2 at 202.
    Spread spread = readBack(R"(<Spread><Name>A</Name><Description>d</Description>
        <Cable><Electrode><Id>101</Id><X>0</X><SwitchAddress>1</SwitchAddress></Electrode>
               <Electrode><Id>102</Id><X>1</X><SwitchAddress>2</SwitchAddress></Electrode></Cable>
        <Cable><Electrode><Id>103</Id><X>2</X><SwitchAddress>33</SwitchAddress></Electrode>
               <Electrode><Id>104</Id><X>3</X><SwitchAddress>34</SwitchAddress></Electrode></Cable>
        </Spread>)");
    spread.spreadremotec2 = true;
    const std::string text = qv::spreadFileText(spread);
    EXPECT_NE(text.find("<Id>101</Id>"), std::string::npos);
    EXPECT_NE(text.find("<Id>104</Id>"), std::string::npos);
    EXPECT_NE(text.find("<Id>202</Id>"), std::string::npos) << "panel base from the last file id";

    // Once the addressed electrodes differ from the file, the file ids are no longer used and the
    // spread numbers its own from 1, so 101 disappears and id 3 appears.
    spread.surfaceCable(2).setElectrodebool(0, false);  // one addressed electrode fewer
    const std::string own = qv::spreadFileText(spread);
    EXPECT_EQ(own.find("<Id>101</Id>"), std::string::npos);
    EXPECT_NE(own.find("<Id>3</Id>"), std::string::npos);
}

TEST(SpreadFile, SingleCableKeepsItsFileCoordinatesAndSeveralAreRenumbered)
{
    const std::string single = R"(<?xml version="1.0"?><Spread><Name>A</Name><Description/>
        <Cable><Name>1</Name>
          <Electrode><Id>7</Id><X>10.0</X><Name>1-1</Name><SwitchAddress>1</SwitchAddress></Electrode>
          <Electrode><Id>8</Id><X>12.5</X><Name>1-2</Name><SwitchAddress>0</SwitchAddress></Electrode>
        </Cable></Spread>)";
    // With one cable the file's X values 10 and 12.5 are kept; the file ids stay in origids while
    // the displayed text uses the spread's own id 1.
    const Spread one = readBack(single);
    EXPECT_EQ(qvtest::xOf(one.surfaceCable(1)), (std::vector<double>{10.0, 12.5}));
    EXPECT_FALSE(one.surfaceCable(1).electrodebool(1)) << "address text 0 reads as inactive";
    EXPECT_EQ(one.origids, (std::vector<int>{7, 8}));
    EXPECT_EQ(one.surfaceCable(1).electrodetext(0), "Electrode Id: 1");

    const std::string two = R"(<Spread><Name>A</Name><Description>d</Description>
        <Cable><Electrode><Id>1</Id><X>5</X><SwitchAddress>2</SwitchAddress></Electrode>
               <Electrode><Id>2</Id><X>9</X><SwitchAddress>1</SwitchAddress></Electrode></Cable>
        <Cable><Electrode><Id>3</Id><X>40</X><SwitchAddress>33</SwitchAddress></Electrode>
               <Electrode><Id>4</Id><X>41</X><SwitchAddress>34</SwitchAddress></Electrode></Cable>
        </Spread>)";
    // With two cables the file's X values 5, 9, 40 and 41 are replaced by positions 0 to 3 along
    // the line; cable 1, whose addresses run 2 then 1, reads as backwards, while cable 2, with 33
    // then 34, does not.
    const Spread both = readBack(two);
    EXPECT_EQ(qvtest::xOf(both.surfaceCable(1)), (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(qvtest::xOf(both.surfaceCable(2)), (std::vector<double>{2.0, 3.0}));
    EXPECT_TRUE(both.surfaceCable(1).backwards());
    EXPECT_FALSE(both.surfaceCable(2).backwards());
}

TEST(SpreadFile, ABoreholeBeforeAnySurfaceCableHangsAtTheLeftEndOfCableOne)
{
    const std::string text = R"(<Spread><Name>A</Name><Description>d</Description>
        <Cable><Name>BH_1</Name>
          <Electrode><Id>1</Id><X>0</X><Z>1</Z><SwitchAddress>1</SwitchAddress></Electrode></Cable>
        <Cable><Name>BH_2</Name>
          <Electrode><Id>2</Id><X>0</X><Z>0</Z><SwitchAddress>2</SwitchAddress></Electrode></Cable>
        </Spread>)";
    // The borehole comes before any surface cable, so it is attached to the left end of cable 1,
    // the cable read from BH_2.
    const Spread spread = readBack(text);
    ASSERT_EQ(spread.boreholetabs.size(), 1u);
    EXPECT_FALSE(spread.boreholetabs[0].after);
    EXPECT_EQ(spread.boreholetabs[0].cablenumber, 1);
    EXPECT_EQ(spread.surfaceCableCount(), 1) << "a cable whose Z are all 0 is a surface cable";
    EXPECT_EQ(spread.borecabletabs.front()->name, "Borehole 1L");
}

TEST(SpreadFile, StationsKeepTheirIntegerShiftAndReadExcludes)
{
    const std::string text = R"(<Spread><Name>A</Name><Description>d</Description>
        <CreateStation><Name>one</Name><X>-3</X><Exclude>3-</Exclude><Exclude>x</Exclude></CreateStation>
        <CreateStation><Name>two</Name><X>5.0</X></CreateStation>
        <Cable><Electrode><Id>1</Id><X>0</X><SwitchAddress>1</SwitchAddress></Electrode></Cable>
        </Spread>)";
    // Exclude 3- maps to index 2 and the unparsable x is skipped; a shift is taken only from
    // integer X text, so -3 is kept and 5.0 gives 0.
    const Spread spread = readBack(text);
    ASSERT_EQ(spread.stations.size(), 2u);
    EXPECT_EQ(spread.stations[0].shift[0], -3);
    EXPECT_EQ(spread.stations[0].excluded, (std::vector<int>{2}));
    EXPECT_EQ(spread.stations[1].shift[0], 0) << "5.0 is not an integer shift";
}

TEST(SpreadFile, UnusableValuesRejectTheWholeFileAndLeaveTheSpreadAlone)
{
    // Each text parses as XML but fails a check on read, including a file whose only fault is a
    // second, empty cable.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"wrong root", "<Protocol/>"},
        {"id not a number",
         "<Spread><Cable><Electrode><Id>x</Id><SwitchAddress>1</SwitchAddress></Electrode></"
         "Cable></Spread>"},
        {"negative id",
         "<Spread><Cable><Electrode><Id>-1</Id><SwitchAddress>1</SwitchAddress></Electrode></"
         "Cable></Spread>"},
        {"address not a number",
         "<Spread><Cable><Electrode><Id>1</Id><SwitchAddress>1.5</SwitchAddress></Electrode></"
         "Cable></Spread>"},
        {"missing address", "<Spread><Cable><Electrode><Id>1</Id></Electrode></Cable></Spread>"},
        {"X not a number",
         "<Spread><Cable><Electrode><Id>1</Id><X>a</X><SwitchAddress>1</SwitchAddress></"
         "Electrode></Cable></Spread>"},
        {"cable without electrodes",
         "<Spread><Cable><Electrode><Id>1</Id><SwitchAddress>1</SwitchAddress></Electrode></"
         "Cable><Cable/></Spread>"},
    };
    for (const auto& [what, text] : cases) {
        qv::XmlDocument document;
        ASSERT_TRUE(qv::parseXml(text, document)) << what;
        // The spread starts with a name and no cables; after the refusal the name must be
        // unchanged, and no cables or original ids may have been added.
        Spread spread;
        spread.spreadname = "kept";
        EXPECT_FALSE(qv::readSpreadDocument(document, spread)) << what;
        EXPECT_EQ(spread.spreadname, "kept") << what;
        EXPECT_FALSE(spread.hasCables()) << what;
        EXPECT_TRUE(spread.origids.empty()) << what;
    }
}

// Every cable is given as many slots as the longest one: a cable longer than the instrument
// allows is refused, with the reason, before anything is built.
TEST(SpreadFile, ACableLongerThanThirtyTwoElectrodesIsRefused)
{
    // Builds one cable of count electrodes whose ids, X values and switch addresses all run from 1
    // to count.
    const auto cableOf = [](int count) {
        std::string text = "<Cable>";
        for (int i = 1; i <= count; ++i)
            text += "<Electrode><Id>" + std::to_string(i) + "</Id><X>" + std::to_string(i)
                    + ".0</X><SwitchAddress>" + std::to_string(i) + "</SwitchAddress></Electrode>";
        return text + "</Cable>";
    };
    // For {32, 3} every cable gets 32 slots and the read succeeds; {3, 33} and {2000, 2, 2, 2}
    // each have one cable over 32 and are refused.
    for (const auto& [cables, accepted] :
         {std::pair{std::vector<int>{32, 3}, true}, std::pair{std::vector<int>{3, 33}, false},
          std::pair{std::vector<int>{2000, 2, 2, 2}, false}}) {
        std::string text = "<Spread><Name>n</Name><Description>d</Description>";
        for (int count : cables)
            text += cableOf(count);
        text += "</Spread>";
        qv::XmlDocument document;
        ASSERT_TRUE(qv::parseXml(text, document));
        Spread spread;
        std::string error;
        EXPECT_EQ(qv::readSpreadDocument(document, spread, &error), accepted) << cables[1];
        if (accepted) {
            EXPECT_EQ(spread.electrodes, 32);
            continue;
        }
        // The error names the over-long cable with a 1-based number: cable 2 for {3, 33} and cable
        // 1 for {2000, 2, 2, 2}.
        const std::size_t longest = cables[0] > 32 ? 0 : 1;
        EXPECT_EQ(error, "cable " + std::to_string(longest + 1) + " has "
                             + std::to_string(cables[longest])
                             + " electrodes; a cable holds at most 32");
        EXPECT_FALSE(spread.hasCables());
        // The refused spread keeps the 16 slots per cable that a fresh Spread holds.
        EXPECT_EQ(spread.electrodes, 16);
    }
}

TEST(SpreadFile, ASpreadBeyondTheReachOfTheSwitchAddressesIsRefused)
{
    // Cables of 32 electrodes on electrode selectors: 130 of them fill every address there is.
    const auto spreadOf = [](int cables) {
        std::string text = "<Spread><Name>n</Name><Description>d</Description>";
        int id = 0;
        for (int c = 0; c < cables; ++c) {
            text += "<Cable>";
            // Ids and switch addresses run on across cables, so cable c holds 32c+1 to 32c+32,
            // while every X is 0.0 and every electrode has SwitchId 2.
            for (int k = 0; k < 32; ++k, ++id)
                text += "<Electrode><Id>" + std::to_string(id + 1) + "</Id><X>0.0</X><SwitchId>2"
                        "</SwitchId><SwitchAddress>" + std::to_string(id + 1)
                        + "</SwitchAddress></Electrode>";
            text += "</Cable>";
        }
        // The panel cable with id 9002 comes after the surface cables and must not count toward
        // the limit.
        text +=
            "<Cable><Name>QV Panel</Name><Electrode><Id>9002</Id><SwitchAddress>2"
            "</SwitchAddress></Electrode></Cable>";
        return text + "</Spread>";
    };
    qv::XmlDocument document;
    // 130 cables of 32 make 4160 electrodes, the most accepted; since there are several cables,
    // the positions are renumbered along the line, so the last electrode has id 4160 at x 4159.
    ASSERT_TRUE(qv::parseXml(spreadOf(130), document));
    Spread spread;
    std::string error;
    ASSERT_TRUE(qv::readSpreadDocument(document, spread, &error)) << error;
    ASSERT_EQ(spread.surfaceCableCount(), 130);
    EXPECT_TRUE(spread.spreadremotec2) << "the panel's electrodes are not counted";
    // Numbered and placed along the whole line.
    const qv::cableclass& last = spread.surfaceCable(130);
    EXPECT_EQ(last.electrodeId(31), std::optional<int>(4160));
    EXPECT_EQ(last.xyz(31).x, 4159.0);

    // One more cable makes 131 times 32, which is 4192; it is refused with that total in the
    // message and no cables built.
    ASSERT_TRUE(qv::parseXml(spreadOf(131), document));
    Spread refused;
    EXPECT_FALSE(qv::readSpreadDocument(document, refused, &error));
    EXPECT_EQ(error,
              "it holds 4192 electrodes; the main unit and its 64 electrode selectors "
              "reach at most 4160");
    EXPECT_FALSE(refused.hasCables());
}

TEST(SpreadFile, PanelIdBaseRoundsToTheEvenHundred)
{
    // The expected bases fit the panel ids above: 102 and 104 after the six electrodes of the
    // mixed spread, and 202 after file id 104.
    EXPECT_EQ(qv::panelIdBase(81), 100);
    EXPECT_EQ(qv::panelIdBase(100), 200);
    EXPECT_EQ(qv::panelIdBase(200), 200);
    EXPECT_EQ(qv::panelIdBase(0), 0);
}

TEST(SpreadFile, RemoteP2AloneGivesOnlyThePotentialElectrode)
{
    // One cable of two slots gives ids 1 and 2 and a panel base of 100; with only the remote P2
    // flag set, just the potential electrode is written, at id 104 directly before its name.
    Spread spread = qvtest::cablesLeftThenRight(2, 1);
    spread.spreadname = "A";
    spread.spreadremotep2 = true;
    const std::string text = qv::spreadFileText(spread);
    EXPECT_EQ(text.find("C2 Current"), std::string::npos);
    EXPECT_NE(text.find("<Id>104</Id>\n\t\t\t<Name>P2 Potential</Name>"), std::string::npos);
}

}  // namespace

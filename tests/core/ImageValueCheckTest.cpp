// The value-fit check an image build runs first: a number the builders would cut to the
// width of its field refuses the build, named by document, slave, grid, row and field.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/image/ImageValueCheck.h"

namespace quillon {
namespace {

// A line of a disabled slave holding bad values (never built, never judged) and an enabled
// one whose values are given by the case.
struct Values {
  // Every default fits its field, so each case changes one value to provoke one failure.
  std::string node = "1001", alignment = "0", position = "7", startBit = "3";
  std::string timeRead = "100", positionWrite = "20";
};

// The disabled first slave holds Node_Address -1, and the disabled first CoE object holds TimeRead
// -1. The passing default case therefore shows that disabled rows are skipped. The enabled slave
// is row 2 of the Devices grid. Its varied entry is row 3 of Process Data Input, because rows
// count across all input objects: one entry in the first, two in the second.
std::string line(const Values& v) {
  return "<EtherCAT_Master><EtherCAT_List_Devices>"
         "<EtherCAT_Device><Enable>False</Enable><Device_Name>Off</Device_Name>"
         "<Node_Address>-1</Node_Address></EtherCAT_Device>"
         "<EtherCAT_Device><Enable>True</Enable><Device_Name>Drive</Device_Name>"
         "<Node_Address>" +
         v.node + "</Node_Address><Alignment>" + v.alignment +
         "</Alignment><ProcessData_List_Input>"
         "<ProcessData_Input><Entry_List><Entry><Position>0</Position><StartBit>0</StartBit>"
         "</Entry></Entry_List></ProcessData_Input>"
         "<ProcessData_Input><Entry_List><Entry><Position>1</Position></Entry><Entry><Position>" +
         v.position + "</Position><StartBit>" + v.startBit +
         "</StartBit></Entry></Entry_List></ProcessData_Input></ProcessData_List_Input>"
         "<ProcessData_List_Output/>"
         "<CoE><CoE_Object_List>"
         "<CoE_Object><Enable>0</Enable><TimeRead>-1</TimeRead></CoE_Object>"
         "<CoE_Object><Enable>1</Enable><TimeRead>" +
         v.timeRead + "</TimeRead><PositionWrite>" + v.positionWrite +
         "</PositionWrite></CoE_Object>"
         "</CoE_Object_List></CoE></EtherCAT_Device>"
         "</EtherCAT_List_Devices></EtherCAT_Master>";
}

// A line whose only failure is Position 70000. It is used to see which of two failures is
// reported.
Values positionOf70000() {
  Values v;
  v.position = "70000";
  return v;
}

TEST(ImageValueCheck, AValueThatDoesNotFitItsFieldIsNamedWhereItIs) {
  struct Case {
    const char* name;
    Values values;
    std::string expected;  // empty: the check passes
  };
  // Applies one change to a default Values, so each case reads as that change alone.
  const auto with = [](auto change) {
    Values v;
    change(v);
    return v;
  };
  // Boundary rows: 65535 is the highest Position that fits, so it passes while 70000 fails. "$12C"
  // is read as hex 300, yet the message quotes the text as written.
  const std::vector<Case> cases = {
      {"every value fits", Values{}, ""},
      {"position 70000", with([](Values& v) { v.position = "70000"; }),
       "EtherCAT_Master.xml, slave 2 (Drive), grid Process Data Input, row 3, field Position: "
       "70000 does not fit 0 to 65535"},
      {"highest position", with([](Values& v) { v.position = "65535"; }), ""},
      {"start bit 256", with([](Values& v) { v.startBit = "256"; }),
       "EtherCAT_Master.xml, slave 2 (Drive), grid Process Data Input, row 3, field StartBit: "
       "256 does not fit 0 to 255"},
      {"negative node address", with([](Values& v) { v.node = "-5"; }),
       "EtherCAT_Master.xml, slave 2 (Drive), grid Devices, row 2, field Node_Address: -5 does "
       "not fit 0 to 4294967295"},
      {"alignment 300", with([](Values& v) { v.alignment = "$12C"; }),
       "EtherCAT_Master.xml, slave 2 (Drive), grid Devices, row 2, field Alignment: $12C does "
       "not fit 0 to 255"},
      {"negative time", with([](Values& v) { v.timeRead = "-1"; }),
       "EtherCAT_Master.xml, slave 2 (Drive), grid CoE Objects, row 2, field TimeRead: -1 does "
       "not fit 0 to 4294967295"},
      {"write position", with([](Values& v) { v.positionWrite = "65536"; }),
       "EtherCAT_Master.xml, slave 2 (Drive), grid CoE Objects, row 2, field PositionWrite: "
       "65536 does not fit 0 to 65535"},
      // A text that is no integer takes the builder's default; it is not cut.
      {"not an integer", with([](Values& v) { v.position = "seventy"; }), ""},
  };
  for (const Case& c : cases) {
    // An empty ParGen text yields no ParGen failure, so only the master line is judged.
    const std::optional<ImageValueFailure> failure = Check_Image_Values("", line(c.values));
    // A passing check gives an empty optional, which is compared here as the empty expected text.
    EXPECT_EQ(failure ? failure->text() : std::string(), c.expected) << c.name;
  }
}

// When a ParGen value is out of range, its failure is reported instead of the master's Position
// 70000. When every ParGen value fits, the master's failure shows.
TEST(ImageValueCheck, GeneralParameterValuesAreCheckedFirst) {
  const std::string bad = line(positionOf70000());
  struct Case {
    std::string parGen;
    std::string expected;
  };
  // With the enable flags off, 999 and 300 are not judged and the master's failure comes through.
  // With a flag set to 1, the same value becomes the reported failure.
  const std::vector<Case> cases = {
      {"<ParGen><PROFINET_IP1>192</PROFINET_IP1><PROFINET_PORT>2000</PROFINET_PORT></ParGen>",
       "EtherCAT_Master.xml, slave 2 (Drive), grid Process Data Input, row 3, field Position: "
       "70000 does not fit 0 to 65535"},
      {"<ParGen><PROFINET_IP1>256</PROFINET_IP1></ParGen>",
       "ParGen.xml, field PROFINET_IP1: 256 does not fit 0 to 255"},
      {"<ParGen><PROFINET_PORT>70000</PROFINET_PORT></ParGen>",
       "ParGen.xml, field PROFINET_PORT: 70000 does not fit 0 to 65535"},
      {"<ParGen><PROFINET_NB_OUT>-2</PROFINET_NB_OUT></ParGen>",
       "ParGen.xml, field PROFINET_NB_OUT: -2 does not fit 0 to 4294967295"},
      // DNS and gateway parts are read only when enabled.
      {"<ParGen><Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS><Eth_Conn_Secondary_DNS4>999"
       "</Eth_Conn_Secondary_DNS4><PROFINET_GAT3>300</PROFINET_GAT3></ParGen>",
       "EtherCAT_Master.xml, slave 2 (Drive), grid Process Data Input, row 3, field Position: "
       "70000 does not fit 0 to 65535"},
      {"<ParGen><PROFINET_EN_GAT>1</PROFINET_EN_GAT><PROFINET_GAT3>300</PROFINET_GAT3></ParGen>",
       "ParGen.xml, field PROFINET_GAT3: 300 does not fit 0 to 255"},
      {"<ParGen><Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS><Eth_Conn_Secondary_DNS4>999"
       "</Eth_Conn_Secondary_DNS4></ParGen>",
       "ParGen.xml, field Eth_Conn_Secondary_DNS4: 999 does not fit 0 to 255"},
  };
  for (const Case& c : cases) {
    const std::optional<ImageValueFailure> failure = Check_Image_Values(c.parGen, bad);
    // ASSERT stops at the first case with no failure, before failure is dereferenced.
    ASSERT_TRUE(failure) << c.parGen;
    EXPECT_EQ(failure->text(), c.expected);
  }
  // Documents that cannot be parsed produce no failure from this check.
  EXPECT_FALSE(Check_Image_Values("not xml", "<EtherCAT_Master"));
}

}  // namespace
}  // namespace quillon
